/*
 * Turns the JSON table sources into the binary image that GameDataManager::loadAll reads.
 * CompileDirectory collects the files of a folder into a map by file name and hands it to
 * CompileSources, which runs one Compilation over it. That run checks the file names, parses each
 * table into its own set of containers, checks ids between tables and finally writes the image.
 * Content problems are gathered as messages instead of stopping at the first one, and an image is
 * produced only when there are none.
 */
#include "game/data/TableCompiler.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include "game/data/GameDataManager.h"
#include "game/data/TableJson.h"
#include "game/data/TableWriter.h"

namespace game {
namespace {

// Every tuning row the game reads; the program has no defaults for them.
constexpr int kTuningRowCount = 23;
// Ids of the AnythingBean rows whose values refer to other tables; CheckTuning picks the target
// table by these ids.
constexpr int kGarageCarsRow = 7;
constexpr int kRankNamesRow = 10;
constexpr int kThemeOrderRow = 11;
constexpr int kChestRewardsRow = 23;

template <class Bean>
std::string FileName() {
  // A source must carry exactly this name, including case: CarBean is read from "CarBean.json".
  return std::string(Bean::kRowType) + ".json";
}

// The index counts from 0 in the JSON array. The id is passed as text so that a row without a
// readable id can still be labelled, as "?".
std::string RowLabel(size_t index, const std::string& id) {
  return "row " + std::to_string(index) + " (id " + id + ")";
}

// Good for one Run, which moves the collected errors out. It keeps only a reference to the file
// map, so the map must outlive it.
class Compilation {
 public:
  explicit Compilation(const std::map<std::string, std::string>& files) : files_(files) {}

  TableCompileResult Run() {
    for (const auto& [name, text] : files_) {
      const auto& known = TableCompiler::TableFileNames();
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        Error(name + ": not a table source (no row type of that name)");
      }
    }
// Every table is parsed even after an earlier one failed, so a single run reports the bad rows of
// all files.
#define ROADBRAWL_PARSE_TABLE(Name) Parse(tables_.Name##Container);
    ROADBRAWL_TABLES(ROADBRAWL_PARSE_TABLE)
#undef ROADBRAWL_PARSE_TABLE
    // References are only checked between tables that read cleanly; otherwise one bad row would
    // cascade into many reports.
    if (errors_.empty()) CheckReferences();

    TableCompileResult result;
    result.errors = std::move(errors_);
    // Taken from result.errors because errors_ has just been moved from.
    result.ok = result.errors.empty();
    if (result.ok) result.image = WriteImage();
    return result;
  }

 private:
  void Error(std::string message) { errors_.push_back(std::move(message)); }

  // Fills one container from its source file. A file-level problem leaves the container empty,
  // while a bad row is reported and left out so that the rows after it are still checked.
  template <class Bean>
  void Parse(Container<Bean>& container) {
    const std::string file = FileName<Bean>();
    auto source = files_.find(file);
    if (source == files_.end()) {
      Error(file + ": missing table source");
      return;
    }
    nlohmann::json document;
    try {
      document = nlohmann::json::parse(source->second);
    } catch (const nlohmann::json::exception& e) {
      Error(file + ": malformed JSON: " + e.what());
      return;
    }
    if (!document.is_array()) {
      Error(file + ": expected a JSON array of rows");
      return;
    }
    std::vector<Bean> rows;
    std::map<int, size_t> firstRowOfId;
    for (size_t i = 0; i < document.size(); ++i) {
      const nlohmann::json& object = document[i];
      // Taken from the raw JSON before the row is converted, so the message can name the id even
      // when another field is what fails.
      std::string idText = "?";
      if (object.is_object() && object.contains("id") && object["id"].is_number_integer()) {
        idText = object["id"].dump();
      }
      Bean row;
      if (auto error = ReadBeanFromJson(object, row)) {
        std::string where = file + ": " + RowLabel(i, idText);
        // An empty field name marks a problem that is not tied to one field, so the field part is
        // dropped from the message.
        Error(error->field.empty() ? where + ": " + error->message
                                   : where + ": field \"" + error->field + "\": " + error->message);
        continue;
      }
      // Maps each accepted id to its index in the source, not in rows, which is shorter once a row
      // has been rejected. If rows 0 and 3 both use id 5, row 3 is reported as first used by row
      // 0.
      auto [it, inserted] = firstRowOfId.try_emplace(row.m_id, i);
      if (!inserted) {
        Error(file + ": " + RowLabel(i, idText) + ": field \"id\": duplicate id (first used by row " +
              std::to_string(it->second) + ")");
        continue;
      }
      rows.push_back(std::move(row));
    }
    // Ids are unique by now, so Assign's rule that the first row of an id wins never has to decide
    // anything here.
    container.Assign(std::move(rows));
  }

  // Calls check(rowIndex, row) for every row of a table, with a reporter bound to that row.
  template <class Bean, class Check>
  void ForRows(const Container<Bean>& container, Check check) {
    const auto& rows = container.getList();
    for (size_t i = 0; i < rows.size(); ++i) {
      // The index still matches the position in the JSON array: a rejected row would have left an
      // error, and then the reference checks do not run at all.
      RowReporter reporter{this, FileName<Bean>() + ": " + RowLabel(i, std::to_string(rows[i].m_id))};
      check(reporter, rows[i]);
    }
  }

  // Prefixes messages with the file and row it was built for and passes them to the Compilation.
  // Checks report and carry on, so one row can produce several messages.
  struct RowReporter {
    Compilation* owner;
    std::string where;
    void Error(const std::string& field, const std::string& message) const {
      owner->Error(where + ": field \"" + field + "\": " + message);
    }
    // id must name a row of target (0 allowed when optional).
    template <class Target>
    void Ref(const char* field, int id, const Container<Target>& target, bool zeroMeansNone = false) const {
      // Only for optional references: a car whose name is 0 passes without a LanguageBean lookup,
      // while a suiPianId of 0 needs an item row with id 0.
      if (zeroMeansNone && id == 0) return;
      if (target.GetBean(id) == nullptr) {
        Error(field, "no " + std::string(Target::kRowType) + " row with id " + std::to_string(id));
      }
    }
    template <class Target>
    void Refs(const char* field, const std::vector<int>& ids, const Container<Target>& target) const {
      // Zero gets no special treatment inside a list; each element must name a row. An empty list
      // passes, so lists that need content also call NotEmpty.
      for (int id : ids) Ref(field, id, target);
    }
    void NotEmpty(const char* field, size_t size) const {
      if (size == 0) Error(field, "must not be empty");
    }
  };

  // Runs only after every table was read without errors, so a missing target means the id is wrong
  // and not that its row was rejected earlier.
  void CheckReferences() {
    const GameDataManager& t = tables_;
    const bool optional = true;

    ForRows(t.CarContainer, [&](const RowReporter& r, const CarBean& row) {
      r.Ref("name", row.name(), t.LanguageContainer, optional);
      r.NotEmpty("attribute", row.attribute().size());
      r.Refs("attribute", row.attribute(), t.CarAttributeContainer);
      r.Refs("weaponIds", row.weaponIds(), t.WeaponContainer);
      r.Refs("gailiangIds", row.gailiangIds(), t.CarRemouldContainer);
      r.Ref("suiPianId", row.suiPianId(), t.itemContainer);
    });
    ForRows(t.WeaponContainer, [&](const RowReporter& r, const WeaponBean& row) {
      r.Ref("description", row.description(), t.LanguageContainer, optional);
      r.Ref("hitSound", row.hitSound(), t.SoundContainer, optional);
      r.Refs("bulletIds", row.bulletIds(), t.BulletContainer);
      // The delay and angle lists must be as long as bulletIds. Three bullets with two delays are
      // reported as "has 2 entries, bulletIds has 3".
      size_t bullets = row.bulletIds().size();
      if (row.bulletDelays().size() != bullets) {
        r.Error("bulletDelays", "has " + std::to_string(row.bulletDelays().size()) +
                                    " entries, bulletIds has " + std::to_string(bullets));
      }
      if (row.bulletAngleOffsets().size() != bullets) {
        r.Error("bulletAngleOffsets", "has " + std::to_string(row.bulletAngleOffsets().size()) +
                                          " entries, bulletIds has " + std::to_string(bullets));
      }
      r.NotEmpty("levelIds", row.levelIds().size());
      r.Refs("levelIds", row.levelIds(), t.WeaponLevelContainer);
    });
    ForRows(t.LevelContainer, [&](const RowReporter& r, const LevelBean& row) {
      r.Refs("aiCars", row.aiCars(), t.CarAIContainer);
      r.Ref("tips", row.tips(), t.LanguageContainer, optional);
      r.Refs("tryRandomCarIds", row.tryRandomCarIds(), t.CarContainer);
    });
    ForRows(t.ThemeContainer, [&](const RowReporter& r, const ThemeBean& row) {
      r.Refs("levels", row.levels(), t.LevelContainer);
    });
    ForRows(t.ThemeAllContainer, [&](const RowReporter& r, const ThemeAllBean& row) {
      // Only the order the game plays is checked; ids in the other three lists of the row are not
      // looked up.
      r.Refs("androidInland", row.androidInland(), t.ThemeContainer);
    });
    ForRows(t.CarAIContainer,
            [&](const RowReporter& r, const CarAIBean& row) { r.Ref("carId", row.carId(), t.CarContainer); });
    ForRows(t.itemContainer, [&](const RowReporter& r, const itemBean& row) {
      r.Ref("nameId", row.nameId(), t.LanguageContainer, optional);
      r.Ref("typeLangId", row.typeLangId(), t.LanguageContainer, optional);
    });
    ForRows(t.RewardItemContainer, [&](const RowReporter& r, const RewardItemBean& row) {
      r.Ref("itemId", row.itemId(), t.itemContainer);
      // The size is tested first because the next branch indexes both elements. [5, 5] passes, [5,
      // 4] is reported.
      if (row.count().size() != 2) {
        r.Error("count", "must hold two elements [low, high], has " + std::to_string(row.count().size()));
      } else if (row.count()[1] < row.count()[0]) {
        r.Error("count", "high bound below the low bound");
      }
    });
    ForRows(t.signinContainer, [&](const RowReporter& r, const signinBean& row) {
      r.Refs("rewardIds", row.rewardIds(), t.RewardItemContainer);
    });
    ForRows(t.watchAdRewardContainer, [&](const RowReporter& r, const watchAdRewardBean& row) {
      r.Refs("rewardIds", row.rewardIds(), t.RewardItemContainer);
    });
    ForRows(t.dayFreeContainer, [&](const RowReporter& r, const dayFreeBean& row) {
      r.Ref("name", row.name(), t.LanguageContainer, optional);
      r.Ref("descId", row.descId(), t.LanguageContainer, optional);
      r.Refs("rewardPoolIds", row.rewardPoolIds(), t.RewardItemContainer);
    });
    ForRows(t.limitTimeRewardContainer, [&](const RowReporter& r, const limitTimeRewardBean& row) {
      r.Ref("name", row.name(), t.LanguageContainer, optional);
      r.Ref("desc", row.desc(), t.LanguageContainer, optional);
      r.Refs("rewardIds", row.rewardIds(), t.RewardItemContainer);
    });
    ForRows(t.rankContainer, [&](const RowReporter& r, const rankBean& row) {
      r.Refs("rewardIds", row.rewardIds(), t.RewardItemContainer);
    });
    CheckTuning();
  }

  // First requires ids 1 to kTuningRowCount to exist, then checks the rows that hold ids of other
  // tables. Rows with higher ids are accepted without a message, and the remaining rows get no
  // check of their values.
  void CheckTuning() {
    const GameDataManager& t = tables_;
    const std::string file = FileName<AnythingBean>();
    for (int id = 1; id <= kTuningRowCount; ++id) {
      if (t.AnythingContainer.GetBean(id) == nullptr)
        Error(file + ": missing tuning row " + std::to_string(id));
    }
    ForRows(t.AnythingContainer, [&](const RowReporter& r, const AnythingBean& row) {
      switch (row.id()) {
        case kGarageCarsRow:
          // The first garage car is the starting car.
          r.NotEmpty("intArray", row.intArray().size());
          r.Refs("intArray", row.intArray(), t.CarContainer);
          break;
        case kRankNamesRow:
          r.Refs("intArray", row.intArray(), t.LanguageContainer);
          break;
        case kThemeOrderRow:
          // A single id, not a list: it selects the one ThemeAllBean row, and 0 is not accepted as
          // "none".
          r.Ref("intValue", row.intValue(), t.ThemeAllContainer);
          break;
        case kChestRewardsRow:
          r.Refs("intArray", row.intArray(), t.RewardItemContainer);
          break;
        default:
          break;
      }
    });
  }

  // Each table becomes an entry of its id and a writer; std::function gives the writers one common
  // type although every table has a different row type.
  std::vector<uint8_t> WriteImage() {
    std::vector<std::pair<int, std::function<void(TableWriter&)>>> blocks;
#define ROADBRAWL_WRITE_TABLE(Name)         \
  blocks.emplace_back(Name##Bean::kTableId, \
                      [this](TableWriter& out) { out.WriteBlock(tables_.Name##Container.getList()); });
    ROADBRAWL_TABLES(ROADBRAWL_WRITE_TABLE)
#undef ROADBRAWL_WRITE_TABLE
    std::sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TableWriter out;
    for (auto& [id, write] : blocks) write(out);
    return out.Take();
  }

  const std::map<std::string, std::string>& files_;
  // A separate manager, so compiling does not touch the tables held by
  // GameDataManager::Instance().
  GameDataManager tables_;
  std::vector<std::string> errors_;
};

}  // namespace

// Built on the first call from the same table list that drives parsing and writing, so a table
// added to that list is also accepted as a source name.
const std::vector<std::string>& TableCompiler::TableFileNames() {
  static const std::vector<std::string> names = {
#define ROADBRAWL_FILE_NAME(Name) FileName<Name##Bean>(),
      ROADBRAWL_TABLES(ROADBRAWL_FILE_NAME)
#undef ROADBRAWL_FILE_NAME
  };
  return names;
}

TableCompileResult TableCompiler::CompileSources(const std::map<std::string, std::string>& files) {
  return Compilation(files).Run();
}

TableCompileResult TableCompiler::CompileDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code form returns false instead of throwing, so a path that does not exist and a
  // path to a plain file give the same message.
  if (!std::filesystem::is_directory(dir, ec)) {
    TableCompileResult result;
    result.errors.push_back(dir.string() + ": not a directory");
    return result;
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> readErrors;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    // Subfolders are not searched, and the extension is compared with case: "CarBean.JSON" is
    // skipped and that table is then reported as missing.
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Binary mode hands the bytes to the JSON parser without newline translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes this test and is reported
    // later as malformed JSON when its name is a known table.
    if (!in) {
      readErrors.push_back(entry.path().filename().string() + ": cannot be read");
      continue;
    }
    files.emplace(entry.path().filename().string(), text.str());
  }
  if (ec) readErrors.push_back(dir.string() + ": " + ec.message());
  // Compiled even after read errors so that all problems appear in one result. A known table whose
  // file could not be read is therefore also listed as a missing source.
  TableCompileResult result = CompileSources(files);
  if (!readErrors.empty()) {
    // Read errors go first because they can be the cause of later messages. The success flag and
    // image must be reset too: an unreadable file with an unknown name never reaches the
    // compilation, which could then have succeeded.
    result.errors.insert(result.errors.begin(), readErrors.begin(), readErrors.end());
    result.ok = false;
    result.image.clear();
  }
  return result;
}

}  // namespace game
