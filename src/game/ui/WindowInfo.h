#pragma once
// One registered window class: how to build it, its live instance, and the flags that decide how
// it takes part in close-all, top-window judging and scene operations.
#include <functional>
#include <memory>
#include <string>

#include "game/ui/UILayer.h"
#include "platform/ui/UIRef.h"

namespace game {

class BaseWindow;

struct WindowInfo {
  using Factory = std::function<std::shared_ptr<BaseWindow>()>;

  Factory type;                       // builds a new instance of the class
  std::string scptName;               // the class name, also the window name
  engine::ui::UIRef<BaseWindow> ins;  // the live instance; the layer container owns it
  bool isCloseOnCloseAll = false;     // set on every open
  UILayer layer = UILayer::MainUI;    // layer of the last open
  bool ingoreSceneOprWhenOpen = false;
  // Never the top window; its opening, hiding and closing tell no window that it became top.
  bool invalidTopJudge = false;
  // After it opens, hides or closes, the window then on top is not told OnBecomeTop.
  bool invalidTopJudge2 = false;
  std::string packageName;
};

}  // namespace game
