#pragma once
// Picks the text metrics for this machine.
#include <memory>

#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

// FreeType over the system fonts when fontconfig finds one, else the fixed approximation; logs
// which (and the font files) once per call.
std::shared_ptr<const ITextMetrics> CreateTextMetrics();

}  // namespace engine::ui
