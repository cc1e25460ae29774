/*
 * Builds trees of UI objects from package item descriptions. CreateFromItem is the way in; Build
 * makes one item and calls BuildChild for its children, which calls Build again for a child that
 * refers to another item. Classes, creation callbacks and a loader creator registered beforehand
 * are held in one shared Extensions object and consulted on the way. Depth and object counts live
 * in g_build, which the outermost creation resets and nested ones share. Neither of these globals
 * is locked, so creation and registration must not run on several threads at once.
 */
#include "platform/ui/UIObjectFactory.h"

#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComboBox.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"

namespace engine::ui {
namespace {

// Build refuses to start at this depth, so 32 levels can be open at once and the 33rd fails. This
// ends the recursion of an item that contains itself.
constexpr int kMaxDepth = 32;
// Bounds what one CreateObject may build, so that a package of items nesting each other many
// times over cannot exhaust memory.
constexpr int kMaxObjectsPerCreate = 20000;

struct Extensions {
  std::map<std::string, UIObjectFactory::ClassCreator, std::less<>> classes;
  struct Callback {
    int id;
    std::string url;
    UIObjectFactory::CreationCallback callback;
  };
  std::vector<Callback> callbacks;
  // Starts at 1 because AddCreationCallback returns 0 for a callback it refuses.
  int nextId = 1;
  UIObjectFactory::LoaderCreator loader;
};

// Created on first use, so code that registers during static initialisation does not depend on the
// order in which source files are initialised.
Extensions& Ext() {
  static Extensions e;
  return e;
}

// State of one outermost creation. `failed` means Build hit the object limit, and the finished
// tree is then thrown away; `reported` keeps the outer levels from logging a failure that an inner
// level has already explained.
struct BuildState {
  int depth = 0;
  int objects = 0;
  bool failed = false;
  bool reported = false;
};
BuildState g_build;

// Accepts subclasses, which is what registered classes usually are. For Component, any class
// derived from UIComponent will do, a list for example.
bool MatchesKind(UIObject* o, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Component:
      return dynamic_cast<UIComponent*>(o) != nullptr;
    case ObjectKind::Button:
      return dynamic_cast<UIButton*>(o) != nullptr;
    case ObjectKind::Text:
      return dynamic_cast<UITextField*>(o) != nullptr;
    case ObjectKind::Image:
      return dynamic_cast<UIImage*>(o) != nullptr;
    case ObjectKind::Loader:
      return dynamic_cast<UILoader*>(o) != nullptr;
    case ObjectKind::List:
      return dynamic_cast<UIList*>(o) != nullptr;
    case ObjectKind::Progress:
      return dynamic_cast<UIProgressBar*>(o) != nullptr;
    case ObjectKind::Combo:
      return dynamic_cast<UIComboBox*>(o) != nullptr;
    case ObjectKind::Graph:
      return dynamic_cast<UIGraph*>(o) != nullptr;
  }
  return false;
}

// Sets just the properties the description carries and leaves the rest at their current values.
// The tests are not exclusive: a UIList or UILoader also passes the UIComponent block. The order
// within a block matters where one setter uses what another has stored.
void ApplyProps(UIObject& o, const UIKindProps& p) {
  if (auto* t = dynamic_cast<UITextField*>(&o)) {
    if (p.font) t->SetFont(*p.font);
    if (p.fontSize) t->SetFontSize(*p.fontSize);
    if (p.strokeWidth) t->SetStrokeWidth(*p.strokeWidth);
    if (p.strokeColor) t->SetStrokeColor(*p.strokeColor);
    // One setter takes both values, so a missing half is filled with the current one instead of
    // being reset.
    if (p.shadowColor || p.shadowOffset)
      t->SetShadow(p.shadowColor.value_or(t->shadowColor()), p.shadowOffset.value_or(t->shadowOffset()));
    if (p.color) t->SetColor(*p.color);
    if (p.align) t->SetAlign(*p.align);
    if (p.verticalAlign) t->SetVerticalAlign(*p.verticalAlign);
    if (p.rich) t->SetRich(*p.rich);
    if (p.singleLine) t->SetSingleLine(*p.singleLine);
    if (p.text) t->SetText(*p.text);
    if (p.autoSize) t->SetAutoSize(*p.autoSize);
  }
  if (auto* i = dynamic_cast<UIImage*>(&o)) {
    if (p.texture) i->SetTexture(*p.texture);
    if (p.color) i->SetColor(*p.color);
    if (p.fillMethod) i->SetFillMethod(*p.fillMethod);
    if (p.fillAmount) i->SetFillAmount(*p.fillAmount);
    if (p.fillOrigin) i->SetFillOrigin(*p.fillOrigin);
    if (p.fillClockwise) i->SetFillClockwise(*p.fillClockwise);
    if (p.scale9Grid) i->SetScale9Grid(p.scale9Grid);
  }
  if (auto* g = dynamic_cast<UIGraph*>(&o)) {
    if (p.fillColor || p.lineColor || p.lineSize)
      g->DrawRect(p.lineSize.value_or(g->lineSize()), p.lineColor.value_or(g->lineColor()),
                  p.fillColor.value_or(g->fillColor()));
    if (p.shape) g->SetShape(*p.shape);
    if (p.cornerRadius) g->SetCornerRadius(*p.cornerRadius);
    if (p.points) g->SetPoints(*p.points);
    if (p.edgeSize || p.edgeColor)
      g->SetEdge(p.edgeSize.value_or(g->edgeSize()), p.edgeColor.value_or(g->edgeColor()));
  }
  if (auto* c = dynamic_cast<UIComponent*>(&o)) {
    if (p.opaque) c->SetOpaque(*p.opaque);
    if (p.clipChildren) c->SetClipChildren(*p.clipChildren);
  }
  if (auto* b = dynamic_cast<UIButton*>(&o)) {
    if (p.title) b->SetTitle(*p.title);
    if (p.icon) b->SetIcon(*p.icon);
    if (p.controller && p.page) b->SetRelatedController(*p.controller, *p.page);
    if (p.sound) b->SetSoundEnabled(*p.sound);
    if (p.primary) b->SetPrimary(*p.primary);
  }
  if (auto* pb = dynamic_cast<UIProgressBar*>(&o)) {
    // The range goes first, so that the value is set with its limits already in place.
    if (p.min) pb->SetMin(*p.min);
    if (p.max) pb->SetMax(*p.max);
    if (p.value) pb->SetValue(*p.value);
    if (p.titleType) pb->SetTitleType(*p.titleType);
  }
  if (auto* cb = dynamic_cast<UIComboBox*>(&o)) {
    if (p.items) cb->SetItems(*p.items);
    if (p.values) cb->SetValues(*p.values);
    if (p.selectedIndex) cb->SetSelectedIndex(*p.selectedIndex);
    if (p.visibleItemCount) cb->SetVisibleItemCount(*p.visibleItemCount);
  }
  if (auto* l = dynamic_cast<UIList*>(&o)) {
    if (p.layout) l->SetLayout(*p.layout);
    if (p.columns) l->SetColumns(*p.columns);
    if (p.lineGap) l->SetLineGap(*p.lineGap);
    if (p.columnGap) l->SetColumnGap(*p.columnGap);
    if (p.defaultItem) l->SetDefaultItem(*p.defaultItem);
    // Comes last because it creates items at once: without defaultItem set before it, the list
    // would log an error and stay empty.
    if (p.numItems) l->SetNumItems(*p.numItems);
  }
  if (auto* ld = dynamic_cast<UILoader*>(&o)) {
    if (p.loaderAutoSize) ld->SetAutoSize(*p.loaderAutoSize);
    if (p.fill) ld->SetFill(*p.fill);
    if (p.align || p.verticalAlign)
      ld->SetAlign(p.align.value_or(ld->align()), p.verticalAlign.value_or(ld->verticalAlign()));
    // Comes last because SetUrl loads at once and uses the auto-size, fill and alignment set
    // above.
    if (p.url) ld->SetUrl(*p.url);
  }
}

std::shared_ptr<UIObject> Build(const std::shared_ptr<const UIPackageItem>& item);

std::shared_ptr<UIObject> BuildChild(const UIPackageItem& parent, size_t index) {
  const UIChildDesc& d = parent.children[index];
  std::shared_ptr<UIObject> o;
  if (!d.src.empty()) {
    auto nested = UIPackage::GetItemByURL(d.src);
    if (!nested) {
      Log::Errorf("UIPackage \"{}\": item \"{}\": children[{}] \"{}\": src \"{}\" names no loaded item",
                  parent.package, parent.name, index, d.name, d.src);
      return nullptr;
    }
    o = Build(nested);
    if (!o) {
      // Only the innermost failure explains itself; the levels above add nothing.
      if (g_build.reported) return nullptr;
      g_build.reported = true;
      Log::Errorf("UIPackage \"{}\": item \"{}\": children[{}] \"{}\": \"{}\" could not be built",
                  parent.package, parent.name, index, d.name, d.src);
      return nullptr;
    }
  } else {
    // Build counts the objects it makes, so this branch counts its own; together they count each
    // object once.
    if (++g_build.objects > kMaxObjectsPerCreate) return nullptr;
    // A child without src is made directly from its kind, which must be set in that case.
    o = UIObjectFactory::NewObject(*d.kind);
    // Stands in for a missing width or height below: a child with width 80 and no height becomes
    // 80 x 30.
    o->SetSize(100, 30);
    if (auto* pb = dynamic_cast<UIProgressBar*>(o.get())) pb->ConstructInternal();
  }
  // For a child with src, these values replace what Build took from the nested item, and
  // ApplyProps runs a second time, so the settings of this one use win over the item's own.
  o->SetName(d.name);
  o->SetData(d.data);
  o->SetXY(d.x, d.y);
  o->SetSize(d.width.value_or(o->width()), d.height.value_or(o->height()));
  o->SetPivot(d.pivotX, d.pivotY);
  o->SetScale(d.scaleX, d.scaleY);
  o->SetRotation(d.rotation);
  o->SetAlpha(d.alpha);
  o->SetVisible(d.visible);
  o->SetTouchable(d.touchable);
  ApplyProps(*o, d.props);
  // Recorded after ApplyProps, since properties such as a loader's auto-size can still change the
  // size. It also replaces the source size set by Build: a 100 x 100 item placed with width 150
  // gets 150 x 100.
  o->SetSourceSize(o->size());
  return o;
}

std::shared_ptr<UIObject> Build(const std::shared_ptr<const UIPackageItem>& itemPtr) {
  const UIPackageItem& item = *itemPtr;
  std::string url = item.url();
  if (g_build.depth >= kMaxDepth) {
    Log::Errorf("UIPackage \"{}\": item \"{}\": nested more than {} levels deep (does it contain itself?)",
                item.package, item.name, kMaxDepth);
    return nullptr;
  }
  if (++g_build.objects > kMaxObjectsPerCreate) {
    // The limit is logged once; further items refused in the same creation fail silently.
    if (!g_build.failed)
      Log::Errorf("UIPackage \"{}\": item \"{}\": more than {} objects in one creation", item.package,
                  item.name, kMaxObjectsPerCreate);
    g_build.failed = true;
    return nullptr;
  }
  // Lowers the depth on every way out, exceptions included. It is created after the checks above,
  // so a refused item does not change the depth.
  struct DepthGuard {
    DepthGuard() { ++g_build.depth; }
    ~DepthGuard() { --g_build.depth; }
  } guard;

  std::shared_ptr<UIObject> o;
  auto& ext = Ext();
  if (auto it = ext.classes.find(url); it != ext.classes.end() && it->second) {
    o = it->second();
    // A creator that returns null or an object of the wrong kind costs a log line, not the item:
    // the default class takes its place.
    if (!o || !MatchesKind(o.get(), item.kind)) {
      Log::Errorf("UIObjectFactory: the class registered for \"{}\" is not a {}; using the default class",
                  url, ObjectKindName(item.kind));
      o = nullptr;
    }
  }
  if (!o) o = UIObjectFactory::NewObject(item.kind);
  o->SetPackageItem(itemPtr, url);
  o->SetName(item.name);
  o->SetSize(item.width, item.height);
  o->SetPivot(item.pivotX, item.pivotY);

  if (auto* c = dynamic_cast<UIComponent*>(o.get())) {
    for (size_t i = 0; i < item.children.size(); ++i) {
      auto child = BuildChild(item, i);
      if (!child) {
        // One failed child fails the whole item. Disposing takes down the children already added
        // instead of leaving a partial tree.
        o->Dispose();
        return nullptr;
      }
      c->AddChild(std::move(child));
    }
    // Needs all children in place, since a relation may name one that comes later in the list. An
    // empty target means the component itself.
    for (const auto& r : item.relations) {
      UIObject* owner = c->GetChild(r.owner);
      UIObject* target = r.target.empty() ? c : c->GetChild(r.target);
      if (!owner || !target) continue;  // checked when the package was read
      for (auto type : r.types) owner->AddRelation(target, type);
    }
    for (const auto& d : item.controllers) {
      auto* ctrl = c->AddController(std::make_unique<UIController>(d.name, d.pages));
      ctrl->SetSelectedIndex(d.selected, false);
    }
    for (const auto& t : item.transitions) c->AddTransition(t);
  }
  if (auto* pb = dynamic_cast<UIProgressBar*>(o.get())) pb->ConstructInternal();
  // Without a title property, the button takes over the text its "title" child was built with.
  if (auto* b = dynamic_cast<UIButton*>(o.get()); b && !item.props.title)
    if (UIObject* title = b->GetChild("title")) b->SetTitle(title->text());
  ApplyProps(*o, item.props);
  o->SetSourceSize(o->size());

  // Callbacks may register or remove callbacks.
  auto callbacks = ext.callbacks;
  for (auto& cb : callbacks)
    if (cb.url == url && cb.callback) cb.callback(o);
  return o;
}

}  // namespace

// Holds one creator per URL: a second call replaces the first and an empty creator removes it.
// Build looks it up by the item's url(), so the spelling must match exactly.
void UIObjectFactory::SetPackageItemExtension(std::string_view url, ClassCreator creator) {
  if (creator)
    Ext().classes[std::string(url)] = std::move(creator);
  else if (auto it = Ext().classes.find(url); it != Ext().classes.end())
    Ext().classes.erase(it);
}

int UIObjectFactory::AddCreationCallback(std::string_view url, CreationCallback callback) {
  if (!callback) return 0;
  int id = Ext().nextId++;
  Ext().callbacks.push_back({id, std::string(url), std::move(callback)});
  return id;
}

void UIObjectFactory::RemoveCreationCallback(int id) {
  std::erase_if(Ext().callbacks, [id](const Extensions::Callback& c) { return c.id == id; });
}

void UIObjectFactory::SetLoaderExtension(LoaderCreator creator) { Ext().loader = std::move(creator); }

// nextId is left alone, so an id handed out earlier cannot match, and remove, a callback added
// afterwards.
void UIObjectFactory::ClearExtensions() {
  Ext().classes.clear();
  Ext().callbacks.clear();
  Ext().loader = nullptr;
}

std::shared_ptr<UIObject> UIObjectFactory::NewObject(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Component:
      return std::make_shared<UIComponent>();
    case ObjectKind::Button:
      return std::make_shared<UIButton>();
    case ObjectKind::Text:
      return std::make_shared<UITextField>();
    case ObjectKind::Image:
      return std::make_shared<UIImage>();
    case ObjectKind::Loader:
      // The registered creator may decline by returning null, which falls through to the plain
      // loader.
      if (Ext().loader)
        if (auto l = Ext().loader()) return l;
      return std::make_shared<UILoader>();
    case ObjectKind::List:
      return std::make_shared<UIList>();
    case ObjectKind::Progress:
      return std::make_shared<UIProgressBar>();
    case ObjectKind::Combo:
      return std::make_shared<UIComboBox>();
    case ObjectKind::Graph:
      return std::make_shared<UIGraph>();
  }
  // Reached for a value outside the enumeration; callers use the result without a null check, so
  // an image is returned instead of null.
  return std::make_shared<UIImage>();
}

std::shared_ptr<UIObject> UIObjectFactory::CreateFromItem(const std::shared_ptr<const UIPackageItem>& item) {
  if (!item) return nullptr;
  // A depth above 0 means this call comes from inside a running build, from a creation callback
  // for instance.
  bool top = g_build.depth == 0;
  if (top) g_build = {};
  std::shared_ptr<UIObject> o;
  // A nested call keeps the outer counts, so it cannot get round the limits, and lets an exception
  // travel to the outermost call, which drops the whole tree.
  if (!top) return Build(item);
  try {
    o = Build(item);
  } catch (const std::exception& e) {
    // A creation callback or extension class threw: nothing half-built leaves the toolkit.
    Log::Errorf("UIObjectFactory: building \"{}\" failed: {}", item->url(), e.what());
    // Unwinding has already brought the depth back to 0; this clears the object count and flags
    // for the next creation.
    g_build = {};
    return nullptr;
  }
  if (top) {
    // A tree can come back even though the limit was hit, when a nested creation failed inside a
    // callback that carried on. It is incomplete, so it is disposed. The flag is copied and the
    // state reset first, so anything created during Dispose starts with fresh counts.
    bool failed = g_build.failed;
    g_build = {};
    if (failed && o) {
      o->Dispose();
      return nullptr;
    }
  }
  return o;
}

}  // namespace engine::ui
