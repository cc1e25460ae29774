#pragma once
// A content file read whole: level layouts, configuration texts, binary blobs. `text` holds the
// bytes as they are in the file (no decoding), so binary files survive as well.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct TextAsset {
  std::string name;  // the file name without its extension
  std::string text;

  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }
};

using TextAssetRef = std::shared_ptr<const TextAsset>;

}  // namespace engine
