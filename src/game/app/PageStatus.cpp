/*
 * Reports start-up, top window and race state as JSON, asking the window manager and race scene
 * only after start-up has finished.
 */
#include "game/app/PageStatus.h"

#include <nlohmann/json.hpp>

#include "game/app/Launch.h"
#include "game/battle/MainScene.h"
#include "game/ui/UIManager.h"
#include "platform/app/Application.h"

namespace game {

std::string PageStatusJson() {
  const Launch* launch = Launch::Singleton();
  const bool started = launch && launch->isInitCmp;
  nlohmann::json status = {
      {"started", started},
      {"top", started ? UIManager::Singleton().GetTopWindow() : std::string()},
      {"racing",
       started && MainScene::Instance && !MainScene::Instance->pause && !engine::Application::isPaused()},
  };
  // Invalid UTF-8 in the window name is replaced; the strict handler would throw.
  return status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace game
