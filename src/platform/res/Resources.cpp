#include "platform/res/Resources.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/res/Files.h"
#include "platform/res/Prefab.h"
#include "platform/res/WavInfo.h"

namespace engine {
namespace {

struct Store {
  std::filesystem::path root;
  std::map<std::string, Resources::TemplateFactory, std::less<>> templates;
  std::map<std::string, AudioClipRef, std::less<>> clips;
  std::map<std::string, Texture2DRef, std::less<>> textures;
  // Null entries remember files that failed, so a broken prefab is reported once, not per copy.
  std::map<std::string, std::shared_ptr<const PrefabTemplate>, std::less<>> prefabs;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) { TheStore().root = std::move(root); }
const std::filesystem::path& Resources::ContentRoot() { return TheStore().root; }

void Resources::RegisterTemplate(std::string path, TemplateFactory factory) {
  TheStore().templates[std::move(path)] = std::move(factory);
}

void Resources::UnregisterTemplate(std::string_view path) {
  auto& templates = TheStore().templates;
  if (auto it = templates.find(path); it != templates.end()) templates.erase(it);
}

bool Resources::HasTemplate(std::string_view path) {
  return TheStore().templates.find(path) != TheStore().templates.end();
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
  auto& templates = TheStore().templates;
  if (auto it = templates.find(path); it != templates.end()) return it->second(parent);
  auto prefab = LoadPrefab(path);
  if (!prefab) return nullptr;
  // Nested references follow the same order: a template registered in code first, then the file.
  return prefab->Instantiate(
      parent, [](std::string_view nested) { return LoadPrefab(nested); },
      [](std::string_view nested, Transform* under) -> GameObject* {
        auto& templates = TheStore().templates;
        auto it = templates.find(nested);
        return it == templates.end() ? nullptr : it->second(under);
      });
}

std::shared_ptr<const PrefabTemplate> Resources::LoadPrefab(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.prefabs.find(path); it != store.prefabs.end()) return it->second;
  std::shared_ptr<const PrefabTemplate> prefab;
  if (auto file = files::ResolveBelow(store.root, "res/" + std::string(path) + ".prefab.json")) {
    if (auto bytes = files::ReadAll(*file)) {
      prefab =
          PrefabTemplate::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                file->string(), std::string(path));
    }
  }
  store.prefabs.emplace(std::string(path), prefab);
  return prefab;
}

Texture2DRef Resources::LoadTexture(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.textures.find(path); it != store.textures.end()) return it->second;
  std::string name(path);
  if (std::filesystem::path(name).extension().empty()) name += ".png";
  // Beside the prefabs first (content/res), then anywhere below the content root.
  auto file = files::ResolveBelow(store.root, "res/" + name);
  if (file && !files::IsFile(*file)) file = files::ResolveBelow(store.root, name);
  if (!file) return nullptr;
  auto bytes = files::ReadAll(*file);
  if (!bytes) return nullptr;
  auto texture = Texture2D::Decode(*bytes, std::filesystem::path(std::string(path)).stem().string());
  if (!texture) {
    Log::Errorf("texture {} is not a readable image", file->string());
    return nullptr;
  }
  store.textures.emplace(std::string(path), texture);
  return texture;
}

AudioClipRef Resources::LoadAudioClip(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.clips.find(path); it != store.clips.end()) return it->second;
  auto file = files::ResolveBelow(store.root, std::string(path) + ".wav");
  if (!file) return nullptr;
  auto bytes = files::ReadAll(*file);
  if (!bytes) return nullptr;
  auto info = ParseWav(*bytes);
  if (!info) {
    Log::Errorf("audio clip {} is not a PCM WAV file", file->string());
    return nullptr;
  }
  std::string name = std::filesystem::path(std::string(path)).filename().string();
  auto clip = std::make_shared<const AudioClip>(name, std::string(path), info->lengthSeconds);
  store.clips.emplace(std::string(path), clip);
  return clip;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = files::ResolveBelow(TheStore().root, path);
  if (!file) return std::nullopt;
  auto bytes = files::ReadAll(*file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void Resources::Clear() {
  TheStore().templates.clear();
  TheStore().clips.clear();
  TheStore().textures.clear();
  TheStore().prefabs.clear();
}

}  // namespace engine
