/*
 * Lays the rank table out as a ladder and keeps a progress bar in step with it. Binding the window
 * builds two static structures, the groups to render and the height of each tier above the
 * ladder's foot; the renderer reads the first, while the bar and the opening scroll read the
 * second. Tier ids start at 1, but the archive's level and the keys of the height map start at 0,
 * hence the repeated plus and minus one. Claiming edits the tapped item in place and announces
 * itself by event, so the list is not rendered again.
 */
#include "game/screens/meta/DuanWeiWindow.h"

#include <string>

#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/level/LevelRuntime.h"
#include "game/screens/meta/MetaUi.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIList.h"
#include "ui/Main_BigSegmentItemUis.h"
#include "ui/Main_SmallSegmentItemUis.h"

namespace game {

std::vector<std::vector<rankBean>> DuanWeiWindow::allCfgs;
std::map<int, int> DuanWeiWindow::smallItemPosYs;

namespace {

const std::vector<rankBean>& Ranks() { return GameDataManager::Instance().rankContainer.getList(); }

// Looked up again on each call instead of being stored, so hiding and showing the window work
// without a race: a missing runtime or camera root gives null and the callers skip the camera.
FollowCamera* RaceCamera() {
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  engine::Transform* root = runtime ? runtime->cameraRoot.Get() : nullptr;
  return root ? root->gameObject()->GetComponent<FollowCamera>() : nullptr;
}

// The archive level counts from 0 and row ids from 1: at level 0 only tier 1 is reached, at level
// 4 tiers 1 to 5.
bool Reached(const rankBean& row) { return row.id() <= Archive::GetDuanWeiLevel() + 1; }

}  // namespace

void DuanWeiWindow::ResetLadder() {
  allCfgs.clear();
  smallItemPosYs.clear();
}

// Walks the table backwards so that the highest tier comes first. Both containers are static and
// outlive the window, so they are emptied first; otherwise a second opening would append the
// ladder again.
void DuanWeiWindow::BuildLadder(float lineGap) {
  ResetLadder();
  const auto& ranks = Ranks();
  for (int j = static_cast<int>(ranks.size()) - 1; j >= 0; --j) {
    const rankBean& row = ranks[static_cast<size_t>(j)];
    // A new group starts whenever the big rank differs from that of the row added last, so rows of
    // one big rank must be adjacent in the table. No group is ever left empty, which makes the
    // inner back() valid.
    if (allCfgs.empty() || allCfgs.back().back().bigRank() != row.bigRank()) allCfgs.emplace_back();
    allCfgs.back().push_back(row);
    // Distance from the ladder's foot to the top of tier j, counting the tiers up to it, the gaps
    // below its group and one header per group so far. With a line gap of 10, j = 0 in big rank 1
    // gives 168 + 0 + 120 = 288; j = 5 in big rank 2 gives 1008 + 10 + 240 = 1258.
    smallItemPosYs[j] = static_cast<int>(static_cast<float>(j + 1) * kTierHeight +
                                         lineGap * static_cast<float>(row.bigRank() - 1) +
                                         static_cast<float>(row.bigRank()) * kGroupHeader);
  }
}

void DuanWeiWindow::OnBound() {
  closeOnBackKey = true;
  metaui::SetClick(uis.backBtn, [this] { CloseSelf(); });
  engine::ui::UIList* list = uis.content.allList;
  if (!list) return;
  // Must come before the item count is set, because the renderer takes its rows from allCfgs and
  // the count is its size.
  BuildLadder(list->lineGap());
  list->itemRenderer = [this](int index, engine::ui::UIObject* item) { RenderGroup(index, item); };
  list->SetNumItems(static_cast<int>(allCfgs.size()));
  list->ArrangeItems();  // the renderer sized every group after it was placed
  list->onScroll().Add([this] { UpdateBar(); });
}

void DuanWeiWindow::RenderGroup(int index, engine::ui::UIObject* groupItem) {
  auto* component = dynamic_cast<engine::ui::UIComponent*>(groupItem);
  if (!component || index < 0 || index >= static_cast<int>(allCfgs.size())) return;
  Main_BigSegmentItemUis group(component);
  const std::vector<rankBean>& rows = allCfgs[static_cast<size_t>(index)];
  const auto& names = metaui::TuningArray(kBigRankNamesRow);
  // Groups run from the highest down while the names run from the lowest up, so the index is
  // mirrored: of three groups, index 0 takes name 2.
  const int name = static_cast<int>(allCfgs.size()) - 1 - index;
  if (group.titleBtn && name >= 0 && name < static_cast<int>(names.size()))
    group.titleBtn->SetTitle(metaui::Text(names[static_cast<size_t>(name)]));
  engine::ui::UIList* tiers = group.itemList;
  if (!tiers) return;
  tiers->RemoveChildrenToPool();
  const GameDataManager& data = GameDataManager::Instance();
  for (const rankBean& rankRow : rows) {
    const rankBean* row = &rankRow;
    engine::ui::UIObject* tier = tiers->AddItemFromPool();
    auto* tierComponent = dynamic_cast<engine::ui::UIComponent*>(tier);
    if (!tierComponent) break;
    Main_SmallSegmentItemUis item(tierComponent);
    const bool claimed = Archive::DuanWeiLevelGetRewardState(row->id());
    const bool reached = Reached(*row);
    if (engine::ui::UIList* rewards = item.rewardList) {
      rewards->RemoveChildrenToPool();
      for (int id : row->rewardIds()) {
        const RewardItemBean* reward = data.RewardItemContainer.GetBean(id);
        const itemBean* thing = reward ? data.itemContainer.GetBean(reward->itemId()) : nullptr;
        if (!thing) continue;
        engine::ui::UIObject* entry = rewards->AddItemFromPool();
        if (!entry) break;
        metaui::SetChildIcon(entry, "bgLoader", thing->bgIcon());
        metaui::SetChildIcon(entry, "icon", thing->icon());
        metaui::SetChildText(entry, "title", std::to_string(TableExtension::DrawRewardCount(*reward)));
        metaui::SetChildVisible(entry, "get", claimed);
        const bool canGet = !claimed && reached;
        metaui::SetPage(entry, "canGet", canGet ? "true" : "false");
        // Entries come from a pool, so one that can't be claimed gets its normal scale back
        // instead of keeping what an earlier use left.
        if (!canGet) entry->SetScale(1, 1);
      }
    }
    // Claim reads the id back from this string, so it has to stay the plain decimal tier id.
    tier->SetData(std::to_string(row->id()));
    metaui::SetEnabled(tier, reached);
    metaui::SetText(item.icon.duanweiLevelTxt, std::to_string(row->id()));
    metaui::SetIcon(item.icon.duanweiLoader, "ranking_icon" + std::to_string(row->bigRank()));
    // A pooled tier may still carry the click of its earlier use; it is cleared first, and only a
    // reached, unclaimed tier with rewards gets a new one.
    metaui::ClearClick(tier);
    if (reached && !claimed && !row->rewardIds().empty())
      metaui::SetClick(tier, [this, tier] { Claim(tier); });
  }
  // Each tier takes its item height plus the list's own gap. With a gap of 26 that is 168, equal
  // to kTierHeight, so five tiers give 840 and the group 960 with its header. If the gap changes,
  // kTierHeight must change too, or the bar drifts away from the tiers.
  const float height = (tiers->lineGap() + kTierItemHeight) * static_cast<float>(rows.size());
  tiers->SetHeight(height);
  groupItem->SetHeight(height + kGroupHeader);
}

void DuanWeiWindow::Claim(engine::ui::UIObject* tierItem) {
  if (!tierItem) return;
  const int id = std::atoi(tierItem->data().c_str());
  const rankBean* row = GameDataManager::Instance().rankContainer.GetBean(id);
  // Checked again at the tap, since the item only shows the state at the time it was drawn; a tier
  // already claimed or not reached ends here.
  if (!row || !Reached(*row) || Archive::DuanWeiLevelGetRewardState(id)) return;
  {
    // The claimed mark and the handing out of the rewards share one archive group, with the mark
    // set first.
    Archive::Group claim;
    Archive::SetDuanWeiLevelGetRewardState(id, true);
    UIManagerExtension::ShowRewards(UIManager::Singleton(), metaui::RewardRows(row->rewardIds()), tierItem,
                                    "home_rank");
  }
  // Brings the item to the state the renderer would give a claimed tier: no click, no claimable
  // look, normal scale and the "get" mark visible.
  metaui::ClearClick(tierItem);
  if (auto* rewards = dynamic_cast<engine::ui::UIList*>(metaui::Child(tierItem, "rewardList")))
    for (int i = 0; i < rewards->numChildren(); ++i) {
      engine::ui::UIObject* entry = rewards->GetChildAt(i);
      metaui::SetPage(entry, "canGet", "false");
      entry->SetScale(1, 1);
      metaui::SetChildVisible(entry, "get", true);
    }
  // The battle page listens for this and redraws its rank button, including the mark for waiting
  // rewards.
  EventDispatcher::Singleton().DispatchEvent(EventID::GetDuanWeiReward);
}

// Runs on every scroll and once on showing. A level without an entry in the height map leaves the
// image as it was, though the bar itself has already been moved.
void DuanWeiWindow::UpdateBar() {
  engine::ui::UIList* list = uis.content.allList;
  engine::ui::UIComponent* bar = uis.content.bar.root;
  engine::ui::UIObject* image = uis.content.bar.barImage;
  if (!list || !bar || !image) return;
  // The bar stands beside the whole ladder, scrolled with it; its image grows from the ladder's foot.
  const float content = list->contentHeight();
  bar->SetHeight(content);
  bar->SetY(list->y() - list->scrollY());
  const int level = Archive::GetDuanWeiLevel();
  auto at = smallItemPosYs.find(level);
  if (at == smallItemPosYs.end()) return;
  float p = static_cast<float>(at->second);
  const int n = static_cast<int>(Ranks().size());
  auto next = smallItemPosYs.find(level + 1);
  // Row ids start at 1, so level + 1 is the player's own tier, whose star need leads to the next
  // one.
  const rankBean* current = GameDataManager::Instance().rankContainer.GetBean(level + 1);
  // The top tier has nothing above it to grow toward, and a star need of zero would divide by
  // zero; in both cases the image stops at the player's tier.
  if (level < n - 1 && current && next != smallItemPosYs.end() && current->toNextNeedStar() > 0) {
    const float share =
        static_cast<float>(Archive::GetStar()) / static_cast<float>(current->toNextNeedStar());
    // Adds the collected share of the step, cut to whole units: between heights 288 and 456, 2
    // stars of 5 add 67 (from 67.2), so p becomes 355.
    p += static_cast<float>(static_cast<int>(share * static_cast<float>(next->second - at->second)));
  }
  image->SetHeight(p);
  // Y grows downward, so the image is moved down by the part not filled to keep its foot on the
  // ladder's foot.
  image->SetY(content - p);
}

int DuanWeiWindow::ScrollTarget() {
  // Every match overwrites the one before, so the last in table order wins. At level 4 with tiers
  // 3 and 5 unclaimed the result is 4; with only tier 3 unclaimed it is 2.
  int target = Archive::GetDuanWeiLevel();
  for (const rankBean& row : Ranks())
    if (Reached(row) && row.id() != 1 && !Archive::DuanWeiLevelGetRewardState(row.id()) &&
        !row.rewardIds().empty())
      target = row.id() - 1;
  return target;
}

void DuanWeiWindow::OnShown() {
  if (FollowCamera* camera = RaceCamera()) camera->HideCamera();
  engine::ui::UIList* list = uis.content.allList;
  if (!list) return;
  UpdateBar();
  // The last child is the lowest group, so the animated scroll below starts from the foot of the
  // ladder.
  list->ScrollToView(list->numChildren() - 1);
  const int target = ScrollTarget();
  const int m = static_cast<int>(smallItemPosYs.size());
  // Heights are measured from the foot but scrolling from the top, so the tier is mirrored. With
  // 30 tiers, target 0 looks up key 29 and gives fraction 1, the very bottom; target 29 looks up
  // key 0 and gives a small fraction near the top.
  auto to = smallItemPosYs.find(m - 1 - target);
  auto top = smallItemPosYs.find(m - 1);
  if (to == smallItemPosYs.end() || top == smallItemPosYs.end() || top->second <= 0) return;
  const float fraction = static_cast<float>(to->second) / static_cast<float>(top->second);
  // The scroll range is the content beyond the visible height; a ladder shorter than the list
  // gives 0 instead of a negative goal.
  const float goal = fraction * std::max(0.0f, list->contentHeight() - list->height());
  engine::ui::UIList* raw = list;
  engine::Tweens::Value(list->tweenOwner(), list->scrollY(), goal, kScrollSeconds,
                        [raw](float y) { raw->SetScrollPosition(raw->scrollX(), y); })
      .SetEase(engine::Ease::OutQuad)
      .SetUnscaled();
}

void DuanWeiWindow::OnHide() {
  if (FollowCamera* camera = RaceCamera()) camera->ShowCamera();
}

}  // namespace game
