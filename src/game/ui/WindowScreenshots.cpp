/*
 * Works through the shots one at a time: BeforeFrame times how long the current moment has been
 * showing, then passes the path to request_ and waits. The callback writes the layout, counts a
 * failure, moves to the next shot and quits after the last. It captures this, so the object must
 * outlive a pending request.
 */
#include "game/ui/WindowScreenshots.h"

#include <cstdlib>
#include <filesystem>

#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/UIController.h"
#include "platform/ui/draw/StageLayout.h"

namespace game {

WindowScreenshots::WindowScreenshots(std::vector<std::pair<std::string, std::string>> shots, Request request)
    : request_(std::move(request)) {
  for (auto& [when, file] : shots) shots_.emplace_back(ParseMoment(when), std::move(file));
}

WindowScreenshots::Moment WindowScreenshots::ParseMoment(const std::string& when) {
  Moment m;
  std::string name = when;
  if (const size_t at = when.rfind('@'); at != std::string::npos) {
    char* end = nullptr;
    const std::string number = when.substr(at + 1);
    const float seconds = std::strtof(number.c_str(), &end);
    // Text after "@" that is not wholly a non-negative number stays part of the name, and the
    // default time holds.
    if (!number.empty() && end && *end == '\0' && seconds >= 0.0f) {
      m.seconds = seconds;
      name = when.substr(0, at);
    }
  }
  const size_t colon = name.find(':');
  m.window = name.substr(0, colon);
  if (colon != std::string::npos) m.page = name.substr(colon + 1);
  return m;
}

bool WindowScreenshots::Showing(const Moment& moment) const {
  UIManager& ui = UIManager::Singleton();
  if (!ui.IsWindowOpenAnimationCmp(moment.window) || ui.GetTopWindow() != moment.window) return false;
  if (moment.page.empty()) return true;
  BaseWindow* w = ui.GetWindow(moment.window);
  engine::ui::UIComponent* pane = w ? w->contentPane() : nullptr;
  engine::ui::UIController* page = pane ? pane->GetController("page") : nullptr;
  return page && page->selectedPage() == moment.page;
}

std::string WindowScreenshots::LayoutPathFor(const std::string& picture) {
  return std::filesystem::path(picture).replace_extension(".layout.json").string();
}

void WindowScreenshots::BeforeFrame(float dt) {
  if (done() || waiting_) return;
  const Moment& moment = shots_[next_].first;
  if (!Showing(moment)) {
    // An interruption restarts the count, so the moment must last without a break.
    ready_ = 0;
    return;
  }
  ready_ += dt;
  if (ready_ < moment.seconds) return;
  // Set before the request, so a callback that runs at once can clear it.
  waiting_ = true;
  const std::string path = shots_[next_].second;
  request_(path, [this, path](bool written) {
    waiting_ = false;
    ready_ = 0;
    ++next_;
    // The layout is tried only after a saved picture, so a shot counts at most one failure.
    if (!written || !engine::ui::WriteStageLayout(LayoutPathFor(path))) ++failures_;
    if (done()) {
      engine::Log::Info("screenshots taken; quitting");
      engine::Application::Quit();
    }
  });
}

}  // namespace game
