#include "game/screens/battle/TipsWindow.h"

#include <string>

#include "game/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UITextField.h"

namespace game {

void TipsWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  const auto* text = std::any_cast<std::string>(&para);
  if (uis.tipTxt) uis.tipTxt->SetText(text ? *text : std::string());
  hide_.Kill();
  // Game time on purpose: a tip raised under the pause stays until the game runs again.
  hide_ = engine::Tweens::DelayedCall(tweenOwner(), kShowTime,
                                      [] { UIManager::Singleton().HideWindow("TipsWindow"); });
}

}  // namespace game
