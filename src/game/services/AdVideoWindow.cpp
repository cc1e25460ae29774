#include "game/services/AdVideoWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/TableExtension.h"
#include "game/ui/UIManager.h"

namespace game {

const PackageComNamePair AdVideoWindow::kContent{"AdVideoWindow", "Main", "AdVideoWindow"};

void AdVideoWindow::Register() {
  UIManager& ui = UIManager::Singleton();
  if (ui.FindWindowInfo(kName)) return;
  // Never the top window and no top-window news for the others: the screen under the ad stays the
  // screen on top. The scene takes no touches while an ad runs.
  ui.ReqisterWindowType<AdVideoWindow>(kContent.package, /*invalidTopJudge=*/true, /*invalidTopJudge2=*/true,
                                       /*ingoreSceneOprWhenOpen=*/true);
}

void AdVideoWindow::OnInit() {
  BoundWindow::OnInit();
  if (uis.closeBtn) uis.closeBtn->onClick().Add([this] { PressClose(); });
}

void AdVideoWindow::SetLanguage(const std::string& lang) {
  BoundWindow::SetLanguage(lang);
  shownSeconds_ = -1;
  ShowSeconds();
}

void AdVideoWindow::Play(engine::AdFormat format, double seconds) {
  if (uis.kindCtr) uis.kindCtr->SetSelectedIndex(format == engine::AdFormat::Rewarded ? 0 : 1);
  SetSecondsLeft(seconds);
}

void AdVideoWindow::SetSecondsLeft(double seconds) {
  // Whole seconds, rounded up: "1" until the very end. A length beyond any clock shows its cap.
  constexpr double kCap = std::numeric_limits<int>::max();
  const int whole = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kCap)));
  if (whole == shownSeconds_) return;
  shownSeconds_ = whole;
  ShowSeconds();
}

void AdVideoWindow::ShowSeconds() {
  if (!uis.countTxt || shownSeconds_ < 0) return;
  std::string text =
      TableExtension::GetLanguageTextFormat(UIManager::Singleton(), kSecondsTextId, shownSeconds_);
  if (text.empty()) text = std::to_string(shownSeconds_);  // a table without the row
  uis.countTxt->SetText(text);
}

void AdVideoWindow::PressClose() {
  // The network ends the ad and the presenter closes (and disposes) this window; a window left over
  // from an ad that is already gone closes itself.
  const engine::ui::UIRef<AdVideoWindow> self(this);
  engine::AdNetwork& network = engine::AdNetwork::Instance();
  if (network.IsShowing()) network.CloseAd();
  if (AdVideoWindow* window = self.Get(); window && !window->isClose)
    UIManager::Singleton().CloseWindow(kName);
}

void AdVideoWindow::OnClose() {
  // Closed by other means (close-all with force, a new run): the ad must not run on unseen.
  engine::AdNetwork& network = engine::AdNetwork::Instance();
  if (network.IsShowing()) network.CloseAd();
}

}  // namespace game
