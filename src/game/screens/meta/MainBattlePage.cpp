/*
 * Draws the home screen's battle page from the archive and the tables, and runs the actions of its
 * buttons. Initialising wires the clicks and subscribes to star and rank-reward events, which
 * redraw the rank button alone. Showing redraws everything and starts a one-second tick for the
 * chest; hiding stops that tick, while the event subscription lasts until the page is destroyed.
 * The chest is worked through a rewarded video whose callback may outlive the page, so it changes
 * the archive first and touches the page last.
 */
#include "game/screens/meta/MainBattlePage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/screens/meta/SignWindow.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComboBox.h"
#include "platform/ui/UIList.h"

namespace game {

using metaui::Child;

MainBattlePage::MainBattlePage(const Main_MainBattlePageUis& bindings) : uis(bindings) {}

// The listeners are registered with this pointer, so they must be gone before the page is. An
// earlier explicit OnDestroy is fine, since subscribed_ turns the second call into a no-op.
MainBattlePage::~MainBattlePage() { OnDestroy(); }

void MainBattlePage::OnInit() {
  EventDispatcher& events = EventDispatcher::Singleton();
  events.AddListener(EventID::StarChange, this, &MainBattlePage::updateStar);
  events.AddListener(EventID::GetDuanWeiReward, this, &MainBattlePage::updateStar);
  subscribed_ = true;

  UIManager& ui = UIManager::Singleton();
  metaui::SetClick(uis.duanweiBtn, [&ui] { ui.OpenWindow("DuanWeiWindow", UILayer::HUD1, false); });
  metaui::SetClick(uis.signBtn, [&ui] { ui.OpenWindow<SignWindow>(UILayer::HUD1, false); });
  metaui::SetClick(uis.baoxiangBtn, [this] { onBaoXiang(); });
  metaui::SetClick(uis.watchAdRewardBtn,
                   [&ui] { ui.OpenWindow("WatchAdRewardWindow", UILayer::HUD1, false); });
  metaui::SetClick(uis.toLevelBtn, [this] { ToLevel(); });

  themeComboBox = uis.root ? uis.root->GetChildAs<engine::ui::UIComboBox>("themeComboBox") : nullptr;
  levelComboBox = uis.root ? uis.root->GetChildAs<engine::ui::UIComboBox>("levelComboBox") : nullptr;
  if (themeComboBox) {
    std::vector<std::string> themes;
    for (int id : TableExtension::GeThemeIds()) themes.push_back(std::to_string(id));
    themeComboBox->SetItems(std::move(themes));
    themeComboBox->onChanged().Add([this] { FillLevels(); });
  }
  FillLevels();
  Refresh();
}

// The selected index is a position in the theme id list, not an id. With nothing selected or an
// unknown theme the level box is given an empty list, so it never keeps the levels of another
// theme.
void MainBattlePage::FillLevels() {
  if (!themeComboBox || !levelComboBox) return;
  const auto& ids = TableExtension::GeThemeIds();
  const int index = themeComboBox->selectedIndex();
  std::vector<std::string> levels;
  if (index >= 0 && index < static_cast<int>(ids.size())) {
    if (const ThemeBean* theme =
            GameDataManager::Instance().ThemeContainer.GetBean(ids[static_cast<size_t>(index)]))
      for (int level : theme->levels()) levels.push_back(std::to_string(level));
  }
  levelComboBox->SetItems(std::move(levels));
}

void MainBattlePage::ToLevel() {
  if (!themeComboBox || !levelComboBox || !MainScene::Instance) return;
  // Read before the windows close, because the combo boxes belong to the screen being closed.
  const int theme = themeComboBox->selectedIndex(), level = levelComboBox->selectedIndex();
  if (theme < 0 || level < 0) return;
  // Closing every window closes the home screen that runs this click; keep it alive until the end.
  std::shared_ptr<engine::ui::UIObject> keep;
  // Goes up through all parents and overwrites on each match, so the outermost window of the chain
  // is the one held until the function returns.
  for (engine::ui::UIObject* o = uis.root; o; o = o->parent())
    if (dynamic_cast<BaseWindow*>(o)) keep = o->shared_from_this();
  MainScene& scene = *MainScene::Instance;
  scene.GameEnd();
  UIManager::Singleton().CloseAllWindow(true);
  // The archive takes positions, not ids, and both are written before LoadLevel is called.
  Archive::SetThemeIndex(theme);
  Archive::SetLevelIndex(level);
  scene.LoadLevel();
}

void MainBattlePage::OnShow() {
  Refresh();
  if (!uis.root) return;
  // Clears the tick of an earlier showing, so that two shows without a hide between them don't
  // leave two timers running.
  engine::Tweens::Kill(uis.root->tweenOwner());
  // The tick's function returns true on every path, so the timer ends only when the owner's tweens
  // are killed. The immediate first call spares the chest button a second of stale state.
  engine::Tweens::RepeatWhile(
      uis.root->tweenOwner(), kChestTimerInterval, [this] { return updateBaoXiangState(); },
      /*callNow=*/true);
}

void MainBattlePage::OnHide() {
  if (uis.root) engine::Tweens::Kill(uis.root->tweenOwner());
}

void MainBattlePage::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  EventDispatcher& events = EventDispatcher::Singleton();
  events.RemoveListener(EventID::StarChange, this, &MainBattlePage::updateStar);
  events.RemoveListener(EventID::GetDuanWeiReward, this, &MainBattlePage::updateStar);
}

// The dots are taken from a pool and rebuilt each time. Without a current theme the bar stays
// empty, and a missing theme leaves its icon as it was.
void MainBattlePage::Refresh() {
  engine::ui::UIList* bar = uis.levelBar.barList;
  if (bar) bar->RemoveChildrenToPool();
  const ThemeBean* cur = Archive::GetCurThemeBean();
  const ThemeBean* next = Archive::GetNextThemeBean();
  const int position = Archive::GetLevelIndex();
  if (cur && bar) {
    const auto& levels = cur->levels();
    // Each dot gets 20 units plus 4 for the whole bar: 10 levels make 204.
    bar->SetWidth(static_cast<float>(levels.size()) * 20.0f + 4.0f);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
      engine::ui::UIObject* dot = bar->AddItemFromPool();
      if (!dot) break;
      // At position 2, dots 0 and 1 are "old", dot 2 is "current" and the others are "will".
      metaui::SetPage(dot, "levelState", i == position ? "current" : i < position ? "old" : "will");
      const LevelBean* level =
          GameDataManager::Instance().LevelContainer.GetBean(levels[static_cast<size_t>(i)]);
      // Any level type other than Normal counts as a reward level; a level id without a row counts
      // as an ordinary one.
      metaui::SetPage(dot, "rewardLevel", level && level->type() != LevelType::Normal ? "yes" : "no");
    }
  }
  if (cur) metaui::SetIcon(uis.levelBar.curSceneIconLoader, cur->icon());
  if (next) metaui::SetIcon(uis.levelBar.nextSceneIconLoader, next->icon());
  updateStar();
}

// Called by Refresh and by both events. The star page and the tier number are set before the range
// check, so a level outside the table still updates these two and leaves the rest of the button
// alone.
void MainBattlePage::updateStar() {
  engine::ui::UIButton* button = uis.duanweiBtn;
  if (!button) return;
  const auto& ranks = GameDataManager::Instance().rankContainer.getList();
  const int level = Archive::GetDuanWeiLevel();
  // Held between 0 and 5 before it becomes a page name: 7 stars select page "5".
  metaui::SetPage(button, "starCount", std::to_string(std::clamp(Archive::GetStar(), 0, 5)));
  metaui::SetChildText(button, "duanweiLevelTxt", std::to_string(level + 1));
  if (level < 0 || level >= static_cast<int>(ranks.size())) return;
  const rankBean& row = ranks[static_cast<size_t>(level)];
  metaui::SetChildIcon(button, "duanweiIconLoader", "ranking_icon" + std::to_string(row.bigRank()));
  const auto& names = metaui::TuningArray(kBigRankNamesRow);
  // Big ranks start at 1 and the names at 0, so big rank 3 takes names[2]; a rank without a name
  // keeps the old title.
  const int nameIndex = row.bigRank() - 1;
  if (nameIndex >= 0 && nameIndex < static_cast<int>(names.size()))
    button->SetTitle(metaui::Text(names[static_cast<size_t>(nameIndex)]));
  metaui::SetPage(button, "haveReward", RedPointDataFilter::NeepTipDuanWeiReward() ? "true" : "false");

  engine::ui::UIObject* reward = Child(button, "rewardItem");
  const bool last = level >= static_cast<int>(ranks.size()) - 1;
  // Stays null on the last tier, when the next tier has no rewards, or when a table row is
  // missing; the preview is then hidden. Otherwise it shows only the first reward of the next
  // tier.
  const itemBean* item = nullptr;
  if (!last) {
    const rankBean& nextRow = ranks[static_cast<size_t>(level + 1)];
    const GameDataManager& data = GameDataManager::Instance();
    if (!nextRow.rewardIds().empty())
      if (const RewardItemBean* first = data.RewardItemContainer.GetBean(nextRow.rewardIds().front()))
        item = data.itemContainer.GetBean(first->itemId());
  }
  metaui::SetVisible(reward, item != nullptr);
  if (item) {
    metaui::SetChildIcon(reward, "iconLoader", item->icon());
    metaui::SetChildIcon(reward, "bgLoader", item->bgIcon());
  }
}

bool MainBattlePage::updateBaoXiangState() {
  engine::ui::UIButton* button = uis.baoxiangBtn;
  if (!button) return true;
  // Below the required number of passed levels the button is hidden, but true is still returned:
  // the tick goes on and shows the button once the count is reached.
  if (Archive::TotalPassLevelCount() < metaui::TuningInt(kChestButtonRow)) {
    button->SetVisible(false);
    return true;
  }
  button->SetVisible(true);
  // Seconds left; zero or less means the chest can be opened.
  const int left = Archive::GetBaoXiangLastTime();
  if (left <= 0) {
    button->SetTitle(metaui::Text(208));
    metaui::SetPage(button, "state", "canGet");
  } else {
    // The title names the hours one video takes off, the same tuning row that onBaoXiang
    // subtracts.
    button->SetTitle(metaui::Format(209, metaui::TuningInt(kChestVideoHoursRow)));
    metaui::SetChildText(button, "timeTxt", metaui::Clock(left));
    metaui::SetPage(button, "state", "coolDown");
  }
  return true;
}

void MainBattlePage::onBaoXiang() {
  // Fixed at the tap and carried into the callback, so it decides what the video pays for: a tap
  // during the wait shortens the wait, even if the chest becomes ready while the video plays.
  const bool ready = Archive::IsBaoXiangTimeEnd();
  // The callback may come late, or after the page is gone: it checks the chest again and touches the
  // page only while it lives.
  std::weak_ptr<int> alive = life_;
  RewardedVideo::Show(
      AdSceneId::BaoXiang,
      [this, ready, alive] {
        if (ready) {
          if (!Archive::IsBaoXiangTimeEnd()) return;  // opened meanwhile
          // The reward row is fetched before the timer is reset, so a missing row ends the
          // callback with the chest still ready.
          const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(kChestRewardsRow);
          if (!row) return;
          const std::vector<RewardItemBean> rewards =
              metaui::RewardRows(metaui::DrawDistinct(row->intArray(), row->intValue()));
          // Groups the timer reset with the reward and closes at the end of this branch, before
          // the button is redrawn below.
          Archive::Group paid;
          Archive::ResetBaoXiangEndTime();
          UIManagerExtension::ShowRewardsUseBaoXiang(UIManager::Singleton(), rewards, "home_box", nullptr);
        } else {
          // The tuning row is in hours and the chest's end time moves in seconds: 2 hours take off
          // 7200.
          Archive::SubBaoXiangEndTime(metaui::TuningInt(kChestVideoHoursRow) * 3600);
        }
        // The archive changes above count even when the page is gone; only the redraw depends on
        // it.
        if (!alive.expired()) updateBaoXiangState();
      },
      nullptr);
}

}  // namespace game
