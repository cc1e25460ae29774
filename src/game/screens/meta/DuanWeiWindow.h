#pragma once
// The rank ladder: every tier of the rank table in one vertical scroll, grouped under their big
// rank with the highest group on top; a bar beside the tiers grows from the bottom up to the
// player's tier and the stars collected toward the next; a reached tier's rewards are claimed once
// with a tap. The follow camera of the race is hidden while it shows.
#include <map>
#include <vector>

#include "game/data/RewardTables.h"
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_DuanWeiWindowUis.h"

namespace game {

class DuanWeiWindow : public BoundWindow<Main_DuanWeiWindowUis> {
 public:
  static constexpr float kTierHeight = 168;   // a tier item with its gap
  static constexpr float kGroupHeader = 120;  // a big rank's name under its tiers
  static constexpr float kTierItemHeight = 142;
  static constexpr int kBigRankNamesRow = 10;
  static constexpr float kScrollSeconds = 0.5f;

  DuanWeiWindow() : BoundWindow("DuanWeiWindow", WinResConfig::DuanWeiWindow) {}

  // The ladder as laid out: groups of tiers by big rank, highest first, each group highest first;
  // made from the rank table whenever the window is built (the table is small and never changes
  // during a run, so this is the same as keeping the first one).
  static std::vector<std::vector<rankBean>> allCfgs;
  static std::map<int, int> smallItemPosYs;
  // Builds both from the table; lineGap is the vertical gap between big-rank groups.
  static void BuildLadder(float lineGap);
  static void ResetLadder();

  // The tier position the opening scroll goes to: the player's, or the last reached tier above
  // tier 1 whose reward is still to claim.
  static int ScrollTarget();

  void OnShown() override;
  void OnHide() override;
  void UpdateBar();
  // The tier item (its data is the tier id) was tapped.
  void Claim(engine::ui::UIObject* tierItem);

 protected:
  void OnBound() override;

 private:
  void RenderGroup(int index, engine::ui::UIObject* groupItem);
};

}  // namespace game
