#pragma once
// The shop page of the home screen. Nothing is sold for money: daily boxes open for a video a few
// times a day, each with a random choice from its pool, and limited offers pay all their rewards
// once enough videos were watched, until they expire some time after the first launch. Rewards show
// in the chest window, which offers "again" while today's limit allows another box.
#include <memory>

#include "ui/Main_ShopPageUis.h"

namespace game {

struct dayFreeBean;
struct limitTimeRewardBean;

class ShopPage {
 public:
  explicit ShopPage(const Main_ShopPageUis& bindings);
  ~ShopPage();

  Main_ShopPageUis uis;

  void OnInit();
  void OnShow();
  void OnHide() {}
  void RefreshLimitTimeRewardLastTime();

  // The buy actions of the buttons: one video each.
  void BuyDayFree(int rowId);
  void BuyLimitTime(int rowId);

 private:
  void DrawDayFree(int rowId);
  void DrawLimitTime(int rowId);

  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
