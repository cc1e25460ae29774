/*
 * Sets up the UI and keeps the state windows share: the language and text direction, the loaded
 * packages, the layer containers, the creation hooks and the safe area. Init must come first,
 * because the layers need the base package and the safe area needs the layers. Afterwards Update
 * runs the countdown that announces the top window, and the input queries work on that top window
 * once its open animation is over. Packages are recorded by name and path so that they can be
 * listed and released when no open window uses them. Reset undoes the registrations, disposes the
 * windows and layers, and allows another Init.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cctype>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/LogicSceneManager.h"
#include "game/res/ResHelper.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManagerLoader.h"
#include "game/ui/UIModelDepthSort.h"
#include "platform/app/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Files.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/text/FreeTypeTextMetrics.h"
#include "platform/ui/text/TextMetrics.h"

namespace game {

using engine::ui::UIComponent;
using engine::ui::UIObject;
using engine::ui::UIPackage;
using engine::ui::UIStage;

namespace {

constexpr std::string_view kPackageRoot = "UI/";

// The classes items with a creation hook are built as.
class UIExtensionButton : public engine::ui::UIButton {};
class UIExtensionComponent : public engine::ui::UIComponent {};

}  // namespace

void UIManager::Init() {
  // A second run would build another layer root and add the event listeners again; only Reset
  // clears the flag.
  if (isInit) return;
  isInit = true;
  // 1. The language: the saved choice, else the device's.
  curLanguage = engine::PreferenceStore::Instance().GetString(kLanguageKey, GetDefaultSysLanguage());
  // The direction is derived from curLanguage, so this has to follow its assignment.
  ApplyTextDirection();
  // 2. Loaders go through the manager; windows keep their order when touched. Models shown in
  // windows may name their depth sorter in content.
  if (!engine::ComponentRegistry::IsRegistered("UIModelDepthSort")) {
    // Reset does not take this registration back, so the check above matters when Init runs a
    // second time.
    engine::ComponentRegistry::Register<UIModelDepthSort>("UIModelDepthSort");
  }
  engine::ui::UIObjectFactory::SetLoaderExtension([] { return std::make_shared<UIManagerLoader>(); });
  UIStage::Instance().SetBringWindowToFrontOnClick(false);
  // 3. The base package. The game's window classes come from InitWindowManager (src/game/app).
  LoadPackage("Base");
  // 4. The layer root and the announcement countdown.
  BuildLayers();
  // Reset removes these two listeners with the same object and method, so the pairs have to stay
  // matched.
  EventDispatcher::Singleton().AddListener(EventID::WindowOpenAnimationCmp, this, &UIManager::OnNewWinEvent);
  EventDispatcher::Singleton().AddListener(EventID::WindowClose, this, &UIManager::OnNewWinEvent);
  // 5. Scene changes close their windows through the manager.
  LogicSceneManager::SetCloseWindowHook([](const std::string& name, bool notTriggerTopWinEvent) {
    UIManager::Singleton().CloseWindow(name, notTriggerTopWinEvent);
  });
  // 6. No unsafe area until the platform reports one.
  const engine::Vector2 screen = UIStage::Instance().screenSize();
  // The whole screen as the safe rectangle makes both insets zero. It must come after BuildLayers,
  // since SetSafeArea returns at once without a layer root.
  SetSafeArea({0.0f, 0.0f, screen.x, screen.y});
}

// Creates the layer root and makes sure there is a container for each UILayer value and both
// safe-area bars. Parts the package item lacks are replaced by plain ones, so later code can look
// them up by name.
void UIManager::BuildLayers() {
  UIComponent& stageRoot = UIStage::Instance().root();
  std::shared_ptr<UIComponent> root =
      std::dynamic_pointer_cast<UIComponent>(UIPackage::CreateObject("Base", "UILayer"));
  if (!root) {
    // Without the layer root no window could ever show; plain layers keep the game usable.
    engine::Log::Error("UIManager: the component UILayer of package Base is missing; using plain layers");
    root = std::make_shared<UIComponent>();
    root->SetName("UILayer");
  }
  root->SetSize(stageRoot.width(), stageRoot.height());
  // The size set above holds for now; the relation keeps the root filling the stage when the stage
  // is resized.
  root->AddRelation(&stageRoot, engine::ui::RelationType::Size);
  stageRoot.AddChild(root);
  uiRootCom = root.get();
  for (int value = 0; value < kUILayerCount; ++value) {
    const std::string layerName(UILayerName(static_cast<UILayer>(value)));
    auto* layer = root->GetChildAs<UIComponent>(layerName);
    if (!layer) {
      engine::Log::Errorf("UIManager: layer {} is missing from UILayer; using a plain one", layerName);
      auto created = std::make_shared<UIComponent>();
      created->SetSize(root->width(), root->height());
      layer = created.get();
      root->AddChild(created);
    }
    layer->SetName(layerName);
    // The enum value serves as both sorting order and key in layerRoots, so renumbering UILayer
    // changes the stacking as well as the lookup.
    layer->SetSortingOrder(value);
    // A layer from the package may already be tied to the root's size by its designer; the check
    // avoids a second relation of the same kind.
    if (!layer->relations().Contains(root.get(), engine::ui::RelationType::Size)) {
      layer->AddRelation(root.get(), engine::ui::RelationType::Size);
    }
    layerRoots[value] = layer;
  }
  for (const char* bar : {kTopSafeAreaBar, kBottomSafeAreaBar}) {
    if (root->GetChild(bar)) continue;
    auto graph = std::make_shared<engine::ui::UIGraph>();
    graph->SetName(bar);
    // The bars lie over the screen's edges and must not swallow touches meant for what is beneath
    // them.
    graph->SetTouchable(false);
    root->AddChild(graph);
  }
}

std::string UIManager::GetDefaultSysLanguage() {
  // Traditional Chinese devices read English: the game's Chinese texts are Simplified.
  return engine::Application::systemLanguage() == "chinese" ? "chinese" : "english";
}

// Installs the font only after it has been found and opened. Until then neither the active text
// metrics nor the default font name is touched, so a failure leaves the previous font in use.
bool UIManager::SetFont(const std::string& name, std::string_view fontPath) {
  auto file = engine::files::ResolveBelow(engine::Resources::ContentRoot(), fontPath);
  if (!file || !engine::files::IsFile(*file)) {
    engine::Log::Error(fmt::format("SetFont: font {} not found at {}", name, fontPath));
    return false;
  }
  std::vector<engine::ui::FontFile> faces{{file->string(), 0, name}};
  // The system faces stay behind the new one for the glyphs it does not have (CJK above all).
  if (auto system = engine::ui::FreeTypeTextMetrics::OpenSystemFonts()) {
    faces.insert(faces.end(), system->faces().begin(), system->faces().end());
  }
  auto metrics = engine::ui::FreeTypeTextMetrics::Open(faces);
  // A non-empty face list is not enough: with the system faces appended, the list could begin with
  // one of them. The requested file has to come first, or the text would be drawn in another font
  // under the new name.
  if (!metrics || metrics->faces().empty() || metrics->faces().front().path != file->string()) {
    engine::Log::Error(fmt::format("SetFont: font {} at {} could not be opened", name, fontPath));
    return false;
  }
  engine::ui::SetTextMetrics(std::shared_ptr<const engine::ui::ITextMetrics>(std::move(metrics)));
  defaultFontName_ = name;
  return true;
}

// Stores the language and its direction before any window is told, so windows that query the
// manager while updating see the new values.
void UIManager::SetLanguage(std::string lang) {
  curLanguage = std::move(lang);
  ApplyTextDirection();
  engine::PreferenceStore::Instance().SetString(kLanguageKey, curLanguage);
  // Names first: a window may open or close others while it changes its texts.
  std::vector<engine::ui::UIRef<BaseWindow>> live;
  for (const WindowInfo& info : winInfos) {
    // References are gathered first because opening or closing windows may change winInfos, which
    // would invalidate a loop running over it.
    if (info.ins && !info.ins->isClose) live.push_back(info.ins);
  }
  for (const auto& window : live) {
    // Checked again here, since a window handled earlier in this loop may have closed or disposed
    // this one.
    if (BaseWindow* w = window.Get(); w && !w->isClose) w->SetLanguage(curLanguage);
  }
}

void UIManager::ApplyTextDirection() {
  std::string lower = curLanguage;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The prefix covers codes and full names alike: "ar", "ar-EG" and "Arabic" all switch to
  // right-to-left.
  rightToLeft_ = lower.starts_with("ar");
  UIStage::Instance().SetRightToLeft(rightToLeft_);
}

void UIManager::LoadPackage(std::string_view name) {
  if (name.empty()) return;
  const std::string path = std::string(kPackageRoot) + std::string(name);
  // A package that is already present is not added again, yet still gets recorded below. A failed
  // load returns before that, so it leaves no record and can be retried.
  if (!UIPackage::GetByName(name) && !UIPackage::AddPackage(path)) {
    engine::Log::Errorf("UIManager: package {} could not be loaded from {}", name, path);
    return;
  }
  const bool recorded =
      std::any_of(packages_.begin(), packages_.end(), [name](const auto& p) { return p.first == name; });
  if (!recorded) packages_.emplace_back(std::string(name), path);
}

void UIManager::UnloadPackage(std::string_view name) {
  // The record goes even if the package itself is no longer loaded, which keeps the list from
  // holding stale names.
  std::erase_if(packages_, [name](const auto& package) { return package.first == name; });
  if (UIPackage::GetByName(name)) UIPackage::RemovePackage(name);
}

void UIManager::RemovePackage(std::string_view name) {
  if (name.empty()) {
    engine::Log::Error("RemovePackage,packageName is null");
    return;
  }
  UnloadPackage(name);
}

bool UIManager::IsPackageLoaded(std::string_view name) const { return UIPackage::GetByName(name) != nullptr; }

// Gives a path only for a package that is loaded and was recorded by LoadPackage; otherwise the
// result is empty.
std::string UIManager::GetPackagePath(std::string_view name) const {
  if (!IsPackageLoaded(name)) return {};
  for (const auto& [packageName, path] : packages_) {
    if (packageName == name) return path;
  }
  return {};
}

std::vector<std::string> UIManager::LoadedPackages() const {
  std::vector<std::string> names;
  for (const auto& package : packages_) {
    // A record alone does not prove that the package is still loaded, so each is checked against
    // UIPackage.
    if (IsPackageLoaded(package.first)) names.push_back(package.first);
  }
  return names;
}

// Releases the window's package unless it is marked permanent or a window in its packageWins list
// is still open.
void UIManager::TryUnloadPackageWithWinName(std::string_view winName) {
  const WindowInfo* info = FindWindowInfo(winName);
  if (!info || info->packageName.empty() || permanentPackages.contains(info->packageName)) return;
  auto it = packageWins.find(info->packageName);
  if (it != packageWins.end()) {
    for (const std::string& other : it->second) {
      const WindowInfo* otherInfo = FindWindowInfo(other);
      // The named window is not exempt: if it is in the list, it must already be marked closed or
      // have lost its instance, or it keeps its own package loaded.
      if (otherInfo && otherInfo->ins && !otherInfo->ins->isClose) return;
    }
  }
  UnloadPackage(info->packageName);
}

std::shared_ptr<UIComponent> UIManager::CreateUIPage(std::string_view package, std::string_view item,
                                                     bool resize) {
  // Loading on demand lets callers ask for a page without preparing its package; CreateObject
  // below does not do this.
  LoadPackage(package);
  std::shared_ptr<UIObject> object = UIPackage::CreateObject(package, item);
  auto page = std::dynamic_pointer_cast<UIComponent>(object);
  if (!page) {
    if (object) engine::Log::Errorf("UIManager: item {} of package {} is not a component", item, package);
    return nullptr;
  }
  // The page takes the size of the whole stage root, not of a layer, so the safe-area insets do
  // not apply to it.
  if (resize) {
    UIComponent& root = UIStage::Instance().root();
    page->SetSize(root.width(), root.height());
    page->AddRelation(&root, engine::ui::RelationType::Size);
  }
  return page;
}

std::shared_ptr<UIObject> UIManager::CreateObject(std::string_view package, std::string_view item) {
  return UIPackage::CreateObject(package, item);
}

std::string UIManager::GetItemUrl(std::string_view package, std::string_view item) const {
  if (item.empty()) return {};
  return UIPackage::GetItemURL(package, item);
}

// Chooses the class an item is built as and attaches a hook that runs on each object created from
// it. Extensions are keyed by item URL, so setting one again for the same item replaces both the
// class and the hook.
void UIManager::SetExtension(std::string_view package, std::string_view item, ExtensionKind kind,
                             SharedCreationHook ext) {
  const std::string url = GetItemUrl(package, item);
  // Without a URL there is no key to register under, so the request is dropped silently.
  if (url.empty()) return;
  if (kind == ExtensionKind::Button) {
    engine::ui::UIObjectFactory::SetPackageItemExtension(
        url, [] { return std::make_shared<UIExtensionButton>(); });
  } else {
    engine::ui::UIObjectFactory::SetPackageItemExtension(
        url, [] { return std::make_shared<UIExtensionComponent>(); });
  }
  if (auto old = extensions_.find(url); old != extensions_.end()) {
    // The old callback has to go before its id is overwritten below; otherwise both hooks would
    // run for each new object and the old one could no longer be removed.
    engine::ui::UIObjectFactory::RemoveCreationCallback(old->second.callbackId);
  }
  Extension& entry = extensions_[url];
  entry.kind = kind;
  entry.hook = std::move(ext);
  // The callback captures its own share of the hook instead of looking it up in extensions_, so it
  // does not depend on that map's entries. The id is kept for replacement and for Reset.
  entry.callbackId = engine::ui::UIObjectFactory::AddCreationCallback(
      url, [hook = entry.hook](const std::shared_ptr<UIObject>& created) {
        // Held: the hook may replace its own registration while it runs.
        const SharedCreationHook keep = hook;
        if (keep && *keep) (*keep)(UIObjectRef(created));
      });
}

void UIManager::SetUIButtonExtension(std::string_view package, std::string_view item,
                                     SharedCreationHook ext) {
  SetExtension(package, item, ExtensionKind::Button, std::move(ext));
}

void UIManager::SetUIComponentExtension(std::string_view package, std::string_view item,
                                        SharedCreationHook ext) {
  SetExtension(package, item, ExtensionKind::Component, std::move(ext));
}

const UIManager::Extension* UIManager::FindExtension(std::string_view itemUrl) const {
  auto it = extensions_.find(itemUrl);
  return it == extensions_.end() ? nullptr : &it->second;
}

bool UIManager::NotifyCreated(std::string_view itemUrl, const UIObjectRef& object) const {
  const Extension* extension = FindExtension(itemUrl);
  // False means that no hook ran, whether the item is unregistered, was given a null hook or holds
  // an empty function.
  if (!extension || !extension->hook || !*extension->hook) return false;
  // A copy is held because the hook may register a new one for the same item, which would
  // overwrite the entry that extension points to.
  const SharedCreationHook hook = extension->hook;
  (*hook)(object);
  return true;
}

bool UIManager::NotifyCreated(std::string_view package, std::string_view item,
                              const UIObjectRef& object) const {
  const std::string url = GetItemUrl(package, item);
  return !url.empty() && NotifyCreated(url, object);
}

void UIManager::SetGlobalButtonAudio(engine::AudioClipRef clip) {
  buttonAudio_ = std::move(clip);
  if (buttonAudio_) {
    engine::ui::UIButton::SetClickSoundHandler([] {
      // Clip and volume are read at the time of the click, so a later change takes effect without
      // installing the handler again.
      if (buttonAudio_) ResHelper::PlaySound(buttonAudio_, buttonAudioVolume_, false);
    });
  } else {
    // An empty clip removes the handler altogether, which turns the global click sound off.
    engine::ui::UIButton::SetClickSoundHandler(nullptr);
  }
}

// Turns a safe rectangle in screen pixels into top and bottom insets in UI units; left and right
// insets are not applied. With a screen height of 1920, scale 2, y 60 and height 1820, the top
// inset is 60 / 2 = 30 and the bottom one (1920 - 60 - 1820) / 2 = 20. A root 960 units high then
// leaves the layers 910.
void UIManager::SetSafeArea(const engine::ui::Rect& rect) {
  UIComponent* root = uiRootCom.Get();
  if (!root) return;
  const UIStage& stage = UIStage::Instance();
  // A scale of zero or less would make the divisions below meaningless, so pixels then count as
  // units.
  const float scale = stage.contentScale() > 0.0f ? stage.contentScale() : 1.0f;
  const float top = rect.y / scale;
  const float bottom = (stage.screenSize().y - rect.y - rect.height) / scale;
  if (UIObject* bar = root->GetChild(kTopSafeAreaBar)) {
    bar->SetHeight(top);
    bar->SetY(0.0f);
    bar->SetShader(kAlwaysOnTopShader);
  }
  if (UIObject* bar = root->GetChild(kBottomSafeAreaBar)) {
    bar->SetHeight(bottom);
    bar->SetY(root->height() - bottom);
    bar->SetShader(kAlwaysOnTopShader);
  }
  // Windows live in the safe rectangle, so what they show is not under the bars: the layer
  // containers start below the top inset and end above the bottom one, and the windows already
  // open take their layer's new size.
  const float safeHeight = std::max(0.0f, root->height() - top - bottom);
  for (auto& [value, ref] : layerRoots)
    if (UIComponent* layer = ref.Get()) {
      // Only the vertical position follows the inset; x is passed back unchanged.
      layer->SetXY(layer->x(), top);
      layer->SetSize(root->width(), safeHeight);
    }
  for (const WindowInfo& info : winInfos)
    if (BaseWindow* window = info.ins.Get())
      if (UIComponent* pane = window->contentPane(); pane && window->parent())
        pane->SetSize(window->parent()->width(), window->parent()->height());
}

bool UIManager::IsTouchUI() const { return UIStage::Instance().IsTouchUI(); }

bool UIManager::IsNull(const UIObject* obj) { return obj == nullptr || obj->IsDisposed(); }

namespace {

// Searches depth first in child order, testing a button before looking inside it. The first
// primary button found wins, whether or not it can be pressed.
engine::ui::UIButton* FindPrimary(const UIComponent& parent) {
  for (const auto& child : parent.children()) {
    if (auto* button = dynamic_cast<engine::ui::UIButton*>(child.get()); button && button->primary())
      return button;
    if (const auto* component = dynamic_cast<const UIComponent*>(child.get()))
      if (auto* found = FindPrimary(*component)) return found;
  }
  return nullptr;
}

}  // namespace

engine::ui::UIButton* UIManager::GetPrimaryButton(std::string_view name) const {
  if (!IsWindowOpen(name)) return nullptr;
  const BaseWindow* window = GetWindow(name);
  const UIComponent* pane = window ? window->contentPane() : nullptr;
  engine::ui::UIButton* button = pane ? FindPrimary(*pane) : nullptr;
  // Only the first primary button is considered. If it is hidden, untouchable or grayed, the
  // answer is null and no other button is sought.
  if (!button || !button->IsShownInHierarchy() || !button->touchable() || button->grayed()) return nullptr;
  return button;
}

// Passes the key to the top window alone, and ignores it while that window is still opening, so a
// press cannot act on a half-shown window.
void UIManager::OnSystemBackKey() {
  const std::string top = GetTopWindow();
  if (top.empty() || !IsWindowOpenAnimationCmp(top)) return;
  if (BaseWindow* window = GetWindow(top)) window->OnSystemBackKey();
}

engine::ui::UIButton* UIManager::GetTopPrimaryButton() const {
  const std::string top = GetTopWindow();
  // The same condition as for the back key: no button is offered until the top window has finished
  // opening.
  if (top.empty() || !IsWindowOpenAnimationCmp(top)) return nullptr;
  return GetPrimaryButton(top);
}

// Counts down by one per call and announces the top window on reaching zero: a counter of 2
// dispatches on the second call. The top window is looked up only then, so the event carries the
// state after the wait.
void UIManager::Update() {
  if (haveNewWinEvent <= 0) return;
  // The counter is already zero when listeners run, so a new countdown started by one of them is
  // not lost.
  if (--haveNewWinEvent == 0) {
    EventDispatcher::Singleton().DispatchEvent(EventID::TopWindowUpdate, std::any(GetTopWindow()));
  }
}

void UIManager::Reset() {
  // The listeners exist only after Init, while the cleanup below also copes with a manager that
  // was never initialised.
  if (isInit) {
    EventDispatcher::Singleton().RemoveListener(EventID::WindowOpenAnimationCmp, this,
                                                &UIManager::OnNewWinEvent);
    EventDispatcher::Singleton().RemoveListener(EventID::WindowClose, this, &UIManager::OnNewWinEvent);
  }
  // Both registrations live in the object factory and would outlast the map, so they are withdrawn
  // while the URLs and callback ids are still known.
  for (const auto& [url, extension] : extensions_) {
    engine::ui::UIObjectFactory::RemoveCreationCallback(extension.callbackId);
    engine::ui::UIObjectFactory::SetPackageItemExtension(url, nullptr);
  }
  for (WindowInfo& info : winInfos) {
    // Windows are disposed before the layer root that holds them, and before winInfos, through
    // which they are reached, is cleared.
    if (BaseWindow* w = info.ins.Get()) w->Dispose();
  }
  if (UIComponent* root = uiRootCom.Get()) root->Dispose();
  uiRootCom.Reset();
  layerRoots.clear();
  winInfos.clear();
  packageWins.clear();
  permanentPackages.clear();
  // Allows Init to run again; it then reads the language from the preferences, replacing the value
  // set below.
  isInit = false;
  curLanguage = "chinese";
  homePopups.Clear();
  // Only the records are dropped here; the packages stay in UIPackage. A later LoadPackage finds
  // them there and records them again without reloading.
  packages_.clear();
  extensions_.clear();
  haveNewWinEvent = 0;
  // The click handler may still be installed, but it tests the clip before playing, so clearing
  // the clip is enough to silence it.
  buttonAudio_.reset();
  buttonAudioVolume_ = 1.0f;
  rightToLeft_ = false;
  loaderLoadFunc_ = nullptr;
}

}  // namespace game
