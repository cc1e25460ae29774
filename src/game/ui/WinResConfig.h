#pragma once
// The UI package and item of every window's content, one entry per window class.
#include <span>
#include <string_view>

#include "game/ui/PackageComNamePair.h"

namespace game {

class WinResConfig {
 public:
  static const PackageComNamePair SceneEditorWindow;
  static const PackageComNamePair MainWindow;
  static const PackageComNamePair EndWindow;
  static const PackageComNamePair BattleWindow;
  static const PackageComNamePair FailWindow;
  static const PackageComNamePair SettingWindow;
  static const PackageComNamePair PauseWindow;
  static const PackageComNamePair CarAttributeWindow;
  static const PackageComNamePair CarComponentWindow;
  static const PackageComNamePair TipsWindow;
  static const PackageComNamePair RewardWindow;
  static const PackageComNamePair DuanWeiWindow;
  static const PackageComNamePair PackWindow;
  static const PackageComNamePair TryOutWindow;
  static const PackageComNamePair VersionUpdateWindow;
  static const PackageComNamePair IDFAWindow;
  static const PackageComNamePair SignWindow;
  static const PackageComNamePair OfflineRewardWindow;
  static const PackageComNamePair WatchAdRewardWindow;
  static const PackageComNamePair ItemFlyWindow;
  static const PackageComNamePair OpenBaoXiangWindow;

  // Every entry, in the order above.
  static std::span<const PackageComNamePair* const> All();
  // The entry of a window name; null when there is none.
  static const PackageComNamePair* Find(std::string_view windowName);
};

}  // namespace game
