#pragma once
// Lists granted rewards that are not plain currency: one slot per reward, three to a row.
#include <any>
#include <vector>

#include "game/data/RewardItem.h"
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_RewardWindowUis.h"

namespace game {

class RewardWindow : public BoundWindow<Main_RewardWindowUis> {
 public:
  static constexpr int kMsgShow = 3;  // std::vector<RewardItem>
  static constexpr int kItemsPerRow = 3;
  static constexpr float kRowHeight = 222.0f;

  RewardWindow() : BoundWindow("RewardWindow", WinResConfig::RewardWindow) {}

  void OnInit() override;
  void OnOpenAnimationCmp() override;
  void HandleMessage(int msgId, const std::any& para) override;
  void OnSystemBackKey() override { Back(); }

  void Back();

 private:
  void Show(const std::vector<RewardItem>& rewards);
  bool backgroundWired_ = false;
};

}  // namespace game
