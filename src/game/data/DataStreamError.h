#pragma once
// Failures of the table reader. They are caught inside the data layer (per table while loading) and
// never reach the rest of the game.
#include <stdexcept>
#include <string>

namespace game {

class DataStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data ended inside a value, a string or a list.
class EndOfStreamError : public DataStreamError {
 public:
  EndOfStreamError() : DataStreamError("Unable to read beyond the end of the stream.") {}
};

}  // namespace game
