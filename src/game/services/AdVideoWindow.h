#pragma once
// The full-screen overlay of a running ad of the local network, on the top layer over every other
// window: "Video ad" (or "Ad" for an interstitial), the seconds left, and the close button
// `closeBtn`, which ends the ad at once whatever its length (a video closed early earns nothing).
// The ads presenter opens it and closes it when the ad ends.
#include <string>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/PackageComNamePair.h"
#include "game/ui/UILayer.h"
#include "platform/sdk/AdNetwork.h"
#include "ui/Main_AdVideoWindowUis.h"

namespace game {

class AdVideoWindow : public BoundWindow<Main_AdVideoWindowUis> {
 public:
  static constexpr const char* kName = "AdVideoWindow";
  static constexpr UILayer kLayer = UILayer::God;
  static constexpr int kSecondsTextId = 2102;  // "{0} s"
  static const PackageComNamePair kContent;

  AdVideoWindow() : BoundWindow(kName, kContent) {}

  // Registers the window with the window manager unless it is registered.
  static void Register();

  void OnInit() override;
  void OnClose() override;
  void OnSystemBackKey() override { PressClose(); }
  void SetLanguage(const std::string& lang) override;

  // Starts showing an ad of `format` that lasts `seconds`.
  void Play(engine::AdFormat format, double seconds);
  void SetSecondsLeft(double seconds);
  // What the close button does.
  void PressClose();

 private:
  void ShowSeconds();

  int shownSeconds_ = -1;
};

}  // namespace game
