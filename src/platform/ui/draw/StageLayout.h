#pragma once
// What the stage shows, as JSON for tests and tools: every shown object with its path of names
// from the root ("root/UILayer/HUD1/BattleWindow/selfRank/rankTxt"; unnamed objects are "#<index>"),
// its kind, its rectangle in screen pixels from the top left (the upright bounding box of a turned
// object), the text of texts and buttons, and the texture of images:
//   {"screen": [w, h], "scale": s, "origin": [x, y],
//    "objects": [{"path": ..., "kind": "text", "rect": [x, y, w, h], "text": "3"}, ...]}
#include <string>

namespace engine::ui {

std::string StageLayoutJson();
// False (logged) when the file cannot be written.
bool WriteStageLayout(const std::string& path);

}  // namespace engine::ui
