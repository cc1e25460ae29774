/*
 * Ties window classes to the UI packages that hold their layouts, in one pass over the UIManager
 * singleton. Each call pairs a class, given as the template argument, with the package field of
 * the WinResConfig entry of the same name, plus three flags. Nothing is kept here; the result of
 * the pass lives in the manager. The includes bring in the full window classes, which the template
 * calls are instantiated with.
 */
#include "game/app/CSWindowRegister.h"

#include "game/screens/battle/BattleWindow.h"
#include "game/screens/battle/EndWindow.h"
#include "game/screens/battle/FailWindow.h"
#include "game/screens/battle/ItemFlyWindow.h"
#include "game/screens/battle/PauseWindow.h"
#include "game/screens/battle/RewardWindow.h"
#include "game/screens/battle/TipsWindow.h"
#include "game/screens/meta/CarAttributeWindow.h"
#include "game/screens/meta/CarComponentWindow.h"
#include "game/screens/meta/DuanWeiWindow.h"
#include "game/screens/meta/IDFAWindow.h"
#include "game/screens/meta/MainWindow.h"
#include "game/screens/meta/OfflineRewardWindow.h"
#include "game/screens/meta/OpenBaoXiangWindow.h"
#include "game/screens/meta/PackWindow.h"
#include "game/screens/meta/SceneEditorWindow.h"
#include "game/screens/meta/SettingWindow.h"
#include "game/screens/meta/SignWindow.h"
#include "game/screens/meta/TryOutWindow.h"
#include "game/screens/meta/WatchAdRewardWindow.h"
#include "game/services/VersionUpdateWindow.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinResConfig.h"

namespace game {

// A new window needs its header above, an entry in WinResConfig and one call here. The calls don't
// use each other's results.
void CSWindowRegister::Register() {
  UIManager& ui = UIManager::Singleton();
  // The same identifier names two things in these calls: unqualified it is the window class, and
  // behind WinResConfig it is the entry whose package is read. The compiler doesn't check that the
  // two names match, so a copied line with only one of them changed can still build and pair a
  // class with another window's package.
  ui.ReqisterWindowType<SceneEditorWindow>(WinResConfig::SceneEditorWindow.package, false, false, false);
  ui.ReqisterWindowType<MainWindow>(WinResConfig::MainWindow.package, false, false, false);
  ui.ReqisterWindowType<EndWindow>(WinResConfig::EndWindow.package, false, false, false);
  ui.ReqisterWindowType<BattleWindow>(WinResConfig::BattleWindow.package, false, false, false);
  ui.ReqisterWindowType<FailWindow>(WinResConfig::FailWindow.package, false, false, false);
  ui.ReqisterWindowType<SettingWindow>(WinResConfig::SettingWindow.package, false, false, false);
  ui.ReqisterWindowType<PauseWindow>(WinResConfig::PauseWindow.package, false, false, false);
  ui.ReqisterWindowType<CarAttributeWindow>(WinResConfig::CarAttributeWindow.package, false, false, false);
  ui.ReqisterWindowType<CarComponentWindow>(WinResConfig::CarComponentWindow.package, false, false, false);
  ui.ReqisterWindowType<TipsWindow>(WinResConfig::TipsWindow.package, false, false, false);
  ui.ReqisterWindowType<RewardWindow>(WinResConfig::RewardWindow.package, false, false, false);
  ui.ReqisterWindowType<DuanWeiWindow>(WinResConfig::DuanWeiWindow.package, false, false, false);
  ui.ReqisterWindowType<PackWindow>(WinResConfig::PackWindow.package, false, false, false);
  ui.ReqisterWindowType<TryOutWindow>(WinResConfig::TryOutWindow.package, false, false, false);
  ui.ReqisterWindowType<VersionUpdateWindow>(WinResConfig::VersionUpdateWindow.package, false, false, false);
  ui.ReqisterWindowType<IDFAWindow>(WinResConfig::IDFAWindow.package, false, false, false);
  // AutoplaySession::NextDay asks for this popup with the string "SignWindow", spelled like the
  // class and the entry, so a rename has to take that string into account.
  ui.ReqisterWindowType<SignWindow>(WinResConfig::SignWindow.package, false, false, false);
  ui.ReqisterWindowType<OfflineRewardWindow>(WinResConfig::OfflineRewardWindow.package, false, false, false);
  ui.ReqisterWindowType<WatchAdRewardWindow>(WinResConfig::WatchAdRewardWindow.package, false, false, false);
  // Flying icons cover whatever is on top without taking its place.
  ui.ReqisterWindowType<ItemFlyWindow>(WinResConfig::ItemFlyWindow.package, true, true, false);
  // The one registration that sets the first two flags; the other windows pass false for all
  // three, so copy one of those lines for an ordinary window.
  ui.ReqisterWindowType<OpenBaoXiangWindow>(WinResConfig::OpenBaoXiangWindow.package, false, false, false);
}

}  // namespace game
