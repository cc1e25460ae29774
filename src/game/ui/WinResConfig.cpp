/*
 * Defines the fixed table that maps each window name to its UI package and content item. The
 * entries are separate constants, so code can refer to one directly, and All gathers their
 * addresses for lookups by name through Find. A new window needs its declaration in the header, a
 * definition here and a place in the array in All.
 */
#include "game/ui/WinResConfig.h"

#include <array>

namespace game {

namespace {
// The item has the same name as the window: Entry("MainWindow", "Main") gives {"MainWindow",
// "Main", "MainWindow"}.
PackageComNamePair Entry(const char* name, const char* package) { return {name, package, name}; }
}  // namespace

// The one entry whose content is in the "Editor" package; the others use "Main".
const PackageComNamePair WinResConfig::SceneEditorWindow = Entry("SceneEditorWindow", "Editor");
const PackageComNamePair WinResConfig::MainWindow = Entry("MainWindow", "Main");
const PackageComNamePair WinResConfig::EndWindow = Entry("EndWindow", "Main");
const PackageComNamePair WinResConfig::BattleWindow = Entry("BattleWindow", "Main");
const PackageComNamePair WinResConfig::FailWindow = Entry("FailWindow", "Main");
const PackageComNamePair WinResConfig::SettingWindow = Entry("SettingWindow", "Main");
const PackageComNamePair WinResConfig::PauseWindow = Entry("PauseWindow", "Main");
const PackageComNamePair WinResConfig::CarAttributeWindow = Entry("CarAttributeWindow", "Main");
const PackageComNamePair WinResConfig::CarComponentWindow = Entry("CarComponentWindow", "Main");
const PackageComNamePair WinResConfig::TipsWindow = Entry("TipsWindow", "Main");
const PackageComNamePair WinResConfig::RewardWindow = Entry("RewardWindow", "Main");
const PackageComNamePair WinResConfig::DuanWeiWindow = Entry("DuanWeiWindow", "Main");
const PackageComNamePair WinResConfig::PackWindow = Entry("PackWindow", "Main");
const PackageComNamePair WinResConfig::TryOutWindow = Entry("TryOutWindow", "Main");
const PackageComNamePair WinResConfig::VersionUpdateWindow = Entry("VersionUpdateWindow", "Main");
const PackageComNamePair WinResConfig::IDFAWindow = Entry("IDFAWindow", "Main");
const PackageComNamePair WinResConfig::SignWindow = Entry("SignWindow", "Main");
const PackageComNamePair WinResConfig::OfflineRewardWindow = Entry("OfflineRewardWindow", "Main");
const PackageComNamePair WinResConfig::WatchAdRewardWindow = Entry("WatchAdRewardWindow", "Main");
const PackageComNamePair WinResConfig::ItemFlyWindow = Entry("ItemFlyWindow", "Main");
const PackageComNamePair WinResConfig::OpenBaoXiangWindow = Entry("OpenBaoXiangWindow", "Main");

std::span<const PackageComNamePair* const> WinResConfig::All() {
  // The size must match the list. Too small does not compile, but too large compiles and leaves
  // null pointers at the end, which Find would dereference. The array is static because the
  // returned span only points at it.
  static const std::array<const PackageComNamePair*, 21> all = {
      &SceneEditorWindow, &MainWindow,    &EndWindow,           &BattleWindow,        &FailWindow,
      &SettingWindow,     &PauseWindow,   &CarAttributeWindow,  &CarComponentWindow,  &TipsWindow,
      &RewardWindow,      &DuanWeiWindow, &PackWindow,          &TryOutWindow,        &VersionUpdateWindow,
      &IDFAWindow,        &SignWindow,    &OfflineRewardWindow, &WatchAdRewardWindow, &ItemFlyWindow,
      &OpenBaoXiangWindow};
  return all;
}

// Compares the full name, case included, one entry after another. The result points to a constant
// that lives as long as the program, so callers may keep it, but they must check for null.
const PackageComNamePair* WinResConfig::Find(std::string_view windowName) {
  for (const PackageComNamePair* entry : All()) {
    if (entry->name == windowName) return entry;
  }
  return nullptr;
}

}  // namespace game
