#include "platform/res/Resources.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/res/Files.h"
#include "platform/res/WavInfo.h"

namespace engine {
namespace {

struct Store {
  std::filesystem::path root;
  std::map<std::string, Resources::TemplateFactory, std::less<>> templates;
  std::map<std::string, AudioClipRef, std::less<>> clips;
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
  auto it = templates.find(path);
  if (it == templates.end()) return nullptr;
  return it->second(parent);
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
}

}  // namespace engine
