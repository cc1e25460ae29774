/*
 * Drives three page objects from one page controller and keeps balances, red dots and waiting
 * popups current through dispatcher events. OnInit binds the content, builds the pages on their
 * parts of uis and subscribes; the balance and popup listeners last until OnClose, the red-dot
 * listener only from OnShown to OnHide. A page change runs through OnPageChage, which hides the
 * old page object, enters the matching logic scene and shows the new one. Popup requests gather in
 * needPopupWins, and DelayCheckPopup leads to CheckPopup, which opens at most one window per run.
 */
#include "game/screens/meta/MainWindow.h"

#include <utility>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/LogicSceneManager.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/CarsPage.h"
#include "game/screens/meta/MainBattlePage.h"
#include "game/screens/meta/MetaUi.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/screens/meta/ShopPage.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinResConfig.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"

namespace game {

MainWindow::MainWindow() : BaseWindow("MainWindow") {}

// The dispatcher is given this window's pointer, so a listener left behind would be called on a
// destroyed object. The flags make this a no-op after OnClose and OnHide have run, and cover a
// window destroyed without them.
MainWindow::~MainWindow() {
  if (subscribed_) {
    EventDispatcher& events = EventDispatcher::Singleton();
    events.RemoveListener(EventID::CoinChange, this, &MainWindow::refresh);
    events.RemoveListener(EventID::DiamondChange, this, &MainWindow::refresh);
    events.RemoveListener(EventID::TopWindowUpdate, this, &MainWindow::DelayCheckPopup);
  }
  if (redDotSubscribed_)
    EventDispatcher::Singleton().RemoveListener(EventID::RedDotDataChange, this,
                                                &MainWindow::RefreshRedPoints);
}

void MainWindow::OnInit() {
  // When the content cannot be set up, uis stays as default-constructed, which is why later code
  // tests its members before using them. The pages below take their parts of uis, so the binding
  // has to come first.
  if (InitContentFromConfig(WinResConfig::MainWindow)) uis = Main_MainWindowUis(contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);

  battlePage = std::make_unique<MainBattlePage>(uis.BattlePage);
  carsPage = std::make_unique<CarsPage>(uis.CarsPage);
  shopPage = std::make_unique<ShopPage>(uis.ShopPage);

  if (uis.pageCtr) {
    // Selected silently and before the listener is added, so the first page does not run
    // OnPageChage; OnShown shows it instead.
    uis.pageCtr->SetSelectedPage(kBattlePage, false);
    uis.pageCtr->onChanged().Add([this] { OnPageChage(); });
  }
  metaui::SetClick(uis.setBtn,
                   [] { UIManager::Singleton().OpenWindow("SettingWindow", UILayer::HUD1, true); });

  battlePage->OnInit();
  carsPage->OnInit();
  shopPage->OnInit();

  EventDispatcher& events = EventDispatcher::Singleton();
  // A listener added here must also be removed in both OnClose and the destructor, under the same
  // flag.
  events.AddListener(EventID::CoinChange, this, &MainWindow::refresh);
  events.AddListener(EventID::DiamondChange, this, &MainWindow::refresh);
  events.AddListener(EventID::TopWindowUpdate, this, &MainWindow::DelayCheckPopup);
  subscribed_ = true;

  // Requests made while no home screen was live (start-up order) wait in the window manager.
  UIManager& ui = UIManager::Singleton();
  while (auto waiting = ui.homePopups.PopFront()) AddPopupInfo(std::move(*waiting));
}

void MainWindow::SetLanguage(const std::string& lang) {
  if (uis.root) uis.SetLanguage(lang);
}

// Without a controller the battle page counts as selected, so OnShown and CheckPopup still work.
std::string MainWindow::SelectedPage() const {
  return uis.pageCtr ? uis.pageCtr->selectedPage() : kBattlePage;
}

void MainWindow::OnShown() {
  ResHelper::PlayBGM(kMusicId);
  // Also recomputes the red dots, which were not followed while the window was hidden.
  refresh();
  ShowPage(SelectedPage(), true);
  // The flag keeps a second OnShown without an OnHide between them from registering the listener
  // twice.
  if (!redDotSubscribed_) {
    EventDispatcher::Singleton().AddListener(EventID::RedDotDataChange, this, &MainWindow::RefreshRedPoints);
    redDotSubscribed_ = true;
  }
  DelayCheckPopup();
}

void MainWindow::OnHide() {
  if (redDotSubscribed_) {
    EventDispatcher::Singleton().RemoveListener(EventID::RedDotDataChange, this,
                                                &MainWindow::RefreshRedPoints);
    redDotSubscribed_ = false;
  }
}

void MainWindow::OnClose() {
  if (subscribed_) {
    EventDispatcher& events = EventDispatcher::Singleton();
    events.RemoveListener(EventID::TopWindowUpdate, this, &MainWindow::DelayCheckPopup);
    events.RemoveListener(EventID::CoinChange, this, &MainWindow::refresh);
    events.RemoveListener(EventID::DiamondChange, this, &MainWindow::refresh);
    subscribed_ = false;
  }
  // Drops a check still waiting for its frame, as its callback holds a plain pointer to this
  // window.
  popupCheck_.Kill();
  if (battlePage) battlePage->OnDestroy();
}

void MainWindow::OnBecomeTop() { refresh(); }

void MainWindow::HandleMessage(int msgId, const std::any& para) {
  switch (msgId) {
    case kMsgShopPage:
      SelectPage(kShopPage);
      break;
    case kMsgCarPage:
      SelectPage(kCarPage);
      break;
    case kMsgRegisterPopup:
      // The pointer form of any_cast gives null for any other payload type, so a wrongly typed
      // message is ignored rather than throwing.
      if (const auto* info = std::any_cast<PopupWindowInfo>(&para)) AddPopupInfo(*info);
      break;
    default:
      break;
  }
}

// Leads from the garage or shop back to the battle page; on the battle page the key does nothing
// here.
void MainWindow::OnSystemBackKey() {
  if (SelectedPage() != kBattlePage) SelectPage(kBattlePage);
}

// Notifies the controller's listeners, so the scene and page objects follow through OnPageChage
// just as for any other page change.
void MainWindow::SelectPage(const char* page) {
  if (uis.pageCtr) uis.pageCtr->SetSelectedPage(page, true);
}

// A balance change also refreshes the red dots, because a car's dot can depend on whether the
// coins cover its next level.
void MainWindow::refresh() {
  if (uis.coinBtn) uis.coinBtn->SetTitle(std::to_string(Archive::GetCoin()));
  if (uis.diamondBtn) uis.diamondBtn->SetTitle(std::to_string(Archive::GetDiamond()));
  RefreshRedPoints();
}

// A button appears once the total of passed levels reaches its tuning value: with a value of 5 it
// is hidden at 4 and visible at 5. A missing tuning row counts as 0 and so sets no bar.
void MainWindow::RefreshRedPoints() {
  const int passed = Archive::TotalPassLevelCount();
  metaui::SetChildVisible(uis.carBtn, "redPot", RedPointDataFilter::HaveAllCarRedPoint());
  metaui::SetVisible(uis.BattlePage.duanweiBtn, passed >= metaui::TuningInt(MainBattlePage::kRankButtonRow));
  metaui::SetVisible(uis.BattlePage.signBtn, passed >= metaui::TuningInt(MainBattlePage::kSignButtonRow));
  metaui::SetVisible(uis.BattlePage.watchAdRewardBtn,
                     passed >= metaui::TuningInt(MainBattlePage::kWatchAdButtonRow));
  metaui::SetChildVisible(uis.BattlePage.watchAdRewardBtn, "RedPot", RedPointDataFilter::HaveWatchAdReward());
  metaui::SetChildVisible(uis.BattlePage.signBtn, "RedPot", Archive::CanSign());
}

void MainWindow::ShowPage(const std::string& page, bool show) {
  // Generic because the three page pointers have different types. A page not built yet is skipped,
  // and a page name that matches none of the three changes nothing.
  auto toggle = [show](auto& p) {
    if (!p) return;
    if (show) {
      p->OnShow();
    } else {
      p->OnHide();
    }
  };
  if (page == kCarPage) toggle(carsPage);
  if (page == kBattlePage) toggle(battlePage);
  if (page == kShopPage) toggle(shopPage);
}

// The old page is hidden before the scene changes and the new one shown after it, so a page's
// OnShow runs with its own scene entered. The event goes out last, when listeners find page and
// scene already switched.
void MainWindow::OnPageChage() {
  if (!uis.pageCtr) return;
  ShowPage(uis.pageCtr->previousPage(), false);
  const std::string page = uis.pageCtr->selectedPage();
  LogicSceneManager& scenes = LogicSceneManager::Singleton();
  if (page == kCarPage) {
    scenes.EnterScene("CarsScene");
    ShowPage(page, true);
    ScreenEvents::ButtonClick("car");
  } else if (page == kBattlePage) {
    scenes.EnterScene("MainScene");
    ShowPage(page, true);
    // Windows that waited for the battle page open now, not at the next window event.
    DelayCheckPopup();
  } else if (page == kShopPage) {
    scenes.EnterScene("ShopScene");
    ShowPage(page, true);
    ScreenEvents::ButtonClick("shop");
  }
  EventDispatcher::Singleton().DispatchEvent(EventID::MainWindowPageChange, std::any(page));
}

void MainWindow::AddPopupInfo(PopupWindowInfo info) {
  UIManager& ui = UIManager::Singleton();
  // The queue receives the open-window test as a callback; capturing the manager by reference
  // works because it is a singleton, not a local.
  needPopupWins.Add(std::move(info), [&ui](std::string_view name) { return ui.IsWindowOpen(name); });
  DelayCheckPopup();
}

// Killing the earlier call first folds several requests in one frame into a single check. Unscaled
// time keeps a slowed or stopped game clock from holding it back. Without a pane nothing is
// scheduled, and the requests stay queued for a later trigger.
void MainWindow::DelayCheckPopup() {
  engine::ui::UIComponent* pane = contentPane();
  if (!pane) return;
  popupCheck_.Kill();
  popupCheck_ = engine::Tweens::DelayedCall(pane->tweenOwner(), 0.0f, [this] { CheckPopup(); }).SetUnscaled();
}

// Takes one entry per run. With A and B queued, A opens; while A is on top, further checks return
// before popping, so B stays queued until a check finds this window on top again.
void MainWindow::CheckPopup() {
  if (SelectedPage() != kBattlePage || needPopupWins.Empty()) return;
  UIManager& ui = UIManager::Singleton();
  if (ui.GetTopWindow() != "MainWindow") return;
  std::optional<PopupWindowInfo> info = needPopupWins.PopFront();
  if (!info) return;
  // A msgId of 0 means the window opens without a message, so a request that needs its payload
  // delivered must carry another id.
  if (info->msgId != 0) {
    ui.OpenWindowWithMsg(info->winName, UILayer::HUD1, info->msgId, info->para);
  } else {
    ui.OpenWindow(info->winName, UILayer::HUD1, true);
  }
}

}  // namespace game
