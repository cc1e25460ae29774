#pragma once
// The resource store: content by resource path (no extension) below the content directory. Scene
// object templates are found by path in a registry that the prefab loader and tests fill; audio clips
// are WAV files (`<content>/<path>.wav`); texts are read as they are. Animation clips, animator
// controllers, materials and text assets are looked for in `<content>/res/` first, then below the
// content root, loaded once and shared; a missing or broken file gives null and one log line.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/res/Material.h"
#include "platform/res/TextAsset.h"
#include "platform/res/Texture2D.h"

namespace engine {

class GameObject;
class Transform;
class PrefabTemplate;
struct AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class Resources {
 public:
  // Builds a fresh copy of a template under `parent` (null: at the scene root) and returns it.
  using TemplateFactory = std::function<GameObject*(Transform* parent)>;

  static void SetContentRoot(std::filesystem::path root);
  static const std::filesystem::path& ContentRoot();

  static void RegisterTemplate(std::string path, TemplateFactory factory);
  static void UnregisterTemplate(std::string_view path);
  static bool HasTemplate(std::string_view path);
  // A new copy of the template at `path`, or null when there is none (callers log their own text).
  // A registered template wins; otherwise `<content>/res/<path>.prefab.json` is parsed on first use
  // and kept, and every call builds a fresh copy of it (its faults are logged).
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  // The parsed prefab file of `path`, cached; null when the file is missing or unreadable.
  static std::shared_ptr<const PrefabTemplate> LoadPrefab(std::string_view path);

  // The PNG at `<content>/res/<path>`, else `<content>/<path>` (".png" appended when the path names
  // no extension), decoded once and shared; null when missing (logged when it cannot be decoded).
  static Texture2DRef LoadTexture(std::string_view path);

  // The clip at `<content>/<path>.wav`, loaded once and shared; null when the file is missing or is
  // not a PCM WAV file (logged).
  static AudioClipRef LoadAudioClip(std::string_view path);
  // The file `<content>/<path>` (the path names its extension) as text; nullopt when missing.
  static std::optional<std::string> LoadText(std::string_view path);

  // `<path>.anim.json` (clip JSON in src/platform/anim/README.md). A clip without a "name" takes
  // the file's name ("Anim/Robot/Walk" -> "Walk").
  static ClipPtr LoadAnimationClip(std::string_view path);
  // `<path>.controller.json`. A state's "clip" is a clip resource: a bare name is taken from the
  // controller's folder ("Walk" in "Anim/Robot/Robot" -> "Anim/Robot/Walk"), a name with a "/" is
  // a full resource path. A clip that cannot be loaded is logged and the state holds the pose.
  static AnimatorControllerRef LoadAnimatorController(std::string_view path);
  // `<path>.mat.json`: {"color": "#RRGGBB[AA]" or [r, g, b(, a)], "texture": "<png resource>"}.
  static MaterialRef LoadMaterial(std::string_view path);
  // The first of `<path>.json`, `<path>.txt`, `<path>.bytes`, `<path>` that exists.
  static TextAssetRef LoadTextAsset(std::string_view path);

  // Forgets cached clips, textures, prefabs and registered templates (tests, content reloads).
  static void Clear();
};

}  // namespace engine
