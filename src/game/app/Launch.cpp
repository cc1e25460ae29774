#include "game/app/Launch.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "game/app/WindowManagerSetup.h"
#include "game/archive/Archive.h"
#include "game/archive/ArchiveClock.h"
#include "game/battle/InputManager.h"
#include "game/core/CoroutineManager.h"
#include "game/core/LogicSceneManager.h"
#include "game/data/GameDataManager.h"
#include "game/res/IOTools.h"
#include "game/res/ResHelper.h"
#include "game/services/AdSdkManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FireBaseManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/app/Application.h"
#include "platform/app/WindowControls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

// 100-nanosecond ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr long long kUnixEpochTicks = 621355968000000000LL;
// The first launch time is kept in UTC + 8 hours.
constexpr long long kEightHoursTicks = 288000000000LL;
constexpr long long kTicksPerSecond = 10000000LL;

// Tips shown when the save cannot be written.
constexpr int kTipSaveDiskFull = 1204;
constexpr int kTipSaveCannotWrite = 1205;

// The five advertisement buttons of the package "Main" whose icon follows video availability.
constexpr const char* kAdButtons[] = {"Button17", "Button6", "Button6(1)", "Button8", "Button19"};

long long UtcNowTicks() {
  auto since = ArchiveClock::UtcNow().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 + kUnixEpochTicks;
}

// "yyyy-MM-dd HH:mm:ss" of a tick count read as a UTC date-time.
std::string FormatTicks(long long ticks) {
  std::time_t seconds = static_cast<std::time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
  if (ticks < kUnixEpochTicks && (ticks - kUnixEpochTicks) % kTicksPerSecond != 0) --seconds;
  std::tm tm{};
  if (!gmtime_r(&seconds, &tm)) return {};
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

Launch* Launch::Singleton() { return dynamic_cast<Launch*>(AppLifecycle::Singleton()); }

void Launch::QuitGame() { engine::Application::Quit(); }

std::string Launch::GetPlatform() { return engine::Application::platform(); }

void Launch::Start() {
  if (!RunStartUp()) {
    engine::Log::Error(fmt::format("start-up stopped at step {}", failedStep_));
  }
}

void Launch::LogLogin() {
  auto& prefs = engine::PreferenceStore::Instance();
  if (!prefs.HasKey("firstLaunchTime")) {
    // In the file once set (kill-safe); the first safe point makes it survive a power cut too.
    prefs.SetString("firstLaunchTime", std::to_string(UtcNowTicks() + kEightHoursTicks));
  }
  std::string stored = prefs.GetString("firstLaunchTime");
  std::string userRegister;
  try {
    size_t used = 0;
    long long ticks = std::stoll(stored, &used);
    if (used != stored.size()) throw std::invalid_argument("trailing characters");
    userRegister = FormatTicks(ticks);
  } catch (const std::exception&) {
    // A damaged value must not keep the game from starting; the login event goes without the date.
    engine::Log::Error(fmt::format("firstLaunchTime is not a tick count: \"{}\"", stored));
  }
  Params params;
  params.Add("map_level", Archive::TotalPassLevelCount() + 1);
  params.Add("user_register", userRegister);
  AnalyticsManager::LogEvent("UEvent_Login", &params);
}

bool Launch::LoadTables() {
  constexpr std::string_view kName = "data.bytes";
  GameDataManager& tables = GameDataManager::Instance();
  // An update that does not load whole must not leave the player with a game that cannot start; the
  // packaged tables always can.
  if (IOTools::IsResInUpdateDir(kName)) {
    auto update = IOTools::GetResFileDataFromUpdateDir(kName);
    std::string problem = "it cannot be read";
    if (update && tables.loadAll(*update, &problem)) return true;
    engine::Log::Errorf("{} does not load ({}); using the packaged data.bytes",
                        IOTools::getUpdateResPath(kName), problem);
    tables.Clear();
  }
  auto packaged = IOTools::GetPackageFileData(kName);
  if (!packaged) return false;
  std::string problem;
  if (!tables.loadAll(*packaged, &problem))
    engine::Log::Errorf("the packaged data.bytes does not load whole ({})", problem);
  return true;
}

bool Launch::RunStartUp() {
  // 1-3: tweens, remote configuration and analytics.
  engine::Tweens::Init(2000);
  FireBaseManager::Init();
  if (!AnalyticsManager::Instance) {
    failedStep_ = 3;
    engine::Log::Error("the analytics manager is missing from the start scene");
    return false;
  }
  AnalyticsManager::Instance->Init();
  // 4-6: first launch time and the login event.
  LogLogin();
  // 7-11: this object, resources, the task scheduler, files; kept across scene loads.
  BecomeSingleton();
  ResHelper::Init();
  gameObject()->AddComponent<CoroutineManager>();
  IOTools::Init(engine::Application::persistentDataPath(), engine::Resources::ContentRoot());
  engine::DontDestroyOnLoad(gameObject());
  // 12-13: the window manager, the package "Main" and the advertisement buttons.
  InitWindowManager();
  UIManager& ui = UIManager::Singleton();
  ui.LoadPackage("Main");
  auto adButtonHook = std::make_shared<UIManager::CreationHook>(
      [](const UIManager::CreatedObject& created) { AdSdkManager::AddHandle(created); });
  for (const char* name : kAdButtons) ui.SetUIButtonExtension("Main", name, adButtonHook);
  // 14: the design tables.
  if (!LoadTables()) {
    failedStep_ = 14;
    engine::Log::Error("data.bytes was found neither in the update directory nor in the package");
    return false;
  }
  // 15-16: input and the click sound of every button.
  InputManager::Singleton().Init();
  InputManager::Singleton().RegisterActionDownHandle(
      InputManager::ActionDownCallback(this, &Launch::OnControlAction));
  UIManager::SetGlobalButtonAudio(ResHelper::GetSoundClip(1008));
  // 17: the day roll-over. The new day number and the reset it calls for go in one group: a save
  // that had the one without the other would never reset that day's counters.
  {
    Archive::Group rollOver(Archive::GroupEnd::Commit);
    Archive::LogFirstEntryTime();
    if (Archive::CheckCrossDay()) Archive::OnCrossDay();
  }
  // 18-20: ads, done, the first logic scene.
  AdSdkManager::Instance().Init();
  isInitCmp = true;
  LogicSceneManager::Singleton().EnterScene("MainScene");
  return true;
}

void Launch::LateUpdate() {
  InputManager::Singleton().HandleInput(engine::Time::deltaTime());
  if (isInitCmp) ShowSaveFailure();
  UIManager::Singleton().Update();
}

void Launch::ShowSaveFailure() {
  auto failure = engine::PreferenceStore::Instance().TakeWriteFailure();
  if (!failure) return;
  const bool full = *failure == engine::PreferenceStore::WriteFailure::DiskFull;
  UIManagerExtension::ShowTip(UIManager::Singleton(), full ? kTipSaveDiskFull : kTipSaveCannotWrite);
}

void Launch::OnControlAction(ControlAction action) {
  if (action == ControlAction::Fullscreen) engine::WindowControls::ToggleFullscreen();
  if (action == ControlAction::FrameOverlay) engine::WindowControls::ToggleFrameOverlay();
}

void Launch::OnApplicationPause(bool paused) {
  applicationPauseAction.Invoke(paused);
  if (paused) Archive::SafePoint();
}

void Launch::OnApplicationQuit() {
  applicationExit.Invoke();
  Archive::SafePoint();
}

void Launch::OnApplicationFocus(bool focused) {
  applicationFocus.Invoke(focused);
  focus = focused;
  if (focused) {
    CheckOffline();
  } else {
    Archive::SetOfflineTime();
    Archive::SafePoint();
  }
}

void Launch::CheckOffline() {
  if (!isInitCmp) return;
  int count = Archive::TotalPassLevelCount();
  int minutes = Archive::GetOfflineMinutes();
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(16);
  if (minutes < 5 || !row || count < row->intValue()) return;
  UIManagerExtension::RegisterPopup(UIManager::Singleton(), "OfflineRewardWindow", 0, 1, std::any(minutes));
}

void Launch::OnDestroy() {
  InputManager::Singleton().UnRegisterActionDownHandle(
      InputManager::ActionDownCallback(this, &Launch::OnControlAction));
  AppLifecycle::OnDestroy();
}

}  // namespace game
