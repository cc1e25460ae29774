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

namespace engine {

class GameObject;
class Transform;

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
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

  // The clip at `<content>/<path>.wav`, loaded once and shared; null when the file is missing or is
  // not a PCM WAV file (logged).
  static AudioClipRef LoadAudioClip(std::string_view path);
  // The file `<content>/<path>` (the path names its extension) as text; nullopt when missing.
  static std::optional<std::string> LoadText(std::string_view path);

  // Forgets cached clips and registered templates (tests, content reloads).
  static void Clear();
};

}  // namespace engine
