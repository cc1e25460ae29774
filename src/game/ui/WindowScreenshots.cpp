#include "game/ui/WindowScreenshots.h"

#include <filesystem>

#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/draw/StageLayout.h"

namespace game {

WindowScreenshots::WindowScreenshots(std::vector<std::pair<std::string, std::string>> shots, Request request)
    : shots_(std::move(shots)), request_(std::move(request)) {}

std::string WindowScreenshots::LayoutPathFor(const std::string& picture) {
  return std::filesystem::path(picture).replace_extension(".layout.json").string();
}

void WindowScreenshots::BeforeFrame(float dt) {
  if (done() || waiting_) return;
  const std::string& window = shots_[next_].first;
  UIManager& ui = UIManager::Singleton();
  if (!ui.IsWindowOpenAnimationCmp(window) || ui.GetTopWindow() != window) {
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
