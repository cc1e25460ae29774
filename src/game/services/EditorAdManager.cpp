/*
 * Answers ad requests inside the call itself, running success and then close before it returns;
 * the error, interrupt and click actions are ignored.
 */
#include "game/services/EditorAdManager.h"

namespace game {

void EditorAdManager::ShowRewardedVideo(const std::string&, Action success, Action, Action close, Action,
                                        Action) {
  if (success) success();
  if (close) close();
}

void EditorAdManager::ShowInterstitial(const std::string&, Action onSuccess, Action, Action onClose, Action,
                                       Action) {
  if (onSuccess) onSuccess();
  if (onClose) onClose();
}

}  // namespace game
