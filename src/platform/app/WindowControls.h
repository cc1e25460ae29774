#pragma once
// What the game asks of the window: full screen or not, and whether the frame overlay (frame time,
// draw calls) shows. The window driver applies both before every frame; headless they are only
// kept. Main thread only.
namespace engine {

class WindowControls {
 public:
  static bool fullscreen();
  static void SetFullscreen(bool on);
  static void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

  static bool frameOverlayVisible();
  static void SetFrameOverlayVisible(bool visible);
  static void ToggleFrameOverlay() { SetFrameOverlayVisible(!frameOverlayVisible()); }

  // For the window driver. True, with the wanted state, once after every change of the request.
  static bool TakeFullscreenRequest(bool& fullscreen);
  // The state the window is in (opened full screen, or changed by the window manager), without a
  // request to change it.
  static void ReportFullscreen(bool on);
};

}  // namespace engine
