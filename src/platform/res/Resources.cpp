/*
 * Loads content by path and keeps the results in one process-wide Store, with a map per kind of
 * asset. A cached load looks in its map first, then finds the file below the content root, parses
 * it and stores the result under the path as asked. Prefabs, animation clips, controllers,
 * materials and text assets also keep failures as null, while failed textures and audio clips are
 * tried again and LoadText keeps nothing. Set the root before the first load: changing it leaves
 * the maps as they are, and only Clear empties them.
 */
#include "platform/res/Resources.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/res/Files.h"
#include "platform/res/JsonValues.h"
#include "platform/res/Prefab.h"
#include "platform/res/WavInfo.h"

namespace engine {
namespace {

struct Store {
  std::filesystem::path root;
  // std::less<> lets these maps be searched with a string_view without building a std::string for
  // each lookup.
  std::map<std::string, Resources::TemplateFactory, std::less<>> templates;
  std::map<std::string, AudioClipRef, std::less<>> clips;
  std::map<std::string, Texture2DRef, std::less<>> textures;
  // Null entries remember files that failed, so a broken prefab is reported once, not per copy.
  std::map<std::string, std::shared_ptr<const PrefabTemplate>, std::less<>> prefabs;
  // As for prefabs, failures are remembered (as null) so each is logged once.
  std::map<std::string, ClipPtr, std::less<>> animClips;
  std::map<std::string, AnimatorControllerRef, std::less<>> controllers;
  std::map<std::string, MaterialRef, std::less<>> materials;
  std::map<std::string, TextAssetRef, std::less<>> texts;
};

// Built on first use, so static initializers in other source files can register templates whatever
// order they run in.
Store& TheStore() {
  static Store store;
  return store;
}

// `<content>/res/<name>` when that is a file, else `<content>/<name>`; nullopt when neither exists
// (or the name would leave the content folder, which ResolveBelow logs).
std::optional<std::filesystem::path> FindContentFile(const std::string& name) {
  const auto& root = TheStore().root;
  auto inRes = files::ResolveBelow(root, "res/" + name);
  if (!inRes) return std::nullopt;  // refused (logged); the same name is no better at the root
  if (files::IsFile(*inRes)) return inRes;
  // The bare name is joined without a check of its own here, so callers pass it through
  // ResolveBelow first, as ReadContentFile and LoadTextAsset do.
  if (auto file = root / std::filesystem::path(name); files::IsFile(file)) return file;
  return std::nullopt;
}

// The file as text, or nullopt with a log line naming what was looked for.
std::optional<std::string> ReadContentFile(const std::string& name, std::string_view kind,
                                           std::filesystem::path* found = nullptr) {
  if (!files::ResolveBelow(TheStore().root, name)) return std::nullopt;  // refused, and logged
  auto file = FindContentFile(name);
  if (!file) {
    Log::Errorf("{} {}: no such file below {}", kind, name, TheStore().root.string());
    return std::nullopt;
  }
  auto bytes = files::ReadAll(*file);
  if (!bytes) {
    Log::Errorf("{} {}: cannot be read", kind, file->string());
    return std::nullopt;
  }
  if (found) *found = *file;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& name, std::string_view kind,
                                           std::filesystem::path& found) {
  auto text = ReadContentFile(name, kind, &found);
  if (!text) return std::nullopt;
  // With exceptions turned off, a syntax error comes back as a discarded value. Arrays and bare
  // values are refused too, so callers can rely on getting an object. found is already set by now
  // and names the file in their messages.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Errorf("{} {}: not a JSON object; not loaded", kind, found.string());
    return std::nullopt;
  }
  return doc;
}

// "units/tank/idle" gives "idle", and a path without a slash comes back whole.
std::string Leaf(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Keeps the trailing slash so that a name can be appended directly: "units/tank/idle" gives
// "units/tank/". Without a slash the result is empty, which appends just as well.
std::string Folder(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) { TheStore().root = std::move(root); }
const std::filesystem::path& Resources::ContentRoot() { return TheStore().root; }

// Registering a path again replaces its factory. Instantiate asks here first, so a template also
// hides a prefab file of the same path.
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
  // The factory's result is final: if it returns null, the prefab file is not tried.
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
  // A hit may be a remembered null, so a prefab file added after a failed load is not seen until
  // Clear.
  if (auto it = store.prefabs.find(path); it != store.prefabs.end()) return it->second;
  std::shared_ptr<const PrefabTemplate> prefab;
  if (auto file = files::ResolveBelow(store.root, "res/" + std::string(path) + ".prefab.json")) {
    if (auto bytes = files::ReadAll(*file)) {
      // The parser gets a view of the bytes, not a copy, and they stay alive until Parse returns.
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
  // The key is the path as asked, before any extension is added, so "icon" and "icon.png" are
  // decoded and kept as two entries.
  if (auto it = store.textures.find(path); it != store.textures.end()) return it->second;
  std::string name(path);
  // Any extension counts, even one that is only part of the name: "icons/v1.2" has the extension
  // ".2", so no ".png" is added.
  if (std::filesystem::path(name).extension().empty()) name += ".png";
  // Beside the prefabs first (content/res), then anywhere below the content root.
  auto file = files::ResolveBelow(store.root, "res/" + name);
  // Tried only when the first path was accepted but is not a file; a name refused under res/ ends
  // the load.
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
  // Uses filename, not stem, because the path carries no extension: "step.01" stays whole, where
  // stem would cut it to "step".
  std::string name = std::filesystem::path(std::string(path)).filename().string();
  // Only the name, path and length go into the clip; the sample bytes read above are dropped on
  // return.
  auto clip = std::make_shared<const AudioClip>(name, std::string(path), info->lengthSeconds);
  store.clips.emplace(std::string(path), clip);
  return clip;
}

// Takes the full file name with its extension, looks only directly below the root, and reads the
// file afresh on each call.
std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = files::ResolveBelow(TheStore().root, path);
  if (!file) return std::nullopt;
  auto bytes = files::ReadAll(*file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

ClipPtr Resources::LoadAnimationClip(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.animClips.find(path); it != store.animClips.end()) return it->second;
  ClipPtr clip;
  std::filesystem::path file;
  if (auto doc = ReadJsonFile(std::string(path) + ".anim.json", "animation clip", file)) {
    std::string error;
    if (auto parsed = AnimationClip::FromJson(*doc, error)) {
      // A clip that does not name itself takes the last part of its path, so "units/tank/idle" is
      // called "idle".
      if (parsed->name.empty()) parsed->name = Leaf(path);
      clip = std::make_shared<const AnimationClip>(std::move(*parsed));
    } else {
      Log::Errorf("animation clip {}: {}; not loaded", file.string(), error);
    }
  }
  store.animClips.emplace(std::string(path), clip);
  return clip;
}

AnimatorControllerRef Resources::LoadAnimatorController(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.controllers.find(path); it != store.controllers.end()) return it->second;
  AnimatorControllerRef controller;
  std::filesystem::path file;
  if (auto doc = ReadJsonFile(std::string(path) + ".controller.json", "animator controller", file)) {
    const std::string folder = Folder(path);
    const std::string source = file.string();
    // A clip that is missing should not cost the whole state machine: its state holds the pose.
    auto lookup = [&](std::string_view clipName) -> ClipPtr {
      // A bare name means a clip beside the controller: for "units/tank/main", "idle" becomes
      // "units/tank/idle". A name with a slash counts from the content root, as in "shared/idle".
      std::string clipPath = clipName.find('/') == std::string_view::npos ? folder + std::string(clipName)
                                                                          : std::string(clipName);
      if (ClipPtr clip = LoadAnimationClip(clipPath)) return clip;
      Log::Errorf("animator controller {}: clip {} not loaded; its state holds the pose", source, clipPath);
      auto empty = std::make_shared<AnimationClip>();
      empty->name = Leaf(clipPath);
      return empty;
    };
    std::string error;
    if (auto parsed = AnimatorController::FromJson(*doc, lookup, error))
      controller = std::make_shared<const AnimatorController>(std::move(*parsed));
    else
      Log::Errorf("animator controller {}: {}; not loaded", source, error);
  }
  store.controllers.emplace(std::string(path), controller);
  return controller;
}

MaterialRef Resources::LoadMaterial(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.materials.find(path); it != store.materials.end()) return it->second;
  MaterialRef material;
  std::filesystem::path file;
  if (auto doc = ReadJsonFile(std::string(path) + ".mat.json", "material", file)) {
    auto m = std::make_shared<Material>();
    m->name = std::string(path);
    // A bad entry keeps its default; the rest of the material still counts.
    for (auto& [key, value] : doc->items()) {
      // Keys that start with an underscore are skipped without a log line, so a file can carry
      // notes.
      if (!key.empty() && key[0] == '_') continue;
      const std::string error = ApplyMaterialKey(*m, key, value);
      // The comparison is by text, so this wording must match what ApplyMaterialKey returns. An
      // empty string means the value was applied.
      if (error == "unknown key")
        Log::Errorf("material {}: unknown key {} ignored", file.string(), key);
      else if (!error.empty())
        Log::Errorf("material {}: {}: {}; default kept", file.string(), key, error);
    }
    // Reached even when every entry was bad; the result is null only if the file could not be read
    // as a JSON object.
    material = std::move(m);
  }
  store.materials.emplace(std::string(path), material);
  return material;
}

TextAssetRef Resources::LoadTextAsset(std::string_view path) {
  Store& store = TheStore();
  if (auto it = store.texts.find(path); it != store.texts.end()) return it->second;
  TextAssetRef asset;
  const std::string base(path);
  // The name is checked once before the loop, so a refused one is not tried with each extension in
  // turn.
  const bool allowed = !base.empty() && files::ResolveBelow(store.root, base).has_value();
  if (base.empty()) Log::Error("text asset: no path given");
  // The first match wins, and FindContentFile looks in res/ and then the root for each extension,
  // so a .json at the root beats a .txt in res/. The empty extension comes last, for paths that
  // bring their own, such as "data/levels.csv".
  for (const char* ext : {".json", ".txt", ".bytes", ""}) {
    if (!allowed) break;
    auto file = FindContentFile(base + ext);
    if (!file) continue;
    auto bytes = files::ReadAll(*file);
    if (!bytes) {
      Log::Errorf("text asset {}: cannot be read", file->string());
      // A file that exists but cannot be read ends the search; a later extension does not stand in
      // for it.
      break;
    }
    auto a = std::make_shared<TextAsset>();
    a->name = Leaf(path);
    a->text.assign(bytes->begin(), bytes->end());
    asset = std::move(a);
    break;
  }
  if (!asset && allowed)
    Log::Errorf("text asset {}: none of {}.json, .txt, .bytes or the bare name below {}", base, base,
                store.root.string());
  store.texts.emplace(base, asset);
  return asset;
}

// Remembered failures go too, so those files are tried again. Templates registered in code are
// also dropped and must be registered anew, while the content root stays.
void Resources::Clear() {
  TheStore().templates.clear();
  TheStore().clips.clear();
  TheStore().textures.clear();
  TheStore().prefabs.clear();
  TheStore().animClips.clear();
  TheStore().controllers.clear();
  TheStore().materials.clear();
  TheStore().texts.clear();
}

}  // namespace engine
