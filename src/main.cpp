// The process entry: reads the command line, opens the player's data directory and the content,
// builds the start scene and runs frames in a window or headless.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "game/app/PageStatus.h"
#endif

#include "game/app/AutoplaySession.h"
#include "game/app/ContentCheck.h"
#include "game/app/GameComponents.h"
#include "game/app/Launch.h"
#include "game/app/StartScene.h"
#include "game/archive/ArchiveClock.h"
#include "game/autoplay/InputStateFinger.h"
#include "game/net/UWebView.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowScreenshots.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/WindowDriver.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AppVersion.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/text/TextMetricsFactory.h"

namespace {

// The page of --open-url, with its news in the log.
class DebugPage : public game::UWebView {
 protected:
  void OnStart(const std::string& url) override {
    engine::Log::Info("web view: loading " + engine::LoggableUrl(url));
  }
  void OnLoaded(const std::string& url) override {
    engine::Log::Info("web view: loaded " + engine::LoggableUrl(url));
  }
  void OnError(const std::string& message) override { engine::Log::Error("web view: " + message); }
  void OnCall(const std::string& message) override {
    engine::Log::Info("web view: the page says " + message);
  }
};

// CPU time used by the whole process so far, not wall time; main uses only the difference of two
// readings. For example, 2 s and 500,000,000 ns give 2.5.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page around the game reads its state through this (Module.status() in roadbrawl-pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* roadbrawl_status() {
  static std::string status;
  status = game::PageStatusJson();
  return status.c_str();
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = engine::ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "roadbrawl: %s\nTry 'roadbrawl --help'.\n", parsed.error.c_str());
    return 2;
  }
  const engine::CommandLine& options = *parsed.options;
  if (options.help) {
    std::fputs(engine::CommandLineHelp("roadbrawl").c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("roadbrawl %s\n", engine::AppVersion::Get().c_str());
    return 0;
  }

  std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::DefaultDataDirectory("roadbrawl") : options.dataDir;
  std::filesystem::path contentDir = options.contentDir.empty()
                                         ? std::filesystem::path(engine::ExecutableDirectory()) / "content"
                                         : std::filesystem::path(options.contentDir);
  if (options.checkContent) return game::RunContentCheck({contentDir, options.allowMissing}, stdout);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec)
    engine::Log::Error(
        fmt::format("cannot create the data directory {}: {}", dataDir.string(), ec.message()));
  if (!std::filesystem::is_directory(contentDir)) {
    engine::Log::Error(fmt::format("the content directory {} does not exist", contentDir.string()));
  }

  engine::Application::SetPersistentDataPath(dataDir.string());
  engine::Application::QuitOnTerminationSignals();
  engine::PreferenceStore::Instance().Open(dataDir);
  engine::SdkRuntime::Instance().SetDataDirectory(dataDir);
  engine::ApplyServiceSettings(dataDir, options.remoteConfigUrl);
  engine::Resources::SetContentRoot(contentDir);
  engine::PhysicsLayers::Instance().LoadFile((contentDir / "project" / "layers.json").string());
  // Component types that content names by type.
  game::RegisterAllComponents();
  engine::Random::InitState(options.seed);
  engine::ui::SetTextMetrics(engine::ui::CreateTextMetrics());
  // The game's canvas: portrait 540 units wide; a landscape window shows it as a centred column.
  engine::ui::UIStage::Instance().SetDesignSize(540, 960);

  game::StartScene::Build();
  // The debug page waits for the game to have started, so it shows over the first screen.
  std::unique_ptr<game::UWebView> debugPage;
  if (!options.openUrl.empty()) {
    engine::Engine::AddFrameCallback(engine::FramePhase::Input, 0,
                                     [&debugPage, url = options.openUrl](float) {
                                       game::Launch* launch = game::Launch::Singleton();
                                       if (debugPage || !launch || !launch->isInitCmp) return;
                                       debugPage = std::make_unique<DebugPage>();
                                       debugPage->Load(url);
                                     });
  }

  // Insets as a phone reports them, once the window manager is up (it starts with none).
  if (options.insetTop > 0 || options.insetBottom > 0) {
    engine::Engine::AddFrameCallback(
        engine::FramePhase::Input, 0, [&options, applied = false](float) mutable {
          game::Launch* launch = game::Launch::Singleton();
          if (applied || !launch || !launch->isInitCmp) return;
          applied = true;
          const engine::Vector2 screen = engine::ui::UIStage::Instance().screenSize();
          const float top = static_cast<float>(options.insetTop),
                      bottom = static_cast<float>(options.insetBottom);
          game::UIManager::Singleton().SetSafeArea(
              {0, top, screen.x, std::max(0.0f, screen.y - top - bottom)});
        });
  }

  bool windowed = !options.headless && engine::WindowDriver::DisplayAvailable();
  if (!windowed) {
    // The simulator plays to nobody: sounds keep their timing on the silent device.
    engine::AudioMixer::UseSilentDevice();
    engine::Haptics::UseNoDevice();
    // Nobody is there to read a browser window.
    engine::LinkOpener::SetHandler([](const std::string& url) {
      engine::Log::Info("link opener: headless, not opening " + engine::LoggableUrl(url));
    });
  }
  bool ran = false;
  int exitCode = 0;
  // The autopilot plays in the window as it does headless, one finger on the same input state.
  std::unique_ptr<game::AutoplaySession> autoplay;
  if (options.autoplay) {
    // The race lines are the only thing on standard output; the log goes to standard error.
    autoplay =
        std::make_unique<game::AutoplaySession>(options.levels, std::make_unique<game::InputStateFinger>(),
                                                stdout, options.days, options.racesPerDay);
    autoplay->pilot().meta().racesOnly = options.racesOnly;
  }
  const double cpuStart = CpuSeconds();
  if (windowed) {
    // Opened before the first frame, so the log says at once whether the game will be heard.
    engine::AudioMixer::Instance().EnsureDevice();
    engine::WindowOptions window;
    window.maxFrames = options.frames;
    window.maxSeconds = options.seconds;
    if (options.windowWidth > 0) {
      window.width = options.windowWidth;
      window.height = options.windowHeight;
    }
    window.fullscreen = options.fullscreen;
    window.vsync = options.vsync;
    window.screenshotPath = options.screenshot;
    window.quality = options.quality;
    if (options.frameTimeGiven) window.fixedFrameTime = options.frameTime;
    engine::WindowDriver* running = nullptr;
    game::WindowScreenshots shots(options.screenshotOn,
                                  [&running](std::string path, std::function<void(bool)> done) {
                                    if (running) running->RequestScreenshot(std::move(path), std::move(done));
                                  });
    window.beforeFrame = [&](float dt) {
      if (autoplay) autoplay->BeforeFrame(dt);
      shots.BeforeFrame(dt);
    };
    engine::WindowDriver driver(window);
    running = &driver;
    ran = driver.Run();
    if (ran && !options.screenshot.empty() && !driver.screenshotWritten()) exitCode = 1;
    if (ran && (!shots.done() || shots.failures() > 0)) {
      engine::Log::Error("not every --screenshot-on picture was taken");
      exitCode = 1;
    }
  }
  if (!ran && windowed) {
    // No window after all: the simulator runs, and plays to nobody.
    engine::AudioMixer::UseSilentDevice();
    engine::Haptics::UseNoDevice();
  }
  if (!ran) {
    if (!options.screenshot.empty() || !options.screenshotOn.empty()) {
      engine::Log::Error("--screenshot needs a window; none could be opened");
      return 1;
    }
    engine::HeadlessOptions headless;
    headless.frameTime = options.frameTime;
    headless.maxFrames = options.frames;
    headless.maxSeconds = options.seconds;
    engine::HeadlessDriver driver(headless);
    // The simulator's frames are the only clock: a run does not depend on how busy the machine is.
    // The SDKs' records carry the same time.
    game::ArchiveClock::FollowGameTime(game::ArchiveClock::Clock::now());
    engine::SdkRuntime::Instance().SetClock([] { return game::ArchiveClock::UtcNow(); });
    if (autoplay) {
      driver.SetBeforeFrame([&](int) { autoplay->BeforeFrame(headless.frameTime); });
    } else if (headless.maxFrames == 0 && headless.maxSeconds == 0.0f && !windowed) {
      engine::Log::Info("headless run without --frames or --seconds: runs until the game quits");
    }
    driver.Run();
  }
  if (autoplay) {
    const int autoplayExit = autoplay->Finish(CpuSeconds() - cpuStart);
    if (exitCode == 0) exitCode = autoplayExit;
  }

  if (debugPage) debugPage->Dispose();
  game::Launch* launch = game::Launch::Singleton();
  bool started = launch && launch->isInitCmp;
  engine::PreferenceStore::Instance().Close();
  if (!started) {
    engine::Log::Error("the game did not finish starting");
    return 1;
  }
  return exitCode;
}
