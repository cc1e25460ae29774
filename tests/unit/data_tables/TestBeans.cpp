/*
 * Builds a small set of JSON tables whose references all resolve, for tests to compile as they are
 * or to break in one place. Rows are written as beans and serialised under the file name of their
 * row type, so field names follow the bean definitions. The ids are chosen to fit together, so
 * changing one row can invalidate others.
 */
#include "TestBeans.h"

#include "game/data/TableCompiler.h"

namespace data_test {
namespace {

template <class Bean>
void Put(std::map<std::string, nlohmann::json>& out, const std::vector<Bean>& rows) {
  // Created explicitly as an array, so a table without rows would still be written as [] and not
  // as null.
  nlohmann::json array = nlohmann::json::array();
  for (const Bean& row : rows) array.push_back(game::BeanToJson(row));
  out[std::string(Bean::kRowType) + ".json"] = array;
}

}  // namespace

std::map<std::string, nlohmann::json> ValidSources() {
  using namespace game;
  std::map<std::string, nlohmann::json> s;
  Put<LanguageBean>(s, {{.m_id = 100, .m_chinese = "车", .m_chinese_tw = "車", .m_english = "Car"}});
  Put<SoundBean>(s, {{.m_id = 1, .m_clipPath = "Sound/hit", .m_volume = 1}});
  Put<CarAttributeBean>(s, {{.m_id = 1, .m_HP = 100}, {.m_id = 2, .m_HP = 120}});
  Put<CarRemouldBean>(s, {{.m_id = 1, .m_hp = 5}});
  Put<BulletBean>(s, {{.m_id = 1, .m_type = BulletType::Tracking, .m_speed = 30}});
  Put<WeaponLevelBean>(s, {{.m_id = 1, .m_effectValue = 10}});
  // The bullet lists run in parallel and must have equal lengths, here one entry each.
  Put<WeaponBean>(s, {{.m_id = 1,
                       .m_type = WeaponType::Ranged,
                       .m_description = 100,
                       .m_hitSound = 1,
                       .m_bulletIds = {1},
                       .m_bulletDelays = {0},
                       .m_bulletAngleOffsets = {0},
                       .m_levelIds = {1}}});
  // Item 1 uses text 100, item 2 is the reward below and item 3 is the car's m_suiPianId.
  Put<itemBean>(s, {{.m_id = 1, .m_nameId = 100}, {.m_id = 2}, {.m_id = 3}});
  Put<CarBean>(s, {{.m_id = 1,
                    .m_name = 100,
                    .m_attribute = {1, 2},
                    .m_weaponIds = {1},
                    .m_gailiangIds = {1},
                    .m_suiPianId = 3}});
  Put<CarAIBean>(s, {{.m_id = 1, .m_carId = 1, .m_hideLayer = {"Obstacle"}}});
  Put<LevelBean>(s, {{.m_id = 1, .m_aiCars = {1}, .m_offsetPos = {0, 3, -6}, .m_tryRandomCarIds = {1}}});
  Put<ThemeBean>(s, {{.m_id = 1, .m_levels = {1}}});
  Put<ThemeAllBean>(s, {{.m_id = 1, .m_androidInland = {1}}});
  Put<RewardItemBean>(s, {{.m_id = 1, .m_itemId = 2, .m_count = {5, 10}}});
  Put<signinBean>(s, {{.m_id = 1, .m_rewardIds = {1}}});
  Put<watchAdRewardBean>(s, {{.m_id = 1, .m_adCount = 2, .m_rewardIds = {1}}});
  Put<dayFreeBean>(s, {{.m_id = 1, .m_name = 100, .m_rewardPoolIds = {1}, .m_randomCount = 1}});
  Put<limitTimeRewardBean>(s, {{.m_id = 1, .m_desc = 100, .m_rewardIds = {1}}});
  Put<rankBean>(s, {{.m_id = 1, .m_bigRank = 1, .m_rewardIds = {1}}});
  Put<MainBean>(s, {{.m_id = 1}});
  std::vector<AnythingBean> tuning;
  // The compiler requires the tuning rows by id; the vector is in id order, so id 7 sits at index
  // 6, hence the "- 1" below.
  for (int id = 1; id <= 23; ++id) tuning.push_back({.m_id = id});
  tuning[7 - 1].m_intArray = {1};
  tuning[10 - 1].m_intArray = {100};
  tuning[11 - 1].m_intValue = 1;
  tuning[23 - 1].m_intValue = 1;
  tuning[23 - 1].m_intArray = {1};
  Put(s, tuning);
  return s;
}

std::map<std::string, std::string> Dump(const std::map<std::string, nlohmann::json>& sources) {
  std::map<std::string, std::string> out;
  // Indented by two spaces per level; this is the text form that the compiler takes.
  for (const auto& [name, json] : sources) out[name] = json.dump(2);
  return out;
}

}  // namespace data_test
