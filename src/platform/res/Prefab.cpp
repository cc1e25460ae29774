#include "platform/res/Prefab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/JsonValues.h"
#include "platform/res/Resources.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Beyond these a file is hostile or broken; cutting keeps the stack and the scene bounded.
constexpr int kMaxDepth = 64;
// Counts the templates open along one nesting chain, the outermost included: with 16 on the stack,
// a 17th is refused.
constexpr int kMaxNesting = 16;
// Per file and with the root counted: Parser starts its count at 1, so at most 19999 descendants
// are kept.
constexpr int kMaxObjects = 20000;
constexpr int kMaxBuiltObjects = 200000;  // one copy, nested prefabs included

// The physics layer table is the one list of layer names; a different resolver can be installed.
int DefaultLayer(std::string_view name) { return PhysicsLayers::Instance().NameToLayer(name); }

// Returns a reference so that SetLayerNames can replace the resolver in place. As a local static
// it is built on first use, whatever the order of static initialisation.
std::function<int(std::string_view)>& LayerResolver() {
  static std::function<int(std::string_view)> resolver = DefaultLayer;
  return resolver;
}

using json_values::Number;
using json_values::ToColor;
using json_values::ToVector3;

class Parser {
 public:
  explicit Parser(const std::string& source) : source_(source) {}

  void Node(const json& j, PrefabNode& out, const std::string& parentPath, int depth) {
    // Worked out before the loop because a json object hands out its keys in sorted order:
    // "children" comes before "name", and children need this path for their own log lines. An
    // unnamed object takes the last part of its prefab path, so "props/crate" is labelled "crate".
    // The label goes into the path only; out.name stays unset, so building does not rename a
    // nested root by it.
    std::string label = j.is_object() && j.contains("name") && j["name"].is_string()
                            ? j["name"].get<std::string>()
                            : (j.is_object() && j.contains("prefab") && j["prefab"].is_string()
                                   ? std::string(Leaf(j["prefab"].get_ref<const std::string&>()))
                                   : std::string("GameObject"));
    out.path = parentPath.empty() ? label : parentPath + "/" + label;
    if (!j.is_object()) {
      Error(out.path, "", "an object must be a JSON object");
      return;
    }
    for (auto& [key, value] : j.items()) {
      if (!key.empty() && key[0] == '_') continue;  // comments
      if (key == "name") {
        if (value.is_string())
          out.name = value.get<std::string>();
        else
          Error(out.path, key, "expected a string");
      } else if (key == "active") {
        if (value.is_boolean())
          out.active = value.get<bool>();
        else
          Error(out.path, key, "expected true or false");
      } else if (key == "tag") {
        if (value.is_string())
          out.tag = value.get<std::string>();
        else
          Error(out.path, key, "expected a string");
      } else if (key == "layer") {
        Layer(value, out);
      } else if (key == "position" || key == "rotation" || key == "scale") {
        auto v = ToVector3(value);
        if (!v)
          Error(out.path, key, "expected [x, y, z] or {\"x\":..,\"y\":..,\"z\":..}");
        else if (key == "position")
          out.position = v;
        else if (key == "rotation")
          out.rotation = v;
        else
          out.scale = v;
      } else if (key == "prefab") {
        if (value.is_string())
          out.prefab = value.get<std::string>();
        else
          Error(out.path, key, "expected a resource path");
      } else if (key == "mesh") {
        Mesh(value, out);
      } else if (key == "components") {
        Components(value, out);
      } else if (key == "children") {
        if (!value.is_array()) {
          Error(out.path, key, "expected an array of objects");
        } else if (depth >= kMaxDepth) {
          // The root has depth 0, so objects down to depth 64 are kept and the children of those
          // are dropped.
          Error(out.path, key, "objects nested too deeply; children dropped");
        } else {
          for (const auto& child : value) {
            if (count_ >= kMaxObjects) {
              Error(out.path, key, "too many objects; the rest dropped");
              break;
            }
            ++count_;
            // The new element's reference stays valid during the call, because the recursion only
            // grows vectors further down and never out.children itself.
            Node(child, out.children.emplace_back(), out.path, depth + 1);
          }
        }
      } else {
        Error(out.path, key, "unknown key ignored");
      }
    }
  }

 private:
  static std::string_view Leaf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
  }

  void Error(const std::string& path, std::string_view field, std::string_view what) {
    if (field.empty())
      Log::Errorf("prefab {}: object {}: {}", source_, path, what);
    else
      Log::Errorf("prefab {}: object {}: field {}: {}", source_, path, field, what);
  }

  // Names are resolved while parsing, so the node holds a number and a later SetLayerNames does
  // not change templates already parsed. The resolver's -1 for an unknown name fails the range
  // test and leaves the layer unset.
  void Layer(const json& value, PrefabNode& out) {
    if (value.is_number_integer()) {
      auto n = value.get<long long>();
      if (n >= 0 && n <= 31)
        out.layer = static_cast<int>(n);
      else
        Error(out.path, "layer", "layer number out of 0..31");
    } else if (value.is_string()) {
      int n = PrefabTemplate::LayerFromName(value.get_ref<const std::string&>());
      if (n >= 0 && n <= 31)
        out.layer = n;
      else
        Error(out.path, "layer", "unknown layer name " + value.get<std::string>());
    } else {
      Error(out.path, "layer", "expected a layer name or number");
    }
  }

  void Mesh(const json& value, PrefabNode& out) {
    if (!value.is_object()) return Error(out.path, "mesh", "expected an object");
    PrefabNode::MeshSpec mesh;
    auto shape = value.find("shape");
    if (shape == value.end() || !shape->is_string() ||
        !TryParsePrimitiveShape(shape->get_ref<const std::string&>(), mesh.shape))
      return Error(out.path, "mesh.shape",
                   "expected box, cylinder, sphere, capsule, wedge or plane; mesh skipped");
    for (auto& [key, v] : value.items()) {
      const std::string field = "mesh." + key;
      if (key == "shape" || (!key.empty() && key[0] == '_')) continue;
      if (key == "size") {
        if (auto s = ToVector3(v))
          mesh.params.size = *s;
        else
          Error(out.path, field, "expected [x, y, z]");
      } else if (key == "radius" || key == "height" || key == "bevel") {
        auto n = Number(v);
        if (!n || *n < 0)
          Error(out.path, field, "expected a number >= 0");
        else
          (key == "radius"   ? mesh.params.radius
           : key == "height" ? mesh.params.height
                             : mesh.params.bevel) = *n;
      } else if (key == "taper") {
        // A factor that is not a number reads as 0, which the range refuses.
        const bool pair = v.is_array() && v.size() == 2;
        const float x = pair ? Number(v[0]).value_or(0.0f) : 0.0f;
        const float z = pair ? Number(v[1]).value_or(0.0f) : 0.0f;
        if (x <= 0 || x > 1 || z <= 0 || z > 1)
          Error(out.path, field, "expected [x, z], each in (0, 1]");
        else
          mesh.params.taper = {x, z};
      } else if (key == "segments") {
        if (v.is_number_integer() && v.get<long long>() >= 3 && v.get<long long>() <= 128)
          mesh.params.segments = v.get<int>();
        else
          Error(out.path, field, "expected an integer in 3..128");
      } else if (key == "material") {
        if (v.is_string())
          mesh.materialPath = v.get<std::string>();
        else
          Material(v, out.path, mesh.material);
      } else {
        Error(out.path, field, "unknown key ignored");
      }
    }
    out.mesh = mesh;
  }

  void Material(const json& v, const std::string& path, engine::Material& m) {
    if (!v.is_object()) return Error(path, "mesh.material", "expected an object or a material resource path");
    for (auto& [key, value] : v.items()) {
      if (!key.empty() && key[0] == '_') continue;
      const std::string error = ApplyMaterialKey(m, key, value);
      if (error == "unknown key")
        Error(path, "mesh.material." + key, "unknown key ignored");
      else if (!error.empty())
        Error(path, "mesh.material." + key, error);
    }
  }

  void Components(const json& value, PrefabNode& out) {
    if (!value.is_array()) return Error(out.path, "components", "expected an array");
    for (const auto& c : value) {
      // find is used on objects only. For anything else the end iterator is a filler, and the test
      // below stops at is_object before looking at it.
      auto type = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || type == c.end() || !type->is_string()) {
        Error(out.path, "components", "a component needs a \"type\" name; skipped");
        continue;
      }
      // fields stays null when the component has no "fields" object; the builder then adds the
      // component and leaves its values alone. Otherwise it points into the document, so the json
      // must not be moved or changed afterwards.
      PrefabNode::ComponentSpec spec{type->get<std::string>(), nullptr};
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (fields->is_object())
          spec.fields = &*fields;
        else
          Error(out.path, "components." + spec.type + ".fields", "expected an object");
      }
      out.components.push_back(std::move(spec));
    }
  }

  const std::string& source_;
  int count_ = 1;
};

// One copy being made; nested prefabs push their paths so a cycle is seen and cut.
class Builder {
 public:
  // Both functions are held by reference and must outlive the builder. Instantiate makes one
  // builder per copy, so the object count and the path stack start fresh each time.
  Builder(const PrefabTemplate::Lookup& lookup, const PrefabTemplate::CodeTemplate& code)
      : lookup_(lookup), code_(code) {}

  // Each template has its own pending list. A nested prefab therefore gets its fields set before
  // Nested returns, against its own root, and before the outer node renames that root or adds
  // children to it.
  GameObject* Template(const PrefabTemplate& t, Transform* parent) {
    stack_.push_back(t.resourcePath());
    std::vector<Pending> pending;
    GameObject* root = Node(t, t.root(), parent, pending);
    // References resolve inside this template's own tree, which now exists in full.
    for (auto& p : pending) ApplyField(t, root, p);
    stack_.pop_back();
    return root;
  }

 private:
  // A field assignment put off until the tree is complete. Its pointers reach into the template's
  // document and nodes and into the declared field table, so these must stay in place until
  // ApplyField has run. For a nested prefab, the shared_ptr in Nested keeps the template alive
  // that long.
  struct Pending {
    Component* component;
    const FieldInfo* field;
    const json* value;
    const PrefabNode* node;
    std::string type;
  };

  GameObject* Node(const PrefabTemplate& t, const PrefabNode& node, Transform* parent,
                   std::vector<Pending>& pending) {
    // Testing for equality logs this once per copy. From the 200000th object on, a prefab
    // reference becomes a plain object, while ordinary nodes are still built. A reference counts
    // once for itself and again through the nested root, so expanding a five-node prefab from a
    // file adds six.
    if (++built_ == kMaxBuiltObjects)
      Log::Errorf("prefab {}: object {}: more than {} objects in one copy; nested prefabs no longer expanded",
                  t.source(), node.path, kMaxBuiltObjects);
    GameObject* go = nullptr;
    if (!node.prefab.empty() && built_ < kMaxBuiltObjects) go = Nested(t, node, parent);
    // Also reached when a nested prefab was cut or not found: the node still gets an object, so
    // its own settings, components and children have a place to go.
    if (!go) go = GameObject::Create(node.name.value_or("GameObject"), parent);
    // Create has already named a plain object; this line matters for a nested root, whose name is
    // replaced only if the node gives one. The optionals below work the same way, and an unset one
    // leaves the nested prefab's value as it was.
    if (node.name) go->SetName(*node.name);
    if (node.tag) go->SetTag(*node.tag);
    if (node.layer) go->SetLayer(*node.layer);
    Transform* tr = go->transform();
    if (node.position) tr->SetLocalPosition(*node.position);
    if (node.rotation) tr->SetLocalRotation(Quaternion::Euler(*node.rotation));
    if (node.scale) tr->SetLocalScale(*node.scale);
    if (node.mesh) {
      if (auto* mesh = go->AddComponent<PrimitiveMesh>()) mesh->Build(node.mesh->shape, node.mesh->params);
      if (auto* renderer = go->AddComponent<MeshRenderer>()) {
        renderer->material = node.mesh->material;
        if (!node.mesh->materialPath.empty()) {
          if (auto shared = Resources::LoadMaterial(node.mesh->materialPath))
            renderer->SetSharedMaterial(std::move(shared));
          else
            Log::Errorf("prefab {}: object {}: field mesh.material: no material {}; default kept", t.source(),
                        node.path, node.mesh->materialPath);
        }
      }
    }
    for (const auto& spec : node.components) {
      if (!ComponentRegistry::IsRegistered(spec.type)) {
        Log::Errorf("prefab {}: object {}: unknown component type {}; skipped", t.source(), node.path,
                    spec.type);
        continue;
      }
      Component* c = ComponentRegistry::Add(*go, spec.type);
      if (!c || !spec.fields) continue;
      for (auto it = spec.fields->begin(); it != spec.fields->end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;
        const FieldInfo* field = ComponentFields::Find(spec.type, it.key());
        if (!field) {
          Log::Errorf("prefab {}: object {}: field {}.{}: unknown field; skipped", t.source(), node.path,
                      spec.type, it.key());
          continue;
        }
        // Only the field's name is looked up here. Converting the value has to wait, because it
        // may refer to a sibling or child that has not been built yet.
        pending.push_back({c, field, &it.value(), &node, spec.type});
      }
    }
    // Children share this template's list, so an object's fields are applied before those of its
    // descendants, and components in the order the file lists them.
    for (const auto& child : node.children) Node(t, child, tr, pending);
    // Set last so that the children were built under an object in its final state; the whole copy
    // is still below an inactive root, so nothing wakes yet.
    if (node.active) go->SetActive(*node.active);
    return go;
  }

  GameObject* Nested(const PrefabTemplate& t, const PrefabNode& node, Transform* parent) {
    // If A includes B and B includes A, the stack holds A and B when A comes up again, so that
    // inner A becomes a plain object. The test comes before both the code template and the lookup,
    // so neither is asked for a path already being built.
    if (std::find(stack_.begin(), stack_.end(), node.prefab) != stack_.end() ||
        static_cast<int>(stack_.size()) >= kMaxNesting) {
      Log::Errorf("prefab {}: object {}: field prefab: {} includes itself; nesting cut", t.source(),
                  node.path, node.prefab);
      return nullptr;
    }
    if (code_)
      if (GameObject* go = code_(node.prefab, parent)) return go;
    auto nested = lookup_ ? lookup_(node.prefab) : nullptr;
    if (!nested) {
      Log::Errorf("prefab {}: object {}: field prefab: no prefab {}", t.source(), node.path, node.prefab);
      return nullptr;
    }
    return Template(*nested, parent);
  }

  // Converts, checks, then sets; a failure in either of the first two is logged and leaves the
  // component's value untouched. Only Ref fills in error, so for other failures the message names
  // the expected kind instead.
  void ApplyField(const PrefabTemplate& t, GameObject* root, Pending& p) {
    std::string error;
    auto value = Convert(*p.value, p.field->kind, root, error);
    if (!value) {
      Log::Errorf("prefab {}: object {}: field {}.{}: {}; skipped", t.source(), p.node->path, p.type,
                  p.field->name,
                  error.empty() ? "expected " + std::string(FieldKindName(p.field->kind)) : error);
      return;
    }
    if (p.field->check) {
      if (std::string why = p.field->check(*value); !why.empty()) {
        Log::Errorf("prefab {}: object {}: field {}.{}: {}; skipped", t.source(), p.node->path, p.type,
                    p.field->name, why);
        return;
      }
    }
    p.field->set(*p.component, std::move(*value));
  }

  // JSON null is a valid value and gives an empty handle, while nullopt means the reference is
  // refused. "." is the template's root, and other paths are searched from that root, not from the
  // object that holds the component.
  static std::optional<Handle<GameObject>> Ref(const json& j, GameObject* root, std::string& error) {
    if (j.is_null()) return Handle<GameObject>();
    if (!j.is_string()) return std::nullopt;
    const auto& path = j.get_ref<const std::string&>();
    Transform* target = path == "." ? root->transform() : root->transform()->Find(path);
    if (!target) {
      error = "reference " + path + " does not resolve";
      return std::nullopt;
    }
    return Handle<GameObject>(target->gameObject());
  }

  // All or nothing: the first element that fails refuses the list, so [1, "a", 3] sets nothing in
  // an integer list. An empty array is accepted and gives an empty list.
  template <class V, class F>
  static std::optional<FieldValue> List(const json& j, F one) {
    if (!j.is_array()) return std::nullopt;
    std::vector<V> out;
    for (const auto& e : j) {
      auto v = one(e);
      if (!v) return std::nullopt;
      out.push_back(*v);
    }
    return FieldValue(std::move(out));
  }

  static std::optional<FieldValue> Convert(const json& j, FieldKind kind, GameObject* root,
                                           std::string& error) {
    auto boolean = [](const json& e) -> std::optional<bool> {
      if (e.is_boolean()) return e.get<bool>();
      return std::nullopt;
    };
    // 3.0 is refused because the parser stores it as a floating-point number. 2147483648 is an
    // integer but one above INT32_MAX; reading it as long long first lets the range test see it
    // before the cast to int.
    auto integer = [](const json& e) -> std::optional<int> {
      if (!e.is_number_integer()) return std::nullopt;
      auto n = e.get<long long>();
      if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
      return static_cast<int>(n);
    };
    auto string = [](const json& e) -> std::optional<std::string> {
      if (e.is_string()) return e.get<std::string>();
      return std::nullopt;
    };
    auto ref = [&](const json& e) { return Ref(e, root, error); };
    std::optional<FieldValue> out;
    // Carries an optional of any element type over to an optional FieldValue, keeping "no value"
    // as it is.
    auto wrap = [&](auto v) -> std::optional<FieldValue> {
      if (v) return FieldValue(std::move(*v));
      return std::nullopt;
    };
    // Lists reuse the converters of the single kinds, so an element is accepted in a list exactly
    // when it would be accepted alone. A kind with no case falls through to the empty result,
    // which ApplyField logs and skips.
    switch (kind) {
      case FieldKind::Bool:
        return wrap(boolean(j));
      case FieldKind::Int:
        return wrap(integer(j));
      case FieldKind::Float:
        return wrap(Number(j));
      case FieldKind::String:
        return wrap(string(j));
      case FieldKind::Vector3:
        return wrap(ToVector3(j));
      case FieldKind::Color:
        return wrap(ToColor(j));
      case FieldKind::Ref:
        return wrap(ref(j));
      case FieldKind::BoolList:
        return List<bool>(j, boolean);
      case FieldKind::IntList:
        return List<int>(j, integer);
      case FieldKind::FloatList:
        return List<float>(j, Number);
      case FieldKind::StringList:
        return List<std::string>(j, string);
      case FieldKind::Vector3List:
        return List<Vector3>(j, ToVector3);
      case FieldKind::ColorList:
        return List<Color>(j, ToColor);
      case FieldKind::RefList:
        return List<Handle<GameObject>>(j, ref);
    }
    return out;
  }

  const PrefabTemplate::Lookup& lookup_;
  const PrefabTemplate::CodeTemplate& code_;
  std::vector<std::string> stack_;
  int built_ = 0;
};

}  // namespace

// Can be called repeatedly: each step first asks whether it has been done, with "color" standing
// for the whole MeshRenderer table. It has to run before a Builder does, since unregistered types
// and undeclared fields are skipped there.
void RegisterResComponents() {
  // Declared once: a copy being built holds pointers into the table.
  if (!ComponentFields::Find("MeshRenderer", "color"))
    ComponentFields::Declare(
        "MeshRenderer",
        {Property<MeshRenderer, Color>("color",
                                       [](MeshRenderer& r, const Color& c) { r.material.color = c; }),
         Property<MeshRenderer, std::string>(
             "texture", [](MeshRenderer& r, const std::string& t) { r.material.texture = t; }),
         Property<MeshRenderer, std::string>(
             "material",
             [](MeshRenderer& r, const std::string& path) {
               r.SetSharedMaterial(Resources::LoadMaterial(path));
             },
             [](const std::string& path) {
               // Runs before the setter, so a path that does not load is logged and skipped.
               // Without it the failure would pass unnoticed, because SetSharedMaterial ignores a
               // null ref.
               return Resources::LoadMaterial(path) ? std::string() : "no material " + path;
             }),
         Property<MeshRenderer, bool>("enabled", [](MeshRenderer& r, bool v) { r.SetEnabled(v); })});
  if (!ComponentRegistry::IsRegistered("PrimitiveMesh"))
    ComponentRegistry::Register<PrimitiveMesh>("PrimitiveMesh");
  if (!ComponentRegistry::IsRegistered("MeshRenderer"))
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
}

void PrefabTemplate::SetLayerNames(std::function<int(std::string_view)> resolver) {
  // An empty function is swapped for DefaultLayer, so LayerFromName does not end up calling an
  // empty std::function, which would throw.
  LayerResolver() = resolver ? std::move(resolver) : DefaultLayer;
}

int PrefabTemplate::LayerFromName(std::string_view name) { return LayerResolver()(name); }

std::shared_ptr<const PrefabTemplate> PrefabTemplate::Parse(std::string_view text, std::string source,
                                                            std::string resourcePath) {
  try {
    // The last argument turns off parse exceptions, so bad syntax comes back as a discarded value
    // and is handled together with a document that is not an object.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      Log::Errorf("prefab {}: not a JSON object; not loaded", source);
      return nullptr;
    }
    auto t = std::make_shared<PrefabTemplate>();
    t->source_ = std::move(source);
    t->resourcePath_ = std::move(resourcePath);
    // The nodes point into the document for component fields, so it is kept, never copied.
    t->doc_ = std::make_shared<const json>(std::move(doc));
    // source_ and doc_ must be in place first: the parser refers to the one, and the nodes keep
    // pointers into the other. The root starts with no parent path and at depth 0.
    Parser(t->source_).Node(*t->doc_, t->root_, "", 0);
    return t;
  } catch (const std::exception& e) {
    Log::Errorf("prefab {}: cannot be read ({}); not loaded", source, e.what());
    return nullptr;
  }
}

GameObject* PrefabTemplate::Instantiate(Transform* parent, const Lookup& lookup,
                                        const CodeTemplate& code) const {
  RegisterResComponents();
  GameObject* root = GameObject::Create(root_.name.value_or("GameObject"), parent);
  try {
    root->SetActive(false);
    Builder builder(lookup, code);
    // The outer root object is made first (inactive) so that the rest of the copy lands beneath an
    // inactive object; the template's own root then becomes its only child and is lifted out.
    GameObject* built = builder.Template(*this, root->transform());
    // The copy's own flag is read before it is forced off. Moved while active under an active
    // parent, the copy would wake during the move; kept inactive, it wakes only at the last
    // SetActive, if its flag was true. It must leave the temporary root before that is destroyed,
    // or it would go with it.
    const bool active = built->activeSelf();
    built->SetActive(false);
    built->transform()->SetParent(parent, false);
    DestroyImmediate(root);
    built->SetActive(active);
    return built;
  } catch (const std::exception& e) {
    Log::Errorf("prefab {}: building failed ({})", source_, e.what());
    // A throw during building leaves the half-made copy below the temporary root, so destroying
    // the root removes both and the caller gets null.
    DestroyImmediate(root);
    return nullptr;
  }
}

}  // namespace engine
