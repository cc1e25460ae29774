#pragma once
// Where a red point tells the player that something can be done now: a car can be merged, improved
// or serviced; any garage car can; a video reward of today is ready; a reached rank tier has an
// unclaimed reward. Read from the archive and the tables every time they are asked.
namespace game {

class RedPointDataFilter {
 public:
  static constexpr int kGarageOrderRow = 7;  // tuning row: the garage's car ids, in display order

  static bool NeepTipDuanWeiReward();
  static bool IsCarCanMerge(int id);
  static bool IsCarCanGaiLiang(int id);
  static bool IsCarCanBaoYang(int id);
  static bool HaveCarRedPoint(int id);
  static bool HaveAllCarRedPoint();
  static bool HaveWatchAdReward();
  // The watch-ad row shown in slot `slot` (0..2) today: three slots a day, starting three rows
  // further on each login day, cycling through the table. -1 for an empty table.
  static int WatchAdRowIndex(int slot);
};

}  // namespace game
