/*
 * Answers whether something is waiting to be claimed or bought, by comparing archive counts with
 * table costs. Nothing is cached or changed, so each call reflects the current archive and callers
 * have to ask again after a change. The car checks combine in HaveCarRedPoint, which
 * HaveAllCarRedPoint asks for each car of the garage order until one says yes.
 */
#include "game/screens/meta/RedPointDataFilter.h"

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"

namespace game {
namespace {

const CarBean* Car(int id) { return GameDataManager::Instance().CarContainer.GetBean(id); }

}  // namespace

bool RedPointDataFilter::NeepTipDuanWeiReward() {
  // The archive level is one below the row id: level 2 reaches row 3, so rows 2 and 3 are checked.
  // Row 1 is skipped, and the break relies on rows sorted by ascending id.
  const int reached = Archive::GetDuanWeiLevel() + 1;
  for (const rankBean& row : GameDataManager::Instance().rankContainer.getList()) {
    if (row.id() > reached) break;
    if (row.id() != 1 && !Archive::DuanWeiLevelGetRewardState(row.id())) return true;
  }
  return false;
}

bool RedPointDataFilter::IsCarCanMerge(int id) {
  const CarBean* car = Car(id);
  // A car already owned cannot be merged again, however many pieces are left.
  if (!car || Archive::HaveCar(id)) return false;
  return Archive::GetItemCount(car->suiPianId()) >= car->unlockSuiPianCount();
}

bool RedPointDataFilter::IsCarCanGaiLiang(int id) {
  const CarBean* car = Car(id);
  if (!car || !Archive::HaveCar(id)) return false;
  const int level = Archive::GetCarGaiLiangLevel(id);
  const auto& ids = car->gailiangIds();
  // The cost of the next step stands in the current level's row, and the last id has no next step:
  // with 4 ids, levels 0 to 2 can qualify and level 3 cannot.
  if (level < 0 || level >= static_cast<int>(ids.size()) - 1) return false;
  const CarRemouldBean* row =
      GameDataManager::Instance().CarRemouldContainer.GetBean(ids[static_cast<size_t>(level)]);
  return row && Archive::GetItemCount(car->suiPianId()) >= row->remouldCostNum();
}

bool RedPointDataFilter::IsCarCanBaoYang(int id) {
  const CarBean* car = Car(id);
  if (!car || !Archive::HaveCar(id)) return false;
  // Here the cost stands in the row of the level to be reached, unlike IsCarCanGaiLiang. With 5
  // ids, level 4 gives next = 5 and no dot.
  const int next = Archive::GetCarLevel(id) + 1;
  const auto& ids = car->attribute();
  if (next < 0 || next >= static_cast<int>(ids.size())) return false;
  const CarAttributeBean* row =
      GameDataManager::Instance().CarAttributeContainer.GetBean(ids[static_cast<size_t>(next)]);
  return row && !row->bigBaoYang() && Archive::GetCoin() >= row->upgradeCoinCost();
}

bool RedPointDataFilter::HaveCarRedPoint(int id) {
  return IsCarCanMerge(id) || IsCarCanGaiLiang(id) || IsCarCanBaoYang(id);
}

bool RedPointDataFilter::HaveAllCarRedPoint() {
  for (int id : metaui::TuningArray(kGarageOrderRow))
    if (HaveCarRedPoint(id)) return true;
  return false;
}

// The start moves on by three rows per login day and wraps: with 7 rows, day 4 starts at 12 % 7 =
// 5, so slots 0, 1 and 2 show rows 5, 6 and 0. An empty table gives -1, which callers must test
// before indexing.
int RedPointDataFilter::WatchAdRowIndex(int slot) {
  const int n = static_cast<int>(GameDataManager::Instance().watchAdRewardContainer.getList().size());
  if (n == 0) return -1;
  const int start = static_cast<int>((static_cast<long long>(Archive::GetLoginDay()) * 3) % n);
  return (start + slot) % n;
}

bool RedPointDataFilter::HaveWatchAdReward() {
  const auto& rows = GameDataManager::Instance().watchAdRewardContainer.getList();
  const int watched = Archive::GetDayAdCount();
  for (int slot = 0; slot < 3; ++slot) {
    const int index = WatchAdRowIndex(slot);
    if (index < 0) return false;
    // The ad count comes from the rotating row, but the claim is recorded by slot, so the two use
    // different indexes.
    if (rows[static_cast<size_t>(index)].adCount() <= watched && !Archive::IsWatchAdRewardGet(slot))
      return true;
  }
  return false;
}

}  // namespace game
