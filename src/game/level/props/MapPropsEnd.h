#pragma once
// The finish line. The nearest one decides the race length (the level runtime reads it at load);
// when the level completes it sets off its celebration effects one after another, and its banner
// shows the Chinese or English lettering to match the UI language.
#include <string>
#include <vector>

#include "game/level/MapProps.h"
#include "platform/core/Handle.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class MapPropsEnd : public MapProps {
 public:
  std::vector<engine::Handle<engine::GameObject>> triggerEffects;  // activated at the end
  std::vector<float> triggerDelays;                                // seconds after the end, one per effect
  engine::Handle<engine::MeshRenderer> changeLangMeshRender;       // optional banner
  std::string chineseMat;                                          // material resource paths for the banner
  std::string englishMat;

  MapPropsType type() const override { return MapPropsType::End; }
  // Subscribes to the level's completion and dresses the banner for the language.
  void Awake() override;
  void OnGameEnd();
};

}  // namespace game
