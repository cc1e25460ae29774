#include "platform/res/Resources.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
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

// Resource paths are relative and stay inside the content directory.
bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  std::filesystem::path p{std::string(path)};
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  if (!IsSafeResourcePath(path)) return nullptr;
  auto file = store.root / (std::string(path) + ".wav");
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  auto info = ParseWav(*bytes);
  if (!info) {
    Log::Errorf("audio clip {} is not a PCM WAV file", file.string());
    return nullptr;
  }
  std::string name = std::filesystem::path(std::string(path)).filename().string();
  auto clip = std::make_shared<const AudioClip>(name, std::string(path), info->lengthSeconds);
  store.clips.emplace(std::string(path), clip);
  return clip;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  auto bytes = ReadFile(TheStore().root / std::string(path));
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void Resources::Clear() {
  TheStore().templates.clear();
  TheStore().clips.clear();
}

}  // namespace engine
