#pragma once
// The resource store: content by resource path (no extension) below the content directory. Scene
// object templates are found by path in a registry that the prefab loader and tests fill; audio clips
// are WAV files (`<content>/<path>.wav`); texts are read as they are.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/res/Texture2D.h"

namespace engine {

class GameObject;
class Transform;
class PrefabTemplate;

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

  // Forgets cached clips, textures, prefabs and registered templates (tests, content reloads).
  static void Clear();
};

}  // namespace engine
