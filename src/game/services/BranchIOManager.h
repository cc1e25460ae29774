#pragma once
// Sink of the deep-link SDK. On its first frame it opens the SDK session; it takes events only when
// the app was opened from a link that carries control parameters, so ordinary runs send nothing.
// One per run, on a scene object of the start scene: a second one is destroyed.
#include <string>
#include <string_view>

#include "game/core/SingletonBehaviour.h"
#include "game/services/AnalyticsValue.h"

namespace engine {
struct DeepLink;
}

namespace game {

class BranchIOManager : public SingletonBehaviour<BranchIOManager> {
 public:
  void Start() override;

  // Dropped unless the session was opened from such a link.
  static void LogEvent(std::string_view name, const Params* paras);

  bool isInit = false;

 private:
  void OnSessionOpened(const engine::DeepLink& link, const std::string& error);
};

}  // namespace game
