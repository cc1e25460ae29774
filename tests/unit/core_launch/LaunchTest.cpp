// The start-up object in process: the whole sequence on the built content, the offline check and
// the lifecycle handler lists.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/app/Launch.h"
#include "game/app/StartScene.h"
#include "game/archive/Archive.h"
#include "game/archive/ArchiveClock.h"
#include "game/battle/MainScene.h"
#include "game/core/CoroutineManager.h"
#include "game/core/LogicSceneManager.h"
#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "game/screens/battle/TipsWindow.h"
#include "game/screens/meta/MainWindow.h"
#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "support/TestSession.h"
#include "support/TinyDisk.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using testsession::kFrame;

// Runs the real start-up against a temporary directory with on-disk preferences. Tests that change
// the content root or plant files under dir must do so before StartGame, because the tables are
// loaded during start-up.
class LaunchTest : public testsession::SessionTest {
 protected:
  LaunchTest() : SessionTest({.name = "launch", .prefsOnDisk = true}) {}

  void SetUp() override {
    SessionTest::SetUp();
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    // With the offset and the time pinned, the login day and the length of an absence depend on
    // nothing but the test's own calls to ArchiveClock::Advance.
    ArchiveClock::SetUtcOffset(0h);
    ArchiveClock::SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 10h);
  }

  // Scenes go first, while the pinned clock and the base session they may still use exist.
  void TearDown() override {
    LogicSceneManager::Singleton().DestroyAllScene();
    ArchiveClock::Reset();
    SessionTest::TearDown();
  }

  // Build only prepares the scene; the start-up sequence runs inside the first frame. The result
  // can exist and still be unfinished, so callers check isInitCmp as well.
  Launch* StartGame() {
    StartScene::Build();
    engine::Engine::RunFrame(kFrame);
    return Launch::Singleton();
  }

  // The home screen's queue of self-opening windows, or the window manager's while it is not live.
  static PopupQueue& Popups() {
    UIManager& ui = UIManager::Singleton();
    // The cast gives null for a null pointer as well as for a window of another type, so both
    // cases fall through to homePopups.
    if (auto* home = dynamic_cast<MainWindow*>(ui.GetWindow("MainWindow"))) return home->needPopupWins;
    return ui.homePopups;
  }

  int QueuedOfflinePopups() {
    int n = 0;
    // The comparison adds 0 or 1, so a popup queued twice counts as 2 and fails the tests that
    // expect one.
    for (const auto& entry : Popups().Entries()) n += entry.winName == "OfflineRewardWindow";
    return n;
  }
};

TEST_F(LaunchTest, StartUpRunsEveryStepAndEntersTheBattle) {
  Launch* launch = StartGame();
  ASSERT_NE(launch, nullptr);
  EXPECT_TRUE(launch->isInitCmp);
  // 0 means that no step failed; a stopped sequence reports the number of the step instead.
  EXPECT_EQ(launch->failedStep(), 0);
  EXPECT_TRUE(launch->gameObject()->isPersistent());
  EXPECT_NE(launch->GetComponent<CoroutineManager>(), nullptr);
  EXPECT_NE(ResHelper::audioHolder(), nullptr);
  EXPECT_TRUE(GameDataManager::Instance().AnythingContainer.isLoad);
  auto* scene = LogicSceneManager::Singleton().GetCurScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->sceneName, "MainScene");
  EXPECT_EQ(MainScene::Instance, scene);
  ASSERT_NE(MainScene::Instance->levelCfg, nullptr);
  // The first number in row 7 is the id of the car a new player owns. Reading it from the table
  // keeps the test valid when the content changes.
  int startingCar = GameDataManager::Instance().AnythingContainer.GetBean(7)->intArray()[0];
  EXPECT_TRUE(Archive::HaveCar(startingCar));
  EXPECT_EQ(Archive::GetLoginDay(), 1);
}

TEST_F(LaunchTest, StartUpLoadsThePackagesRegistersTheWindowsAndHooksTheAdButtons) {
  Launch* launch = StartGame();
  ASSERT_TRUE(launch && launch->isInitCmp);
  UIManager& ui = UIManager::Singleton();
  EXPECT_TRUE(ui.IsPackageLoaded("Base"));
  EXPECT_TRUE(ui.IsPackageLoaded("Main"));
  // The exact count together with the first and last names pins the registration list, so adding
  // or removing a window means updating this number.
  EXPECT_EQ(ui.windowInfos().size(), 21u);
  EXPECT_EQ(ui.windowInfos().front().scptName, "SceneEditorWindow");
  EXPECT_EQ(ui.windowInfos().back().scptName, "OpenBaoXiangWindow");
  for (const char* button : {"Button17", "Button6", "Button6(1)", "Button8", "Button19"}) {
    SCOPED_TRACE(button);
    EXPECT_NE(ui.FindExtension(ui.GetItemUrl("Main", button)), nullptr);
  }
  ASSERT_NE(UIManager::GetGlobalButtonAudio(), nullptr);
  EXPECT_EQ(UIManager::GetGlobalButtonAudio()->path(), "Sounds/click");
  // UILayer values 0 to 8 are cast from the loop counter, so nine layer roots must exist.
  for (int layer = 0; layer <= 8; ++layer) EXPECT_NE(ui.GetLayerRoot(static_cast<UILayer>(layer)), nullptr);
}

TEST_F(LaunchTest, MissingTablesStopTheSequenceBeforeTheFirstScene) {
  // Replaces the root chosen in SetUp with a directory that is never created, so the table load
  // finds no data.bytes.
  engine::Resources::SetContentRoot(dir / "no-content");
  engine::LogCapture log;
  Launch* launch = StartGame();
  ASSERT_NE(launch, nullptr);  // set at an earlier step
  EXPECT_FALSE(launch->isInitCmp);
  // The exact step number is checked, so renumbering the start-up steps means changing it here
  // too.
  EXPECT_EQ(launch->failedStep(), 14);
  EXPECT_EQ(LogicSceneManager::Singleton().GetCurScene(), nullptr);
  EXPECT_TRUE(log.Contains("data.bytes"));
}

// A damaged update of the tables must never keep the game from starting, nor touch the save.
struct BadUpdateCase {
  // Becomes the test's name suffix, so it must be unique and hold only characters that GoogleTest
  // accepts in names.
  const char* name;
  // Builds the damaged file from the packaged bytes. It is a plain function pointer, so only
  // lambdas without captures fit.
  std::string (*bytes)(const std::string& packaged);
  // A piece of the log text that tells this kind of damage from the others.
  const char* why;
};

class LaunchBadUpdateTest : public LaunchTest, public ::testing::WithParamInterface<BadUpdateCase> {};

TEST_P(LaunchBadUpdateTest, GivesWayToThePackagedTables) {
  std::ifstream in(std::filesystem::path(ROADBRAWL_CONTENT_DIR) / "ResEx" / "data.bytes", std::ios::binary);
  const std::string packaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unreadable source file would give an empty string and turn the truncated case into the
  // empty one, so the size is checked first.
  ASSERT_GT(packaged.size(), 1000u);
  const std::filesystem::path update = dir / "Config" / "res" / "data.bytes";
  std::filesystem::create_directories(update.parent_path());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before start-up reads it.
  std::ofstream(update, std::ios::binary) << GetParam().bytes(packaged);
  // These two keys are what GetCoin and GetLevelIndex read back below, which shows that the
  // fallback left the save alone.
  engine::PreferenceStore::Instance().SetInt("item_2", 77);
  engine::PreferenceStore::Instance().SetInt("levelIndexInTheme", 2);

  engine::LogCapture log;
  Launch* launch = StartGame();
  ASSERT_TRUE(launch && launch->isInitCmp);
  ASSERT_NE(MainScene::Instance, nullptr);
  EXPECT_NE(MainScene::Instance->levelCfg, nullptr) << "a level is loaded";
  // Exactly one message: the damaged file is reported once and not tried again.
  EXPECT_EQ(log.Count(update.string() + " does not load"), 1);
  EXPECT_TRUE(log.Contains("using the packaged data.bytes"));
  EXPECT_TRUE(log.Contains(GetParam().why));
  EXPECT_EQ(Archive::GetCoin(), 77);
  EXPECT_EQ(Archive::GetLevelIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchBadUpdateTest,
    ::testing::Values(
        BadUpdateCase{"garbage", [](const std::string&) { return std::string(4096, '\x5a'); }, "it holds no"},
        BadUpdateCase{"truncated", [](const std::string& p) { return p.substr(0, p.size() / 2); },
                      "cut short"},
        BadUpdateCase{"empty", [](const std::string&) { return std::string(); }, "the file is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh save whose files sit behind the budgeted VFS, which counts syncs and can make the disk
// full.
class LaunchSaveTest : public LaunchTest {
 protected:
  // The base set-up has already opened the store on the ordinary file system. It is closed and
  // opened again after Install so that its files go through the counting VFS.
  void SetUp() override {
    LaunchTest::SetUp();
    vfs().Install();
    store().Close();
    // The write-ahead log and shared-memory files must go with the database, or SQLite would find
    // leftovers of the old one beside the new file.
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(dir / ("prefs.sqlite" + std::string(suffix)));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a closed
    // store.
    ASSERT_TRUE(store().Open(dir));
  }
  // The store closes while the VFS that holds its files is still installed; the reverse order
  // would pull it from under an open database.
  void TearDown() override {
    store().Close();
    vfs().Uninstall();
    LaunchTest::TearDown();
  }
  static testsupport::BudgetVfs& vfs() { return testsupport::BudgetVfs::Get(); }
  static engine::PreferenceStore& store() { return engine::PreferenceStore::Instance(); }
};

// Writes cost no sync; the moments that must survive a power cut do.
TEST_F(LaunchSaveTest, WritesWaitForNoSyncAndTheSafePointsSync) {
  // Taken after SetUp, so the syncs of creating the database are not counted against start-up.
  const int before = vfs().syncs();
  ASSERT_TRUE(StartGame()->isInitCmp);
  for (int i = 0; i < 20; ++i) Archive::AddCoin(1);
  engine::Engine::RunFrame(kFrame);
  EXPECT_EQ(vfs().syncs(), before) << "the start on a fresh save and plain writes";

  struct Case {
    const char* name;
    std::function<void()> moment;
  };
  // All moments run in one session, one after the other, with quit last because it ends the
  // application's life.
  const Case cases[] = {
      {"end of a race", [] { MainScene::Instance->GameEnd(); }},
      {"a grant",
       [] {
         // The group lives until the lambda returns, so its destructor runs inside the measured
         // moment.
         Archive::Group grant;
         Archive::AddDiamond(5);
       }},
      {"losing focus", [] { engine::Engine::SendApplicationFocus(false); }},
      {"pause", [] { engine::Engine::SendApplicationPause(true); }},
      {"quit", [] { engine::Engine::SendApplicationQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves a fresh write pending, so each moment has something to sync. The count is read after
    // it, and the check asks for more syncs, not for a fixed number.
    Archive::AddCoin(1);
    const int syncs = vfs().syncs();
    c.moment();
    EXPECT_GT(vfs().syncs(), syncs);
  }
}

TEST_F(LaunchSaveTest, AFullDiskIsToldOnceInThePlayersLanguage) {
  ASSERT_TRUE(StartGame()->isInitCmp);
  UIManager& ui = UIManager::Singleton();
  ui.curLanguage = "english";
  vfs().SetBudget(0);
  // How many writes it takes before one cannot be stored is left open, so the loop stops at the
  // first unsaved change and gives up after 50.
  for (int i = 0; i < 50 && !store().HasUnsavedChanges(); ++i) Archive::AddCoin(1);
  ASSERT_TRUE(store().HasUnsavedChanges());
  // The notice is shown from the frame update, not from inside AddCoin.
  engine::Engine::RunFrame(kFrame);
  auto* tip = dynamic_cast<TipsWindow*>(ui.GetWindow("TipsWindow"));
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(tip->uis.tipTxt, nullptr);
  EXPECT_EQ(tip->uis.tipTxt->text(), "Progress can't be saved: the disk is full");

  // Blanking the text makes a repeated notice visible, since it would write the same words again.
  tip->uis.tipTxt->SetText("");
  Archive::AddCoin(1);  // waits with the others: no second notice
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(kFrame);
  EXPECT_EQ(tip->uis.tipTxt->text(), "") << "told once";
}

TEST_F(LaunchTest, FocusBeforeStartUpHasFinishedQueuesNothing) {
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", 10);
  engine::PreferenceStore::Instance().SetInt("OfflineMinutes", 0);  // left long ago
  // Builds the scene directly because StartGame would also run the first frame and finish
  // start-up.
  StartScene::Build();
  engine::Engine::SendApplicationFocus(true);  // before the first frame: start-up has not run
  EXPECT_EQ(QueuedOfflinePopups(), 0);
}

struct OfflineCase {
  const char* name;
  // Relative to the threshold in the table: 0 is exactly enough levels, -1 is one short.
  int passedLevels;
  std::chrono::minutes away;
  bool queued;
};

class LaunchOfflineTest : public LaunchTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(LaunchOfflineTest, ReturningAfterAnAbsence) {
  const OfflineCase& c = GetParam();
  Launch* launch = StartGame();
  ASSERT_TRUE(launch && launch->isInitCmp);
  int threshold = GameDataManager::Instance().AnythingContainer.GetBean(16)->intValue();
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", threshold + c.passedLevels);
  // Drops whatever start-up queued, so the front entry examined below can only come from the
  // return.
  Popups().Clear();

  engine::Engine::SendApplicationFocus(false);
  // The clock moves only between losing and regaining focus, so the measured absence is exactly
  // c.away.
  ArchiveClock::Advance(c.away);
  engine::Engine::SendApplicationFocus(true);

  // Fatal on purpose: front() below must not run on an empty queue.
  ASSERT_EQ(QueuedOfflinePopups(), c.queued ? 1 : 0);
  if (c.queued) {
    const auto& entry = Popups().Entries().front();
    EXPECT_EQ(entry.priority, 0);
    EXPECT_EQ(entry.msgId, 1);
    // any_cast throws if the payload is not an int, so this pins the type as well as the value;
    // AnHour must carry 60.
    EXPECT_EQ(std::any_cast<int>(entry.para), static_cast<int>(c.away.count()));
  }
}

// The first two cases sit on either side of the five-minute limit with just enough levels. The
// last is away long enough but one level short, so each condition is tested alone.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchOfflineTest,
                         ::testing::Values(OfflineCase{"FourMinutes", 0, 4min, false},
                                           OfflineCase{"FiveMinutes", 0, 5min, true},
                                           OfflineCase{"AnHour", 2, 60min, true},
                                           OfflineCase{"TooFewLevels", -1, 60min, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, WithoutAStoredLeaveTimeNothingIsQueued) {
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", 50);
  Launch* launch = StartGame();
  ASSERT_TRUE(launch && launch->isInitCmp);
  Popups().Clear();
  // Called directly because sending a loss of focus first could store the very leave time that
  // must be absent.
  launch->CheckOffline();
  EXPECT_EQ(QueuedOfflinePopups(), 0);
}

struct Listener {
  int focusCalls = 0;
  bool lastFocus = true;
  void OnFocus(bool f) {
    ++focusCalls;
    lastFocus = f;
  }
  // Has the same signature as OnFocus, so a handler made from it differs in the method pointer
  // alone.
  void Other(bool) {}
};

TEST_F(LaunchTest, HandlerListsAddAndRemoveByObjectAndMethod) {
  Launch* launch = StartGame();
  ASSERT_NE(launch, nullptr);
  Listener a;
  Listener b;
  size_t initial = launch->applicationFocus.size();
  EXPECT_EQ(initial, 2u);  // the no-op member and the battle scene (it pauses the race)

  // Removing an unknown handler must leave the list as it is, including the entries put there by
  // start-up.
  launch->UnRegisterApplicationFocusAct({&a, &Listener::OnFocus});  // never registered
  EXPECT_EQ(launch->applicationFocus.size(), initial);

  launch->RegisterApplicationFocusAct({&a, &Listener::OnFocus});
  launch->RegisterApplicationFocusAct({&b, &Listener::OnFocus});
  launch->UnRegisterApplicationFocusAct({&a, &Listener::Other});  // same object, other method
  EXPECT_EQ(launch->applicationFocus.size(), initial + 2);

  engine::Engine::SendApplicationFocus(false);
  EXPECT_EQ(a.focusCalls, 1);
  EXPECT_FALSE(a.lastFocus);
  EXPECT_FALSE(launch->IsFocus());

  launch->UnRegisterApplicationFocusAct({&a, &Listener::OnFocus});
  engine::Engine::SendApplicationFocus(true);
  EXPECT_EQ(a.focusCalls, 1);
  // b heard both events, the loss and the return; a was removed between them and stays at 1.
  EXPECT_EQ(b.focusCalls, 2);
  EXPECT_TRUE(launch->IsFocus());
}

}  // namespace
}  // namespace game
