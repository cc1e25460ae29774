/*
 * Follows resource names outward from the design tables and loads what they lead to, collecting
 * faults as text instead of stopping at the first. Checker::Run prepares the engine, loads the
 * tables and sends paths through Reference, which runs the check for their kind. Those checks feed
 * new paths back in, so a layout leads to its prefabs and a prefab to its textures. Errors that
 * the loaders log are caught with LogCapture and become problems. Levels load only after the
 * references are checked, because that step skips reported layouts and drops errors that mention
 * reported paths.
 */
#include "game/app/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "game/app/GameComponents.h"
#include "game/core/Utils.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/level/LevelSceneConfig.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Prefab.h"
#include "platform/res/Resources.h"
#include "platform/ui/draw/UISprites.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Selects the check that Reference runs. It is also half of the key in seen_, so one path used as
// both a prefab and a texture is checked once as each.
enum class Kind { Prefab, Material, Texture, Sound, Layout };

// Resources the game's code names by fixed path.
constexpr const char* kGamePrefabs[] = {"LevelRoot",
                                        "Effect/Explode/Explode",
                                        "Effect/ITO/baozha",
                                        "Effect/ITO/pengzhuang",
                                        "Effect/ITO/hurtsmoke",
                                        "Input/GestureRecognizer"};
// Stands in the file column for faults whose path comes from the code and not from a content file.
constexpr const char* kGameFile = "roadbrawl";
constexpr const char* kTablesFile = "ResEx/data.bytes";

// Holds the state of one check. Run moves the result out at its end, so an instance is good for a
// single run.
class Checker {
 public:
  explicit Checker(const ContentCheckOptions& options) : options_(options) {}

  // The order matters: the fixed prefabs come first so that a bad LevelRoot is known before any
  // level load, and CheckTables fills layoutFiles_ and reportedPaths_, which LoadLevels reads.
  // Without tables only the setup faults and the missing table file are reported, but the holder
  // is still destroyed.
  ContentCheckResult Run() {
    Setup();
    if (LoadTables()) {
      for (const char* path : kGamePrefabs) Reference(Kind::Prefab, kGameFile, path, "used by the game");
      CheckTables();
      LoadLevels();
      CheckIcons();
    }
    if (engine::GameObject* holder = holder_.Get()) engine::DestroyImmediate(holder);
    return std::move(result_);
  }

 private:
  void Setup() {
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(options_.contentDir);
    {
      // The inner block limits this capture to the layer file, so that errors logged by later
      // steps are not listed against layers.json.
      engine::LogCapture cap;
      const fs::path layers = options_.contentDir / "project" / "layers.json";
      if (!fs::exists(layers))
        Problem("project/layers.json", "layers", "missing; layer names in prefabs cannot resolve");
      else if (!engine::PhysicsLayers::Instance().LoadFile(layers.string()))
        Problem("project/layers.json", "layers", "cannot be read");
      for (const std::string& line : cap.Errors()) Problem("project/layers.json", "layers", line);
    }
    // Has to come before the first Instantiate, since prefabs name component types that must be
    // registered by then.
    RegisterAllComponents();
    // Resources are built below an inactive holder, so no game behaviour wakes up while they are
    // looked at; the level loads below build the real thing.
    engine::GameObject* holder = engine::GameObject::Create("_contentCheck");
    holder->SetActive(false);
    // Kept as a handle and fetched with Get at the end of Run, where a null result skips the
    // destroy.
    holder_ = holder;
  }

  // Returns false only when the file cannot be opened. Errors logged by loadAll become problems
  // but still give true, so the later checks go over whatever rows are there.
  bool LoadTables() {
    const fs::path file = options_.contentDir / kTablesFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Problem(kTablesFile, "tables", "missing; nothing else can be checked");
      return false;
    }
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::LogCapture cap;
    GameDataManager::Instance().Clear();
    GameDataManager::Instance().loadAll(bytes);
    for (const std::string& line : cap.Errors()) Problem(kTablesFile, "tables", line);
    return true;
  }

  // Names a table cell for the report: table "CarBean", id 3 and field "icon" give "CarBean 3
  // icon".
  static std::string Where(std::string_view table, int id, std::string_view field) {
    return fmt::format("{} {} {}", table, id, field);
  }

  // Sends each resource path of the tables through Reference. Optional fields need no test here
  // because Reference ignores empty paths.
  void CheckTables() {
    const GameDataManager& data = GameDataManager::Instance();
    for (const CarBean& car : data.CarContainer.getList()) {
      Reference(Kind::Prefab, kTablesFile, car.prefabPath(), Where("CarBean", car.id(), "prefabPath"));
      Reference(Kind::Prefab, kTablesFile, car.robotPrefabPath(),
                Where("CarBean", car.id(), "robotPrefabPath"));
      Reference(Kind::Prefab, kTablesFile, car.accelerateEffect(),
                Where("CarBean", car.id(), "accelerateEffect"));
      Reference(Kind::Prefab, kTablesFile, car.robotAccelerateEffect(),
                Where("CarBean", car.id(), "robotAccelerateEffect"));
      Reference(Kind::Prefab, kTablesFile, car.tireTrace(), Where("CarBean", car.id(), "tireTrace"));
    }
    for (const WeaponBean& w : data.WeaponContainer.getList()) {
      Reference(Kind::Prefab, kTablesFile, w.inCarPrefabPath(),
                Where("WeaponBean", w.id(), "inCarPrefabPath"));
      Reference(Kind::Prefab, kTablesFile, w.inRobotPrefabPath(),
                Where("WeaponBean", w.id(), "inRobotPrefabPath"));
      Reference(Kind::Prefab, kTablesFile, w.attackEftPrefabPath(),
                Where("WeaponBean", w.id(), "attackEftPrefabPath"));
      Reference(Kind::Prefab, kTablesFile, w.hitEftPrefabPath(),
                Where("WeaponBean", w.id(), "hitEftPrefabPath"));
    }
    for (const BulletBean& b : data.BulletContainer.getList()) {
      Reference(Kind::Prefab, kTablesFile, b.prefabPath(), Where("BulletBean", b.id(), "prefabPath"));
      Reference(Kind::Prefab, kTablesFile, b.hitEftPrefabPath(),
                Where("BulletBean", b.id(), "hitEftPrefabPath"));
    }
    for (const ThemeBean& t : data.ThemeContainer.getList()) {
      Reference(Kind::Material, kTablesFile, t.skybox(), Where("ThemeBean", t.id(), "skybox"));
      Reference(Kind::Prefab, kTablesFile, t.defaultTireEffect(),
                Where("ThemeBean", t.id(), "defaultTireEffect"));
    }
    for (const LevelBean& l : data.LevelContainer.getList()) {
      // A level cannot do without its layout, and Reference would pass over the empty path in
      // silence, so it is reported here. That also puts "" in reportedPaths_, which makes
      // LoadLevel skip the row.
      if (l.configPath().empty())
        Problem(kTablesFile, "", Where("LevelBean", l.id(), "configPath") + ": empty");
      Reference(Kind::Layout, kTablesFile, l.configPath(), Where("LevelBean", l.id(), "configPath"));
      Reference(Kind::Texture, kTablesFile, l.curveMapPath(), Where("LevelBean", l.id(), "curveMapPath"));
    }
    for (const SoundBean& s : data.SoundContainer.getList())
      Reference(Kind::Sound, kTablesFile, s.clipPath(), Where("SoundBean", s.id(), "clipPath"));
  }

  // Every level on a fresh level root, with the theme that lists it (the first theme otherwise).
  void LoadLevels() {
    const GameDataManager& data = GameDataManager::Instance();
    const auto& themes = data.ThemeContainer.getList();
    if (themes.empty()) {
      Problem(kTablesFile, "tables", "ThemeBean has no rows; no level can be loaded");
      return;
    }
    if (!rootOk_) return;  // reported with the reference
    for (const LevelBean& level : data.LevelContainer.getList()) {
      const ThemeBean* theme = nullptr;
      // The !theme test keeps the first match: a level listed by the second and the fourth theme
      // is loaded with the second.
      for (const ThemeBean& t : themes)
        for (int id : t.levels())
          if (id == level.id() && !theme) theme = &t;
      LoadLevel(level, theme ? *theme : themes.front());
    }
  }

  void LoadLevel(const LevelBean& level, const ThemeBean& theme) {
    // A layout already listed as broken or missing would only repeat its fault.
    if (reportedPaths_.count(level.configPath())) return;
    // Load errors are listed against the layout file that CheckLayout found, or against the table
    // file if none was recorded.
    const std::string file =
        layoutFiles_.count(level.configPath()) ? layoutFiles_[level.configPath()] : kTablesFile;
    engine::LogCapture cap;
    engine::GameObject* root = engine::Resources::Instantiate("LevelRoot");
    if (!root) {
      Problem(kGameFile, "LevelRoot", "cannot be instantiated for the level loads");
      rootOk_ = false;
      return;
    }
    // LevelRoot may instantiate well and still lack this component, for example if the prefab was
    // edited, so it is tested apart from the root itself.
    LevelRuntime* runtime = root->GetComponentInChildren<LevelRuntime>(true);
    if (!runtime) {
      Problem("res/LevelRoot.prefab.json", "LevelRoot", "has no LevelRuntime component");
      engine::DestroyImmediate(root);
      return;
    }
    runtime->Load(level, theme, false);
    engine::DestroyImmediate(root);
    // Counts loads that were carried out, including those that logged errors. Levels skipped above
    // are not in the number.
    ++result_.levelsLoaded;
    // Read after the root is destroyed, so errors logged during the teardown are also charged to
    // this level.
    for (const std::string& line : cap.Errors()) {
      if (MentionsReported(line)) continue;
      Problem(file, level.configPath(), fmt::format("level {}: {}", level.id(), line));
    }
  }

  // Every icon needs its art: each image item of the UI packages names a texture that resolves (an
  // atlas sprite or a PNG), every texture an image child names resolves, and every icon the tables
  // name (an image item of "Main" by the same name) exists. A shipped build shows no placeholder.
  void CheckIcons() {
    // Points into the documents held by packages. The pointers are taken only after that vector is
    // complete, and it must not change afterwards.
    std::map<std::string, const nlohmann::json*> mainItems;
    std::vector<nlohmann::json> packages;
    // With the error code, a UI folder that cannot be opened gives an empty listing instead of an
    // exception. Then mainItems stays empty and each icon named by the tables is reported.
    std::error_code ec;
    const fs::path dir = options_.contentDir / "UI";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    packages.reserve(files.size());
    for (const fs::path& f : files) {
      std::ifstream in(f);
      // The false argument turns off parse exceptions: broken JSON comes back as a discarded
      // value, which the test below reports as not a UI package.
      nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
      const std::string rel = "UI/" + f.filename().string();
      if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        Problem(rel, rel, "not a UI package");
        continue;
      }
      packages.push_back(std::move(doc));
    }
    engine::ui::UISprites::Instance().Clear();
    // Returns whether the object names a texture at all, not whether that texture resolves. An
    // unresolved one is reported here and still gives true, so the caller does not add a second
    // "no art" fault for the same item.
    auto texture = [&](const std::string& file, const std::string& where, const nlohmann::json& o) {
      auto t = o.find("texture");
      if (t == o.end() || !t->is_string() || t->get<std::string>().empty()) return false;
      const std::string path = t->get<std::string>();
      ++result_.resourcesChecked;
      if (!engine::ui::UISprites::Instance().Exists(path))
        Missing(file, path, fmt::format("{}: no icon art (sprite or texture) at {}", where, path));
      return true;
    };
    for (const nlohmann::json& doc : packages) {
      const std::string package = doc.value("name", std::string());
      const std::string file = "UI/" + package + ".json";
      for (const nlohmann::json& item : doc["items"]) {
        if (!item.is_object()) continue;
        const std::string name = item.value("name", std::string());
        if (package == "Main") mainItems[name] = &item;
        if (item.value("kind", std::string()) == "image") {
          // An image item carries its texture inside the "extends" object, while an image child,
          // handled below, carries it directly.
          const auto ext = item.find("extends");
          const bool textured =
              ext != item.end() && ext->is_object() && texture(file, "image item " + name, *ext);
          if (!textured)
            Missing(file, "ui://" + package + "/" + name,
                    "image item " + name + ": no art (a tinted placeholder)");
        }
        // The result of texture is ignored for children: one that names no texture is not
        // reported, only one whose texture does not resolve.
        if (auto children = item.find("children"); children != item.end() && children->is_array())
          for (const nlohmann::json& child : *children)
            if (child.is_object() && child.value("kind", std::string()) == "image")
              texture(file, "item " + name + " child " + child.value("name", std::string()), child);
      }
    }
    const GameDataManager& data = GameDataManager::Instance();
    // Checks each distinct name once and cites the first row that uses it. Later rows with the
    // same missing icon add no line.
    auto icon = [&](const std::string& name, const std::string& where) {
      if (name.empty() || !iconsSeen_.insert(name).second) return;
      ++result_.resourcesChecked;
      if (!mainItems.count(name))
        Missing(kTablesFile, "ui://Main/" + name,
                fmt::format("{}: no image item {} in package Main", where, name));
    };
    for (const CarBean& r : data.CarContainer.getList()) icon(r.icon(), Where("CarBean", r.id(), "icon"));
    for (const WeaponBean& r : data.WeaponContainer.getList()) {
      icon(r.icon(), Where("WeaponBean", r.id(), "icon"));
      icon(r.qualityIcon(), Where("WeaponBean", r.id(), "qualityIcon"));
    }
    for (const ThemeBean& r : data.ThemeContainer.getList())
      icon(r.icon(), Where("ThemeBean", r.id(), "icon"));
    for (const itemBean& r : data.itemContainer.getList()) {
      icon(r.icon(), Where("itemBean", r.id(), "icon"));
      icon(r.bgIcon(), Where("itemBean", r.id(), "bgIcon"));
      icon(r.packIcon(), Where("itemBean", r.id(), "packIcon"));
      icon(r.packBgIcon(), Where("itemBean", r.id(), "packBgIcon"));
    }
    for (const dayFreeBean& r : data.dayFreeContainer.getList()) {
      icon(r.Icon(), Where("dayFreeBean", r.id(), "Icon"));
      icon(r.bgIcon(), Where("dayFreeBean", r.id(), "bgIcon"));
    }
    for (const limitTimeRewardBean& r : data.limitTimeRewardContainer.getList()) {
      icon(r.icon(), Where("limitTimeRewardBean", r.id(), "icon"));
      icon(r.bgIcon(), Where("limitTimeRewardBean", r.id(), "bgIcon"));
    }
    // The rank table holds no icon name; it is built from the number, so bigRank 2 needs an item
    // "ranking_icon2". Rows that share a bigRank lead to one check.
    for (const rankBean& r : data.rankContainer.getList())
      icon("ranking_icon" + std::to_string(r.bigRank()), Where("rankBean", r.id(), "bigRank"));
  }

  // Faults already listed against their resource come back as load errors; list them once.
  bool MentionsReported(const std::string& line) const {
    // Empty entries must be skipped: an empty string is found in any line, so one empty path would
    // hide all load errors. Problem does store "" for empty table and layout fields.
    for (const std::string& path : reportedPaths_)
      if (!path.empty() && line.find(path) != std::string::npos) return true;
    return false;
  }

  // Single entry point for resource checks. An empty path means nothing is named and is no fault
  // here, so callers that require a path must report that themselves.
  void Reference(Kind kind, const std::string& file, const std::string& path, const std::string& where) {
    if (path.empty()) return;
    // The pair is recorded before the check runs, so a faulty resource named by ten rows is loaded
    // and listed once, under the first row that named it.
    if (!seen_.insert({kind, path}).second) return;
    ++result_.resourcesChecked;
    switch (kind) {
      case Kind::Prefab:
        CheckPrefab(file, path, where);
        break;
      case Kind::Material:
        CheckMaterial(file, path, where);
        break;
      case Kind::Texture:
        CheckTexture(file, path, where);
        break;
      case Kind::Sound:
        CheckSound(file, path, where);
        break;
      case Kind::Layout:
        CheckLayout(file, path, where);
        break;
    }
  }

  // `<content>/res/<rel>` or `<content>/<rel>`, relative to the content directory, or empty.
  std::string FindFile(const std::string& rel) const {
    // The res folder is tried first and wins when both places hold the file.
    for (const fs::path& candidate : {fs::path("res") / rel, fs::path(rel)}) {
      std::error_code ec;
      // The error code makes a path that cannot be examined count as not found instead of
      // throwing. The generic form keeps forward slashes in reports on every platform.
      if (fs::is_regular_file(options_.contentDir / candidate, ec)) return candidate.generic_string();
    }
    return {};
  }

  void CheckPrefab(const std::string& file, const std::string& path, const std::string& where) {
    const std::string prefabFile = "res/" + path + ".prefab.json";
    // A template already known to Resources is enough; the file is required only when there is
    // none.
    if (!engine::Resources::HasTemplate(path) && FindFile(path + ".prefab.json").empty()) {
      Missing(file, path, fmt::format("{}: no prefab {}", where, prefabFile));
      if (path == "LevelRoot") rootOk_ = false;
      return;
    }
    engine::LogCapture cap;
    engine::GameObject* go = engine::Resources::Instantiate(path, holder_->transform());
    if (!go) {
      Problem(file, path, where + ": cannot be instantiated");
      // Stops LoadLevels, which would otherwise fail on each level for the same reason.
      if (path == "LevelRoot") rootOk_ = false;
    }
    // Taken before the texture references below, so this list holds only what instantiating the
    // prefab logged.
    std::vector<std::string> errors = cap.Errors();
    for (const std::string& line : errors) Problem(prefabFile, path, line);
    // Comes after the errors are listed, so a prefab that fails to build still reports why.
    if (!go) return;
    // The prefab loader takes texture paths as they are; the renderer would find them missing only
    // when drawing.
    for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true))
      Reference(Kind::Texture, prefabFile, r->material.texture,
                "object " + r->gameObject()->name() + " texture");
    // Must stay after the loop, which reads texture paths and object names from the live
    // renderers.
    engine::DestroyImmediate(go);
  }

  void CheckMaterial(const std::string& file, const std::string& path, const std::string& where) {
    const std::string rel = path + ".mat.json";
    // Errors and the texture reference below are listed against this file, while a missing
    // material is listed against the file that names it.
    const std::string found = FindFile(rel);
    if (found.empty()) {
      Missing(file, path, fmt::format("{}: no material res/{}", where, rel));
      return;
    }
    engine::LogCapture cap;
    engine::MaterialRef material = engine::Resources::LoadMaterial(path);
    if (!material) Problem(file, path, where + ": material cannot be loaded");
    for (const std::string& line : cap.Errors()) Problem(found, path, line);
    if (material && !material->texture.empty()) Reference(Kind::Texture, found, material->texture, "texture");
  }

  void CheckTexture(const std::string& file, const std::string& path, const std::string& where) {
    const bool hasExtension = fs::path(path).has_extension();
    // Only the file lookup adds the default extension: "Road/asphalt" is looked up as
    // "Road/asphalt.png" and "Road/asphalt.jpg" as it stands. LoadTexture gets the path unchanged.
    const std::string rel = hasExtension ? path : path + ".png";
    if (FindFile(rel).empty()) {
      Missing(file, path, fmt::format("{}: no texture res/{}", where, rel));
      return;
    }
    engine::LogCapture cap;
    if (!engine::Resources::LoadTexture(path)) Problem(file, path, where + ": texture cannot be decoded");
    for (const std::string& line : cap.Errors()) Problem(FindFile(rel), path, line);
  }

  void CheckSound(const std::string& file, const std::string& path, const std::string& where) {
    const std::string rel = path + ".wav";
    std::error_code ec;
    // Sounds are looked up directly below the content directory and not below res, which is why
    // FindFile is not used.
    if (!fs::is_regular_file(options_.contentDir / rel, ec)) {
      Missing(file, path, fmt::format("{}: no sound {}", where, rel));
      return;
    }
    engine::LogCapture cap;
    if (!engine::Resources::LoadAudioClip(path)) Problem(file, path, where + ": not a PCM WAV file");
    for (const std::string& line : cap.Errors()) Problem(rel, path, line);
  }

  // Checks a level layout in depth: that it is found, parses, has blocks and keeps its props in
  // order, then references each prefab it names. A Problem filed with the layout's own path also
  // keeps LoadLevel from loading its levels.
  void CheckLayout(const std::string& file, const std::string& path, const std::string& where) {
    std::string found;
    // The first extension that matches wins. The empty one comes last and admits a path that
    // already includes its extension.
    for (const char* ext : {".json", ".txt", ".bytes", ""})
      if (found.empty()) found = FindFile(path + ext);
    if (found.empty()) {
      Missing(file, path, fmt::format("{}: no level layout res/{}.json (.txt, .bytes)", where, path));
      return;
    }
    layoutFiles_[path] = found;
    engine::LogCapture cap;
    engine::TextAssetRef text = engine::Resources::LoadTextAsset(path);
    if (!text) {
      Problem(found, path, where + ": cannot be read");
      return;
    }
    LevelSceneConfig config;
    const bool parsed = config.FromJson(Utils::DecryptString(text->text));
    std::vector<std::string> errors = cap.Errors();
    if (!parsed) {
      // A failed parse is reported as one fault with the first logged error as its detail. After a
      // successful parse, each logged line becomes a fault of its own.
      std::string detail = errors.empty() ? std::string("not a level layout") : errors.front();
      Problem(found, path, "bad layout: " + detail);
      return;
    }
    for (const std::string& line : errors) Problem(found, path, line);
    if (config.mapBlocks.empty()) Problem(found, path, "bad layout: no blocks");
    // Compares neighbours and stops at the first descent; equal z values pass. With z 10, 20, 15,
    // 5 only prop 2 is reported, at 15 after 20. Lists of zero or one prop skip the loop.
    for (size_t i = 1; i < config.mapProps.size(); ++i) {
      if (config.mapProps[i].pos.z < config.mapProps[i - 1].pos.z) {
        Problem(
            found, path,
            fmt::format("bad layout: prop {} ({}) at z {} comes after z {}; props must be in ascending z", i,
                        config.mapProps[i].path, config.mapProps[i].pos.z, config.mapProps[i - 1].pos.z));
        break;
      }
    }
    for (size_t i = 0; i < config.mapBlocks.size(); ++i) {
      // Filed under an empty path instead of the layout's, so this fault alone does not stop the
      // level from being loaded.
      if (config.mapBlocks[i].path.empty()) Problem(found, "", fmt::format("block {}: empty path", i));
      Reference(Kind::Prefab, found, config.mapBlocks[i].path, fmt::format("block {}", i));
    }
    for (size_t i = 0; i < config.mapProps.size(); ++i) {
      if (config.mapProps[i].path.empty()) Problem(found, "", fmt::format("prop {}: empty path", i));
      Reference(Kind::Prefab, found, config.mapProps[i].path, fmt::format("prop {}", i));
    }
  }

  // Files a fault that always counts, whatever allowMissing says. The path is copied into
  // reportedPaths_ before it is moved into the entry; the other order would store a moved-from
  // string.
  void Problem(std::string file, std::string path, std::string what) {
    reportedPaths_.insert(path);
    result_.problems.push_back({std::move(file), std::move(path), std::move(what)});
  }

  // For absent resources only. The path is marked as reported even when it ends up pending, so
  // level load errors that mention it are dropped instead of counting as problems.
  void Missing(std::string file, std::string path, std::string what) {
    reportedPaths_.insert(path);
    for (const std::string& prefix : options_.allowMissing) {
      // Calling rfind with position 0 tests for a leading match: "Effect/" allows "Effect/Smoke"
      // but not "Car/Effect/Smoke". An empty prefix is ignored because it would allow everything.
      if (!prefix.empty() && path.rfind(prefix, 0) == 0) {
        result_.pending.push_back({std::move(file), std::move(path), std::move(what)});
        return;
      }
    }
    result_.problems.push_back({std::move(file), std::move(path), std::move(what)});
  }

  // A reference, so the caller's options must outlive the Checker.
  const ContentCheckOptions& options_;
  ContentCheckResult result_;
  engine::Handle<engine::GameObject> holder_;
  std::set<std::pair<Kind, std::string>> seen_;
  // The first set is filled by Problem and Missing and read by the level loads; the second belongs
  // to CheckIcons and keeps icon names apart from resource paths.
  std::set<std::string> reportedPaths_, iconsSeen_;
  std::map<std::string, std::string> layoutFiles_;  // layout path -> its file
  bool rootOk_ = true;
};

}  // namespace

std::string ContentProblem::Line() const { return fmt::format("{}: {}: {}", file, path, what); }

// Works on process-wide state: the content root, the loaded tables and the component registry stay
// as the check left them.
ContentCheckResult CheckContent(const ContentCheckOptions& options) { return Checker(options).Run(); }

int RunContentCheck(const ContentCheckOptions& options, std::FILE* out) {
  // The check reports faults itself, one line each; the loaders' own log lines would repeat them.
  engine::Log::SetConsole(false);
  // Both devices are replaced before the check because the level loads run real game code.
  engine::AudioMixer::UseSilentDevice();
  engine::Haptics::UseNoDevice();
  ContentCheckResult result = CheckContent(options);
  engine::Log::SetConsole(true);
  for (const ContentProblem& p : result.problems) std::fprintf(out, "%s\n", p.Line().c_str());
  for (const ContentProblem& p : result.pending) std::fprintf(out, "pending: %s\n", p.Line().c_str());
  std::fprintf(out, "checked %d resources, loaded %d levels\n", result.resourcesChecked, result.levelsLoaded);
  if (!result.pending.empty())
    std::fprintf(out, "%zu pending (missing, allowed by --allow-missing)\n", result.pending.size());
  std::fprintf(out, "%zu problems\n", result.problems.size());
  std::fflush(out);
  // Pending entries do not affect the exit code: 12 pending and no problems still give 0.
  return result.problems.empty() ? 0 : 1;
}

}  // namespace game
