#include "game/ui/WindowScreenshots.h"

#include <filesystem>

#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/UIController.h"
#include "platform/ui/draw/StageLayout.h"

namespace game {

WindowScreenshots::WindowScreenshots(std::vector<std::pair<std::string, std::string>> shots, Request request)
    : shots_(std::move(shots)), request_(std::move(request)) {}

std::string WindowScreenshots::LayoutPathFor(const std::string& picture) {
  return std::filesystem::path(picture).replace_extension(".layout.json").string();
}

void WindowScreenshots::BeforeFrame(float dt) {
  if (done() || waiting_) return;
  // "WINDOW:PAGE" waits for that page of the window's "page" controller too (the home screen's garage).
  const std::string& wanted = shots_[next_].first;
  const size_t colon = wanted.find(':');
  const std::string window = wanted.substr(0, colon);
  UIManager& ui = UIManager::Singleton();
  bool onPage = true;
  if (colon != std::string::npos) {
    BaseWindow* w = ui.GetWindow(window);
    engine::ui::UIComponent* pane = w ? w->contentPane() : nullptr;
    engine::ui::UIController* page = pane ? pane->GetController("page") : nullptr;
    onPage = page && page->selectedPage() == wanted.substr(colon + 1);
  }
  if (!onPage || !ui.IsWindowOpenAnimationCmp(window) || ui.GetTopWindow() != window) {
    ready_ = 0;
    return;
  }
  ready_ += dt;
  if (ready_ < kSettleSeconds) return;
  waiting_ = true;
  const std::string path = shots_[next_].second;
  request_(path, [this, path](bool written) {
    waiting_ = false;
    ready_ = 0;
    ++next_;
    if (!written || !engine::ui::WriteStageLayout(LayoutPathFor(path))) ++failures_;
    if (done()) {
      engine::Log::Info("screenshots taken; quitting");
      engine::Application::Quit();
    }
  });
}

}  // namespace game
