/*
 * Holds the window state in one function-local static that the game's setters write and the window
 * driver polls, with a flag marking a full screen change still to be applied.
 */
#include "platform/app/WindowControls.h"

namespace engine {
namespace {

struct State {
  bool fullscreen = false;
  bool fullscreenRequested = false;
  bool overlay = false;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool WindowControls::fullscreen() { return S().fullscreen; }

void WindowControls::SetFullscreen(bool on) {
  S().fullscreen = on;
  S().fullscreenRequested = true;
}

bool WindowControls::frameOverlayVisible() { return S().overlay; }
void WindowControls::SetFrameOverlayVisible(bool visible) { S().overlay = visible; }

bool WindowControls::TakeFullscreenRequest(bool& fullscreen) {
  // With nothing pending, the caller's variable is left untouched.
  if (!S().fullscreenRequested) return false;
  S().fullscreenRequested = false;
  fullscreen = S().fullscreen;
  return true;
}

void WindowControls::ReportFullscreen(bool on) {
  S().fullscreen = on;
  // Also drops a request not yet taken.
  S().fullscreenRequested = false;
}

}  // namespace engine
