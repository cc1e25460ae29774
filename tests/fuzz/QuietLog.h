#pragma once
// Fuzz inputs are meant to be bad: the error lines they cause would only flood the console.
#include "platform/core/Log.h"

inline void QuietLog() {
  static const bool quiet = (engine::Log::SetConsole(false), true);
  (void)quiet;
}
