#pragma once
// The home screen between races: the battle page, the garage and the shop in one window, switched by
// the page controller (the tab buttons select its pages in the package) together with the logic
// scene behind them. It shows the balances, opens the settings, lights the red dots and opens, one
// after another and lowest priority first, the windows that ask to pop up on arrival (offline
// reward, sign-in, try-out car) whenever the battle page shows and nothing covers it.
#include <any>
#include <memory>
#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/PopupQueue.h"
#include "game/ui/PopupWindowInfo.h"
#include "platform/tween/Tween.h"
#include "ui/Main_MainWindowUis.h"

namespace game {

class MainBattlePage;
class CarsPage;
class ShopPage;

class MainWindow : public BaseWindow {
 public:
  using PopupWindowInfo = game::PopupWindowInfo;

  static constexpr int kMsgShopPage = 1;
  static constexpr int kMsgCarPage = 2;
  static constexpr int kMsgRegisterPopup = 3;
  static constexpr int kMusicId = 2001;
  static constexpr const char* kBattlePage = "battle";
  static constexpr const char* kCarPage = "car";
  static constexpr const char* kShopPage = "shop";

  MainWindow();
  ~MainWindow() override;

  Main_MainWindowUis uis;
  std::unique_ptr<MainBattlePage> battlePage;
  std::unique_ptr<CarsPage> carsPage;
  std::unique_ptr<ShopPage> shopPage;
  PopupQueue needPopupWins;

  void OnInit() override;
  void SetLanguage(const std::string& lang) override;
  void OnShown() override;
  void OnHide() override;
  void OnClose() override;
  void OnBecomeTop() override;
  void HandleMessage(int msgId, const std::any& para) override;
  void OnSystemBackKey() override;

  std::string SelectedPage() const;
  void AddPopupInfo(PopupWindowInfo info);
  // Checks the queue on the next frame.
  void DelayCheckPopup();
  // Opens the first queued window when the battle page shows and this window is on top.
  void CheckPopup();
  void refresh();
  void RefreshRedPoints();

 private:
  void OnPageChage();
  void SelectPage(const char* page);
  // OnShow (or OnHide) of the page object behind a page of the controller.
  void ShowPage(const std::string& page, bool show);

  bool subscribed_ = false;
  bool redDotSubscribed_ = false;
  engine::Tween popupCheck_;
};

}  // namespace game
