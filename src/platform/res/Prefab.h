#pragma once
// A parsed prefab file (`<content>/res/<path>.prefab.json`, format in content/res/README.md): a tree
// of object descriptions that builds fresh scene objects on every Instantiate. Faults in the file are
// logged with the file, the object path and the field, and skipped; a broken file yields no template.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"

namespace engine {

class GameObject;
class Transform;

struct PrefabNode {
  struct ComponentSpec {
    std::string type;
    const nlohmann::json* fields;  // an object inside the template's document, or null; checked
                                   // against the type's declared fields when built
  };
  struct MeshSpec {
    PrimitiveShape shape = PrimitiveShape::Box;
    PrimitiveParams params;
    Material material;
    std::string materialPath;  // a material resource (Resources::LoadMaterial) instead of `material`
  };

  std::string path;  // "Root/Child" inside its file, for log lines
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<Vector3> position, rotation, scale;  // rotation as Euler degrees
  std::optional<MeshSpec> mesh;
  std::vector<ComponentSpec> components;
  std::string prefab;  // a nested prefab's resource path; the fields above then override its root
  std::vector<PrefabNode> children;
};

class PrefabTemplate {
 public:
  // Finds a nested prefab by resource path (null when there is none).
  using Lookup = std::function<std::shared_ptr<const PrefabTemplate>(std::string_view path)>;

  // `source` names the file in log lines. Null (logged) when the text is not a JSON object.
  static std::shared_ptr<const PrefabTemplate> Parse(std::string_view text, std::string source,
                                                     std::string resourcePath = {});

  // Builds a nested reference in code, before `lookup` is asked; null when it has no such template.
  using CodeTemplate = std::function<GameObject*(std::string_view path, Transform* parent)>;

  // A new copy under `parent` (null: scene root). The tree is built inactive, fields are set, then
  // the root takes its own active flag, so Awake/OnEnable run once the whole tree exists.
  GameObject* Instantiate(Transform* parent, const Lookup& lookup, const CodeTemplate& code = {}) const;

  // Maps layer names to numbers (default, and after SetLayerNames(nullptr): the physics layer
  // table); the function returns -1 for an unknown name.
  static void SetLayerNames(std::function<int(std::string_view)> resolver);
  static int LayerFromName(std::string_view name);

  const std::string& source() const { return source_; }
  const std::string& resourcePath() const { return resourcePath_; }
  const PrefabNode& root() const { return root_; }

 private:
  std::string source_;
  std::string resourcePath_;
  std::shared_ptr<const nlohmann::json> doc_;
  PrefabNode root_;
};

// Registers PrimitiveMesh and MeshRenderer by name (done on first use of prefabs as well).
void RegisterResComponents();

}  // namespace engine
