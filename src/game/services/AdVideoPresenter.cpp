/*
 * Shows a running ad through a window owned by the window manager. Present registers and opens the
 * window, then Progress and Dismiss look it up by name on each call, so no pointer to it is kept
 * between calls.
 */
#include "game/services/AdVideoPresenter.h"

#include "game/services/AdVideoWindow.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"

namespace game {

namespace {
// Null when no such window exists, which turns Progress and Dismiss into no-ops.
AdVideoWindow* LiveWindow() {
  return dynamic_cast<AdVideoWindow*>(UIManager::Singleton().GetWindow(AdVideoWindow::kName));
}
}  // namespace

AdVideoPresenter& AdVideoPresenter::Instance() {
  static AdVideoPresenter presenter;
  return presenter;
}

bool AdVideoPresenter::Present(engine::AdFormat format, double seconds) {
  UIManager& ui = UIManager::Singleton();
  if (!ui.isInit) {
    engine::Log::Error("ads: no window manager to show the ad in");
    return false;
  }
  AdVideoWindow::Register();
  // Not closed by close-all: a scene change under the ad must not end it unseen.
  auto* window =
      dynamic_cast<AdVideoWindow*>(ui.OpenWindow(AdVideoWindow::kName, AdVideoWindow::kLayer, false));
  if (!window || !window->contentPane()) {
    engine::Log::Error("ads: the ad window could not be opened");
    // A window that opened without its content is closed again before the failure is reported, so
    // no empty overlay stays behind.
    if (window) ui.CloseWindow(AdVideoWindow::kName);
    return false;
  }
  window->Play(format, seconds);
  return true;
}

void AdVideoPresenter::Progress(double secondsLeft) {
  if (AdVideoWindow* window = LiveWindow()) window->SetSecondsLeft(secondsLeft);
}

void AdVideoPresenter::Dismiss() {
  if (LiveWindow()) UIManager::Singleton().CloseWindow(AdVideoWindow::kName);
}

}  // namespace game
