#include "platform/ui/UIPackage.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIObjectFactory.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// The static lives inside the function, so it is built on first use and does not depend on the
// start-up order of other globals. std::less<> lets find() take a string_view without building a
// std::string first.
std::map<std::string, std::unique_ptr<UIPackage>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<UIPackage>, std::less<>> packages;
  return packages;
}

// Small enough that a whole number within it fits a 32-bit int and is held exactly by a float,
// which is exact up to 16777216. Raising it past that would let large values change silently when
// stored.
constexpr double kMaxMagnitude = 1e7;
constexpr int kMaxNumItems = 1000;

// Kinds whose items may carry children, controllers, transitions and relations. Item() rejects
// those four keys on other kinds, so a new container kind has to be added here as well.
bool IsComponentKind(ObjectKind k) {
  return k == ObjectKind::Component || k == ObjectKind::Button || k == ObjectKind::Loader ||
         k == ObjectKind::List || k == ObjectKind::Progress || k == ObjectKind::Combo;
}

// Reads fields of one item, logging each problem with the package, item and field it concerns.
class Reader {
 public:
  // A Reader serves a single item: the names go into its log messages and, through Item(), into
  // the result, and the error flag is not reset between uses.
  Reader(std::string package, std::string item) : package_(std::move(package)), item_(std::move(item)) {}

  bool ok() const { return ok_; }
  // Logging a problem also condemns the item, because Item() returns null once ok_ is false. Most
  // readers carry on after an error in a plain field, so one pass can report several mistakes in
  // the same item.
  void Error(const std::string& field, std::string_view message) {
    Log::Errorf("UIPackage \"{}\": item \"{}\": {}: {}", package_, item_, field, message);
    ok_ = false;
  }

  // Builds the dotted location shown in messages: base "children[2]" and key "x" give
  // "children[2].x", while an empty base, used for the item's own fields, gives just "x".
  static std::string Path(const std::string& base, const char* key) {
    return base.empty() ? key : base + "." + key;
  }

  // Returns true only when out was written. False covers both an absent key, which is no error and
  // leaves the caller's default in place, and a bad value, which is logged and fails the item.
  // Callers that require the field must report its absence themselves. Bool and String follow the
  // same contract.
  template <class T>
  bool Number(const json& o, const char* key, const std::string& base, T& out) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_number()) {
      Error(Path(base, key), "must be a number");
      return false;
    }
    // The value is read as a double first so that the range test comes before the cast; converting
    // an out-of-range double to an integer type is undefined behaviour.
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
      Error(Path(base, key), "number out of range");
      return false;
    }
    // Integer targets accept 3 and 3.0 but refuse 3.5, instead of cutting it down to 3.
    if constexpr (std::is_integral_v<T>) {
      if (v != std::floor(v)) {
        Error(Path(base, key), "must be a whole number");
        return false;
      }
    }
    out = static_cast<T>(v);
    return true;
  }
  // Overload for optional fields, preferred by the compiler for them because it is more
  // specialised than the plain T& version. The optional stays as it was when the key is absent or
  // bad, so "not given" remains distinct from an explicit 0.
  template <class T>
  void Number(const json& o, const char* key, const std::string& base, std::optional<T>& out) {
    T v{};
    if (Number(o, key, base, v)) out = v;
  }
  bool Bool(const json& o, const char* key, const std::string& base, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_boolean()) {
      Error(Path(base, key), "must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  void Bool(const json& o, const char* key, const std::string& base, std::optional<bool>& out) {
    bool v = false;
    if (Bool(o, key, base, v)) out = v;
  }
  // An empty string counts as a valid value here, so callers that need a real name test for
  // emptiness on their own.
  bool String(const json& o, const char* key, const std::string& base, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_string()) {
      Error(Path(base, key), "must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  void String(const json& o, const char* key, const std::string& base, std::optional<std::string>& out) {
    std::string v;
    if (String(o, key, base, v)) out = std::move(v);
  }
  // Collects into a local vector and stores it only once the last element has passed, so a bad
  // element leaves out untouched. An empty array does set out, to an empty vector; Relations()
  // therefore tests for that case separately.
  void Strings(const json& o, const char* key, const std::string& base,
               std::optional<std::vector<std::string>>& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (!it->is_array()) return Error(Path(base, key), "must be an array of strings");
    std::vector<std::string> v;
    for (const auto& e : *it) {
      if (!e.is_string()) return Error(Path(base, key), "must be an array of strings");
      v.push_back(e.get<std::string>());
    }
    out = std::move(v);
  }
  void ColorField(const json& o, const char* key, const std::string& base, std::optional<Color>& out) {
    std::string text;
    if (!String(o, key, base, text)) return;
    Color c;
    if (!Color::TryParseHtml(text.c_str(), c))
      return Error(Path(base, key), "must be a colour \"#RRGGBB[AA]\"");
    out = c;
  }
  // E is deduced from both the optional and the parse function, so pairing a field with the parser
  // of another enum does not compile. The parser signals an unknown word with an empty optional.
  template <class E>
  void Enum(const json& o, const char* key, const std::string& base, std::optional<E>& out,
            std::optional<E> (*parse)(std::string_view)) {
    std::string text;
    if (!String(o, key, base, text)) return;
    auto v = parse(text);
    if (!v) return Error(Path(base, key), "unknown value \"" + text + "\"");
    out = v;
  }

  // `n` numbers in an array; false (logged) when the value is there but not that.
  bool Numbers(const json& o, const char* key, const std::string& base, size_t n, std::vector<float>& out,
               bool evenCount = false) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    // With evenCount set, n is ignored and the array must hold an even count from 6 to 512, which
    // is 3 to 256 x, y pairs. Otherwise the size must equal n exactly.
    const bool sized = evenCount
                           ? (it->is_array() && it->size() >= 6 && it->size() % 2 == 0 && it->size() <= 512)
                           : (it->is_array() && it->size() == n);
    if (!sized) {
      Error(Path(base, key), evenCount ? "must be an array of at least three x, y pairs"
                                       : "must be an array of " + std::to_string(n) + " numbers");
      return false;
    }
    // Callers reuse one vector for several fields, so old content has to go first. After a bad
    // element the vector holds only the numbers before it; use the result only when the return
    // value is true.
    out.clear();
    for (const auto& e : *it) {
      if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > kMaxMagnitude) {
        Error(Path(base, key), "must hold numbers only");
        return false;
      }
      out.push_back(e.get<float>());
    }
    return true;
  }

  // Reads the drawing fields, which Props() pulls in for items and children alike. Values that
  // break a rule, such as a negative edge size, may still be stored, but the logged error keeps
  // the item from being returned.
  void ShapeProps(const json& o, const std::string& base, UIKindProps& p) {
    Enum(o, "shape", base, p.shape, &ParseGraphShape);
    std::vector<float> v;
    if (auto it = o.find("cornerRadius"); it != o.end()) {
      // One number rounds the four corners equally: 8 becomes {8, 8, 8, 8}. An array gives them
      // one by one and must have exactly four entries.
      if (it->is_number()) {
        float r = 0;
        if (Number(o, "cornerRadius", base, r)) p.cornerRadius = std::array<float, 4>{r, r, r, r};
      } else if (Numbers(o, "cornerRadius", base, 4, v)) {
        p.cornerRadius = std::array<float, 4>{v[0], v[1], v[2], v[3]};
      }
      if (p.cornerRadius)
        for (float r : *p.cornerRadius)
          if (r < 0) Error(Path(base, "cornerRadius"), "must not be negative");
    }
    if (Numbers(o, "points", base, 0, v, true)) {
      std::vector<Vector2> points;
      // Pairs up the flat list: 0, 0, 10, 0, 5, 8 becomes (0, 0), (10, 0), (5, 8). Numbers() has
      // already made sure that the count is even, so no value is left over.
      for (size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({v[i], v[i + 1]});
      p.points = std::move(points);
    }
    Number(o, "edgeSize", base, p.edgeSize);
    if (p.edgeSize && *p.edgeSize < 0) Error(Path(base, "edgeSize"), "must not be negative");
    ColorField(o, "edgeColor", base, p.edgeColor);
    if (Numbers(o, "scale9Grid", base, 4, v)) {
      // The grid is x, y, width, height. A zero width or height is refused too, while zero offsets
      // are fine.
      if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0)
        Error(Path(base, "scale9Grid"), "needs x, y >= 0 and a positive width and height");
      else
        p.scale9Grid = Rect{v[0], v[1], v[2], v[3]};
    }
    ColorField(o, "strokeColor", base, p.strokeColor);
    ColorField(o, "shadowColor", base, p.shadowColor);
    if (Numbers(o, "shadowOffset", base, 2, v)) p.shadowOffset = Vector2{v[0], v[1]};
  }

  // Used for an item's "extends" object and for child entries, so both accept the same keys. The
  // kind is not consulted: a key that makes no sense for it is still read and checked. Keys that
  // no reader asks for are ignored without a message, so a misspelt key shows up only as a missing
  // effect.
  void Props(const json& o, const std::string& base, UIKindProps& p) {
    ShapeProps(o, base, p);
    String(o, "text", base, p.text);
    String(o, "font", base, p.font);
    Number(o, "fontSize", base, p.fontSize);
    Number(o, "strokeWidth", base, p.strokeWidth);
    ColorField(o, "color", base, p.color);
    Enum(o, "align", base, p.align, &ParseAlign);
    Enum(o, "verticalAlign", base, p.verticalAlign, &ParseVertAlign);
    if (auto it = o.find("autoSize"); it != o.end()) {
      // Texts take a mode, loaders a flag.
      if (it->is_boolean())
        p.loaderAutoSize = it->get<bool>();
      else
        Enum(o, "autoSize", base, p.autoSize, &ParseAutoSize);
    }
    Bool(o, "rich", base, p.rich);
    Bool(o, "singleLine", base, p.singleLine);
    String(o, "texture", base, p.texture);
    Enum(o, "fillMethod", base, p.fillMethod, &ParseFillMethod);
    Number(o, "fillAmount", base, p.fillAmount);
    Number(o, "fillOrigin", base, p.fillOrigin);
    Bool(o, "fillClockwise", base, p.fillClockwise);
    String(o, "url", base, p.url);
    Enum(o, "fill", base, p.fill, &ParseLoaderFill);
    String(o, "title", base, p.title);
    String(o, "icon", base, p.icon);
    String(o, "controller", base, p.controller);
    String(o, "page", base, p.page);
    Bool(o, "sound", base, p.sound);
    Bool(o, "primary", base, p.primary);
    Number(o, "value", base, p.value);
    Number(o, "max", base, p.max);
    Number(o, "min", base, p.min);
    Enum(o, "titleType", base, p.titleType, &ParseProgressTitleType);
    Strings(o, "items", base, p.items);
    Strings(o, "values", base, p.values);
    Number(o, "selectedIndex", base, p.selectedIndex);
    Number(o, "visibleItemCount", base, p.visibleItemCount);
    ColorField(o, "fillColor", base, p.fillColor);
    ColorField(o, "lineColor", base, p.lineColor);
    Number(o, "lineSize", base, p.lineSize);
    Enum(o, "layout", base, p.layout, &ParseListLayout);
    Number(o, "columns", base, p.columns);
    Number(o, "numItems", base, p.numItems);
    // Both ends are allowed, so 0 and 1000 pass while -1 and 1001 fail the item.
    if (p.numItems && (*p.numItems < 0 || *p.numItems > kMaxNumItems))
      Error(Path(base, "numItems"), "must be 0.." + std::to_string(kMaxNumItems));
    if (p.columns && *p.columns < 0) Error(Path(base, "columns"), "must not be negative");
    Number(o, "lineGap", base, p.lineGap);
    Number(o, "columnGap", base, p.columnGap);
    String(o, "defaultItem", base, p.defaultItem);
    Bool(o, "opaque", base, p.opaque);
    Bool(o, "clipChildren", base, p.clipChildren);
    if (p.controller.has_value() != p.page.has_value())
      Error(Path(base, p.controller ? "page" : "controller"), "controller and page go together");
  }

  // Fills c in place and gives up at the first structural fault. The caller still appends the
  // partly filled child, which does no harm because the logged error makes Item() return null.
  void Child(const json& o, const std::string& base, UIChildDesc& c) {
    if (!o.is_object()) return Error(base, "must be an object");
    String(o, "name", base, c.name);
    std::string kind;
    bool hasKind = String(o, "kind", base, kind);
    bool hasSrc = String(o, "src", base, c.src);
    // The two flags are equal when both keys are given or neither is. A child is either a bare
    // object of a kind or an instance of another package item, never a mixture.
    if (hasKind == hasSrc) return Error(base, "needs exactly one of \"kind\" and \"src\"");
    if (hasKind) {
      c.kind = ParseObjectKind(kind);
      if (!c.kind) return Error(Path(base, "kind"), "unknown kind \"" + kind + "\"");
    } else {
      std::string p, i;
      // Only the form of the URL is checked and the two parts are thrown away. The target is not
      // looked up, so a package may refer to one that is added later.
      if (!UIPackage::ParseURL(c.src, p, i)) return Error(Path(base, "src"), "not a ui://Package/Item URL");
    }
    Number(o, "x", base, c.x);
    Number(o, "y", base, c.y);
    Number(o, "width", base, c.width);
    Number(o, "height", base, c.height);
    Number(o, "pivotX", base, c.pivotX);
    Number(o, "pivotY", base, c.pivotY);
    Number(o, "scaleX", base, c.scaleX);
    Number(o, "scaleY", base, c.scaleY);
    Number(o, "rotation", base, c.rotation);
    Number(o, "alpha", base, c.alpha);
    Bool(o, "visible", base, c.visible);
    Bool(o, "touchable", base, c.touchable);
    String(o, "data", base, c.data);
    Props(o, base, c.props);
  }

  // Returns the first match when children share a name, as duplicates are not rejected. The
  // pointer leads into item.children and stays valid only while that vector is not changed; Item()
  // has finished filling it before the callers of this method run.
  const UIChildDesc* FindChild(const UIPackageItem& item, std::string_view name) {
    for (const auto& c : item.children)
      if (c.name == name) return &c;
    return nullptr;
  }

  // Needs the item's children to be read already, since page states refer to them by name and
  // borrow their geometry. It stops at the first structural fault; controllers appended before
  // that are dropped with the item.
  void Controllers(const json& arr, UIPackageItem& item) {
    if (!arr.is_array()) return Error("controllers", "must be an array");
    std::set<std::string> names;
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string base = "controllers[" + std::to_string(i) + "]";
      const json& o = arr[i];
      if (!o.is_object()) return Error(base, "must be an object");
      UIPackageItem::ControllerDesc desc;
      if (!String(o, "name", base, desc.name) || desc.name.empty())
        return Error(Path(base, "name"), "missing");
      // Names must be unique because child buttons refer to a controller by name alone.
      if (!names.insert(desc.name).second)
        return Error(Path(base, "name"), "duplicate \"" + desc.name + "\"");
      // From here on messages carry the name next to the index, as in controllers[0]
      // "tab".pages[1].
      base += " \"" + desc.name + "\"";
      Number(o, "selected", base, desc.selected);
      auto pages = o.find("pages");
      if (pages == o.end() || !pages->is_array()) return Error(Path(base, "pages"), "must be an array");
      for (size_t p = 0; p < pages->size(); ++p) {
        const json& po = (*pages)[p];
        std::string pbase = base + ".pages[" + std::to_string(p) + "]";
        ControllerPage page;
        // A plain string is short for a page with a name and no child states; an object may add
        // "states", keyed by child name.
        if (po.is_string()) {
          page.name = po.get<std::string>();
        } else if (po.is_object()) {
          if (!String(po, "name", pbase, page.name)) return Error(Path(pbase, "name"), "missing");
          if (auto st = po.find("states"); st != po.end()) {
            if (!st->is_object()) return Error(Path(pbase, "states"), "must be an object");
            for (const auto& [childName, so] : st->items()) {
              std::string sbase = pbase + ".states." + childName;
              const UIChildDesc* child = FindChild(item, childName);
              if (!child) return Error(sbase, "no child named \"" + childName + "\"");
              if (!so.is_object()) return Error(sbase, "must be an object");
              ControllerChildState s;
              s.child = childName;
              Bool(so, "visible", sbase, s.visible);
              std::optional<float> x, y, w, h;
              Number(so, "x", sbase, x);
              Number(so, "y", sbase, y);
              Number(so, "width", sbase, w);
              Number(so, "height", sbase, h);
              // A state may give just one axis; the other comes from the child's own description.
              // For a child at (10, 20), a state with only x = 50 stores (50, 20). With neither
              // axis given, position stays unset. Size works the same way, with 0 as the last
              // resort when the child states no size.
              if (x || y) s.position = Vector2{x.value_or(child->x), y.value_or(child->y)};
              if (w || h)
                s.size = Vector2{w.value_or(child->width.value_or(0)), h.value_or(child->height.value_or(0))};
              Number(so, "alpha", sbase, s.alpha);
              Number(so, "rotation", sbase, s.rotation);
              Bool(so, "touchable", sbase, s.touchable);
              Bool(so, "grayed", sbase, s.grayed);
              page.states.push_back(std::move(s));
            }
          }
        } else {
          return Error(pbase, "must be a page name or an object");
        }
        desc.pages.push_back(std::move(page));
      }
      // With three pages, 0 to 2 are valid. A controller without pages has nothing to select, so
      // there only a negative index is refused.
      if (desc.selected < 0 || (desc.selected >= static_cast<int>(desc.pages.size()) && !desc.pages.empty()))
        return Error(Path(base, "selected"), "no such page");
      item.controllers.push_back(std::move(desc));
    }
  }

  // Like Controllers(), it runs after the children are read, because tracks name their targets.
  // "tracks" may be absent, but a track that is present must have a "keys" array, which may be
  // empty.
  void Transitions(const json& arr, UIPackageItem& item) {
    if (!arr.is_array()) return Error("transitions", "must be an array");
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string base = "transitions[" + std::to_string(i) + "]";
      const json& o = arr[i];
      if (!o.is_object()) return Error(base, "must be an object");
      TransitionData t;
      if (!String(o, "name", base, t.name) || t.name.empty()) return Error(Path(base, "name"), "missing");
      base += " \"" + t.name + "\"";
      Bool(o, "autoPlay", base, t.autoPlay);
      Number(o, "autoPlayTimes", base, t.autoPlayTimes);
      Number(o, "autoPlayDelay", base, t.autoPlayDelay);
      auto tracks = o.find("tracks");
      if (tracks != o.end() && !tracks->is_array()) return Error(Path(base, "tracks"), "must be an array");
      if (tracks != o.end()) {
        for (size_t k = 0; k < tracks->size(); ++k) {
          const json& to = (*tracks)[k];
          std::string tbase = base + ".tracks[" + std::to_string(k) + "]";
          if (!to.is_object()) return Error(tbase, "must be an object");
          TransitionTrack track;
          String(to, "target", tbase, track.target);
          // An empty or absent target skips the lookup and is passed on as an empty name.
          if (!track.target.empty() && !FindChild(item, track.target))
            return Error(Path(tbase, "target"), "no child named \"" + track.target + "\"");
          auto keys = to.find("keys");
          if (keys == to.end() || !keys->is_array()) return Error(Path(tbase, "keys"), "must be an array");
          for (size_t n = 0; n < keys->size(); ++n) {
            const json& ko = (*keys)[n];
            std::string kbase = tbase + ".keys[" + std::to_string(n) + "]";
            if (!ko.is_object()) return Error(kbase, "must be an object");
            TransitionKey key;
            Number(ko, "time", kbase, key.time);
            // Only the sign of the time is checked. Keys are stored in file order and are not
            // sorted here.
            if (key.time < 0) return Error(Path(kbase, "time"), "must not be negative");
            Number(ko, "x", kbase, key.x);
            Number(ko, "y", kbase, key.y);
            Number(ko, "width", kbase, key.width);
            Number(ko, "height", kbase, key.height);
            Number(ko, "scaleX", kbase, key.scaleX);
            Number(ko, "scaleY", kbase, key.scaleY);
            Number(ko, "rotation", kbase, key.rotation);
            Number(ko, "alpha", kbase, key.alpha);
            Bool(ko, "visible", kbase, key.visible);
            ColorField(ko, "color", kbase, key.color);
            std::string ease;
            if (String(ko, "ease", kbase, ease)) {
              bool found = false;
              // Finds the ease by comparing the text with the name of each value from 0 to
              // kEaseCount - 1, so a new ease is accepted here as soon as EaseName() and
              // kEaseCount cover it.
              for (int e = 0; e < kEaseCount; ++e)
                if (ease == EaseName(static_cast<Ease>(e))) key.ease = static_cast<Ease>(e), found = true;
              if (!found) return Error(Path(kbase, "ease"), "unknown ease \"" + ease + "\"");
            }
            track.keys.push_back(key);
          }
          t.tracks.push_back(std::move(track));
        }
      }
      item.transitions.push_back(std::move(t));
    }
  }

  // Both ends of a relation are checked against the children, so this too must run after they are
  // read. The owner is required; the target may be left empty.
  void Relations(const json& arr, UIPackageItem& item) {
    if (!arr.is_array()) return Error("relations", "must be an array");
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string base = "relations[" + std::to_string(i) + "]";
      const json& o = arr[i];
      if (!o.is_object()) return Error(base, "must be an object");
      UIRelationDesc r;
      if (!String(o, "owner", base, r.owner) || !FindChild(item, r.owner))
        return Error(Path(base, "owner"), "no child named \"" + r.owner + "\"");
      String(o, "target", base, r.target);
      if (!r.target.empty() && !FindChild(item, r.target))
        return Error(Path(base, "target"), "no child named \"" + r.target + "\"");
      // Compares names, so it also catches an unnamed child as owner combined with an empty
      // target.
      if (r.target == r.owner) return Error(Path(base, "target"), "a child cannot follow itself");
      std::optional<std::vector<std::string>> types;
      Strings(o, "types", base, types);
      if (!types || types->empty()) return Error(Path(base, "types"), "must list relation types");
      for (const auto& name : *types) {
        auto type = ParseRelationType(name);
        if (!type) return Error(Path(base, "types"), "unknown relation \"" + name + "\"");
        r.types.push_back(*type);
      }
      item.relations.push_back(std::move(r));
    }
  }

  // Builds the item in dependency order: own fields, then children, then the parts that refer to
  // children, and last the children's links to controllers. Returns null if an error was logged on
  // the way, so callers never see a half-valid item.
  std::shared_ptr<UIPackageItem> Item(const json& o) {
    auto item = std::make_shared<UIPackageItem>();
    item->package = package_;
    item->name = item_;
    std::string kind;
    if (!String(o, "kind", "", kind)) {
      Error("kind", "missing");
      return nullptr;
    }
    auto k = ParseObjectKind(kind);
    if (!k) {
      Error("kind", "unknown kind \"" + kind + "\"");
      return nullptr;
    }
    item->kind = *k;
    Number(o, "width", "", item->width);
    Number(o, "height", "", item->height);
    Number(o, "pivotX", "", item->pivotX);
    Number(o, "pivotY", "", item->pivotY);
    if (auto ext = o.find("extends"); ext != o.end()) {
      if (!ext->is_object())
        Error("extends", "must be an object");
      else
        Props(*ext, "extends", item->props);
    }
    // Found keys are reported even if their value is empty: an item of another kind with
    // "children": [] is refused too.
    bool component = IsComponentKind(item->kind);
    for (const char* key : {"children", "controllers", "transitions", "relations"})
      if (!component && o.contains(key)) Error(key, std::string("a ") + kind + " item has no " + key);
    // Stops before the nested parts, as the item is already lost and errors from below would only
    // add noise.
    if (!ok_) return nullptr;
    if (auto ch = o.find("children"); ch != o.end()) {
      if (!ch->is_array()) {
        Error("children", "must be an array");
        return nullptr;
      }
      // Ends after the first child with an error, though that child may have logged several
      // problems of its own.
      for (size_t i = 0; i < ch->size() && ok_; ++i) {
        UIChildDesc c;
        Child((*ch)[i], "children[" + std::to_string(i) + "]", c);
        item->children.push_back(std::move(c));
      }
    }
    if (auto it = o.find("controllers"); ok_ && it != o.end()) Controllers(*it, *item);
    if (auto it = o.find("transitions"); ok_ && it != o.end()) Transitions(*it, *item);
    if (auto it = o.find("relations"); ok_ && it != o.end()) Relations(*it, *item);
    // Buttons bound to a controller page must name one of this item's controllers.
    for (size_t i = 0; ok_ && i < item->children.size(); ++i) {
      const auto& c = item->children[i];
      if (!c.props.controller) continue;
      std::string base = "children[" + std::to_string(i) + "].controller";
      const UIPackageItem::ControllerDesc* ctrl = nullptr;
      for (const auto& d : item->controllers)
        if (d.name == *c.props.controller) ctrl = &d;
      if (!ctrl) {
        Error(base, "no controller named \"" + *c.props.controller + "\"");
        break;
      }
      bool hasPage = false;
      // Reading page without a test is valid because Props() logs an error when only one of
      // controller and page is set, and this loop runs only while ok_ is true.
      for (const auto& p : ctrl->pages) hasPage |= p.name == *c.props.page;
      if (!hasPage) Error(base, "controller \"" + ctrl->name + "\" has no page \"" + *c.props.page + "\"");
    }
    return ok_ ? item : nullptr;
  }

 private:
  std::string package_, item_;
  // Goes from true to false and never back, which is what lets the later steps in Item() use it as
  // a stop signal.
  bool ok_ = true;
};

// "ui/Common" gives "Common". Only '/' separates folders, and an extension would be kept, so the
// path is expected without one.
std::string FileStem(std::string_view resPath) {
  size_t slash = resPath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? resPath : resPath.substr(slash + 1));
}

}  // namespace

// Returns null when the text as a whole is unusable: bad JSON, no object at the top, no name or no
// item array. Faulty items are merely left out, so a non-null result can hold fewer items than the
// text, or none. The registry is not touched; source appears in messages and is kept in the
// package.
std::unique_ptr<UIPackage> UIPackage::Parse(std::string_view text, std::string_view source) {
  try {
    // The last argument turns off parse exceptions, so malformed text comes back as a discarded
    // value and gets its own message. The catch blocks below deal with whatever else throws, for
    // instance running out of memory.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
      Log::Errorf("UIPackage {}: not valid JSON (malformed or truncated)", source);
      return nullptr;
    }
    if (!root.is_object()) {
      Log::Errorf("UIPackage {}: the file must hold one object", source);
      return nullptr;
    }
    auto name = root.find("name");
    if (name == root.end() || !name->is_string() || name->get<std::string>().empty()) {
      Log::Errorf("UIPackage {}: \"name\" is missing or not a string", source);
      return nullptr;
    }
    auto items = root.find("items");
    if (items == root.end() || !items->is_array()) {
      Log::Errorf("UIPackage {}: \"items\" is missing or not an array", source);
      return nullptr;
    }
    auto package = std::make_unique<UIPackage>();
    package->name_ = name->get<std::string>();
    package->source_ = std::string(source);
    std::set<std::string> seen;
    for (size_t i = 0; i < items->size(); ++i) {
      const json& o = (*items)[i];
      auto itemName = o.is_object() ? o.find("name") : o.end();
      if (!o.is_object() || itemName == o.end() || !itemName->is_string() ||
          itemName->get<std::string>().empty()) {
        Log::Errorf("UIPackage \"{}\": items[{}]: needs an object with a \"name\" string; skipped",
                    package->name_, i);
        continue;
      }
      std::string n = itemName->get<std::string>();
      // The name is claimed before the item is read. If the first of two items called "A" turns
      // out faulty, the second is still skipped as a duplicate and the package ends up without an
      // "A".
      if (!seen.insert(n).second) {
        Log::Errorf("UIPackage \"{}\": item \"{}\": name: duplicate item; the later one is skipped",
                    package->name_, n);
        continue;
      }
      Reader reader(package->name_, n);
      if (auto item = reader.Item(o))
        package->items_.push_back(std::move(item));
      else
        Log::Errorf("UIPackage \"{}\": item \"{}\" skipped", package->name_, n);
    }
    return package;
  } catch (const std::exception& e) {
    Log::Errorf("UIPackage {}: cannot be read: {}", source, e.what());
  } catch (...) {
    Log::Errorf("UIPackage {}: cannot be read", source);
  }
  return nullptr;
}

// Loads resPath plus ".json" once. The registry is searched by the last path part alone, so
// "ui/Common" and "mods/Common" mean the same package, and the second call returns the first one
// without reading a file.
UIPackage* UIPackage::AddPackage(std::string_view resPath) {
  std::string stem = FileStem(resPath);
  if (UIPackage* loaded = GetByName(stem)) return loaded;
  std::string file = std::string(resPath) + ".json";
  auto text = Resources::LoadText(file);
  if (!text) {
    Log::Errorf("UIPackage: cannot read \"{}\"", file);
    return nullptr;
  }
  auto package = Parse(*text, file);
  if (!package) return nullptr;
  // The name in the file must equal the stem because the package is stored under its own name but
  // looked up above by stem. If they differed, repeated calls would miss the loaded package and
  // load it again.
  if (package->name() != stem) {
    Log::Errorf("UIPackage {}: name \"{}\" does not match the file name \"{}\"; not loaded", file,
                package->name(), stem);
    return nullptr;
  }
  // Taken before the move, which leaves the unique_ptr empty. The registry becomes the owner, and
  // the returned pointer is valid until the package is removed or replaced.
  auto* raw = package.get();
  Registry()[raw->name()] = std::move(package);
  return raw;
}

// Unlike AddPackage(), this does not look for a loaded package first. One with the same name is
// replaced and destroyed, so pointers to it obtained earlier must no longer be used. If the text
// cannot be parsed, the old package stays.
UIPackage* UIPackage::AddPackageFromText(std::string_view text, std::string_view source) {
  auto package = Parse(text, source);
  if (!package) return nullptr;
  auto* raw = package.get();
  Registry()[raw->name()] = std::move(package);
  return raw;
}

UIPackage* UIPackage::GetByName(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

// Destroys the package, so raw pointers to it become invalid. Items that callers still hold
// through shared_ptr stay alive, but their URLs no longer resolve. Returns false if no such
// package is loaded.
bool UIPackage::RemovePackage(std::string_view name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return false;
  Registry().erase(it);
  return true;
}

void UIPackage::RemoveAllPackages() { Registry().clear(); }

// Returns copies in sorted order, as the registry is an ordered map, so packages may be added or
// removed while walking the result.
std::vector<std::string> UIPackage::LoadedPackageNames() {
  std::vector<std::string> names;
  for (auto& [name, p] : Registry()) names.push_back(name);
  return names;
}

// Gives an empty string both when the package is not loaded and when it has no such item; nothing
// is logged.
std::string UIPackage::GetItemURL(std::string_view package, std::string_view item) {
  UIPackage* p = GetByName(package);
  return p ? p->ItemURL(item) : std::string();
}

bool UIPackage::ParseURL(std::string_view url, std::string& package, std::string& item) {
  constexpr std::string_view kScheme = "ui://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  url.remove_prefix(kScheme.size());
  size_t slash = url.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size()) return false;
  package = std::string(url.substr(0, slash));
  item = std::string(url.substr(slash + 1));
  return true;
}

// A quiet lookup: a malformed URL, an unloaded package and an unknown item all give null without a
// log line. The Create functions log these cases instead.
std::shared_ptr<const UIPackageItem> UIPackage::GetItemByURL(std::string_view url) {
  std::string p, i;
  if (!ParseURL(url, p, i)) return nullptr;
  UIPackage* package = GetByName(p);
  return package ? package->GetItem(i) : nullptr;
}

std::shared_ptr<UIObject> UIPackage::CreateObject(std::string_view package, std::string_view item) {
  UIPackage* p = GetByName(package);
  if (!p) {
    Log::Errorf("UIPackage: cannot create \"{}\": package \"{}\" is not loaded", item, package);
    return nullptr;
  }
  return p->CreateObject(item);
}

// Takes the URL apart and goes through the static CreateObject(), so an unloaded package and an
// unknown item are logged further down, each with its own message.
std::shared_ptr<UIObject> UIPackage::CreateObjectFromURL(std::string_view url) {
  std::string p, i;
  if (!ParseURL(url, p, i)) {
    Log::Errorf("UIPackage: \"{}\" is not a ui://Package/Item URL", url);
    return nullptr;
  }
  return CreateObject(p, i);
}

// A linear search in file order. Parse() keeps item names unique, so the first match is the only
// one. The result shares ownership with the package.
std::shared_ptr<const UIPackageItem> UIPackage::GetItem(std::string_view item) const {
  for (const auto& i : items_)
    if (i->name == item) return i;
  return nullptr;
}

std::string UIPackage::ItemURL(std::string_view item) const {
  auto i = GetItem(item);
  return i ? i->url() : std::string();
}

// Both static creation functions end up here. The factory builds the object and its nested items
// and can itself return null, so callers must check the result even when the item exists.
std::shared_ptr<UIObject> UIPackage::CreateObject(std::string_view item) const {
  auto i = GetItem(item);
  if (!i) {
    Log::Errorf("UIPackage \"{}\": no item \"{}\"", name_, item);
    return nullptr;
  }
  return UIObjectFactory::CreateFromItem(i);
}

}  // namespace engine::ui
