#pragma once
// The layout of one level: which block and prop resources are placed where. Stored as JSON text
// (optionally Base64-wrapped) in the text resource the level row names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"

namespace game {

class LevelSceneConfig {
 public:
  struct BlockInfo {
    std::string path;  // resource of the block
    float z = 0;       // start z
    float len = 0;     // length along z
  };
  struct PropsInfo {
    std::string path;
    engine::Vector3 pos;  // world position
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 angle;  // Euler angles, degrees
  };

  std::vector<BlockInfo> mapBlocks;  // track order
  std::vector<PropsInfo> mapProps;   // ascending z

  std::string ToJson() const;
  // Overwrites the members present in the text. False (and a log line naming the fault) when the
  // text is not a JSON object or a member has the wrong shape; what was read before the fault stays.
  bool FromJson(std::string_view json);
};

}  // namespace game
