/*
 * Provides the package data, the probe window and the event collector that the window tests share.
 * SetUp writes three package descriptions to disk and points the resource root at them, so a test
 * can replace a file or the root before it calls Start. After Start, Probe registers a window type
 * whose instances build their content from Main and write their hooks to one log, which Take reads
 * and empties. Bus events travel separately: an EventRecorder sees just what is raised during its
 * own lifetime.
 */
#pragma once
// A fresh window manager on a small test content directory: package "Base" with the layer root,
// a "Main" of plain and animated window items, an "Editor" for the scene editor. Windows under test
// are probes that record their hooks; frames are 1/60 s.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "support/TestSession.h"

namespace game::testing {

// The nine layer components are listed from back to front, in the order in which the layer test
// expects their names. The two graphs after them start with height 0, so without insets the bars
// take up no room.
inline constexpr const char* kBasePackage = R"({
  "name": "Base",
  "items": [ { "name": "UILayer", "kind": "component", "width": 540, "height": 960, "children": [
    { "name": "Bottom", "kind": "component", "width": 540, "height": 960 },
    { "name": "MainUI", "kind": "component", "width": 540, "height": 960 },
    { "name": "HUD1", "kind": "component", "width": 540, "height": 960 },
    { "name": "HUD3", "kind": "component", "width": 540, "height": 960 },
    { "name": "Popup", "kind": "component", "width": 540, "height": 960 },
    { "name": "Notice", "kind": "component", "width": 540, "height": 960 },
    { "name": "Guide", "kind": "component", "width": 540, "height": 960 },
    { "name": "Loading", "kind": "component", "width": 540, "height": 960 },
    { "name": "God", "kind": "component", "width": 540, "height": 960 },
    { "name": "topNotSafeAreaGraph", "kind": "graph", "width": 540, "height": 0, "touchable": false },
    { "name": "bottomNotSafeAreaGraph", "kind": "graph", "width": 540, "height": 0, "touchable": false } ] } ]
})";

// Window items: "Plain" opens at once; "Bounce*" carry the bounce-in placeholder with their mask
// data; "Transit" has open and close transitions beside a placeholder.
inline constexpr const char* kMainPackage = R"({
  "name": "Main",
  "items": [
    { "name": "Button17", "kind": "button", "width": 100, "height": 40 },
    { "name": "Cell", "kind": "component", "width": 50, "height": 50,
      "children": [ { "name": "icon", "kind": "loader", "width": 50, "height": 50, "url": "ui://Main/Badge" } ] },
    { "name": "Badge", "kind": "component", "width": 20, "height": 20,
      "children": [ { "name": "dot", "kind": "graph", "width": 10, "height": 10 } ] },
    { "name": "Plain", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "ok", "src": "ui://Main/Button17", "x": 10, "y": 10 },
                    { "name": "label", "kind": "text", "text": "hi" },
                    { "name": "list", "kind": "list", "width": 200, "height": 200 } ],
      "controllers": [ { "name": "page", "pages": ["a", "b"] } ] },
    { "name": "Bounce", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "0.6" } ] },
    { "name": "BounceTiny", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "0.001" } ] },
    { "name": "BounceZero", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "0" } ] },
    { "name": "BounceNoData", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph" } ] },
    { "name": "BounceWord", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "dim" } ] },
    { "name": "Transit", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "0.6" },
                    { "name": "bg", "kind": "graph", "width": 540, "height": 960 } ],
      "transitions": [
        { "name": "openAni", "tracks": [ { "target": "bg", "keys": [ { "time": 0, "alpha": 0 }, { "time": 0.4, "alpha": 1 } ] } ] },
        { "name": "closeAni", "tracks": [ { "target": "bg", "keys": [ { "time": 0, "alpha": 1 }, { "time": 0.4, "alpha": 0 } ] } ] } ] },
    { "name": "MainWindow", "kind": "component", "width": 540, "height": 960 },
    { "name": "TipsWindow", "kind": "component", "width": 540, "height": 960 },
    { "name": "RewardWindow", "kind": "component", "width": 540, "height": 960 },
    { "name": "ItemFlyWindow", "kind": "component", "width": 540, "height": 960 },
    { "name": "OpenBaoXiangWindow", "kind": "component", "width": 540, "height": 960 },
    { "name": "SignWindow", "kind": "component", "width": 540, "height": 960,
      "children": [ { "name": "AutoFadeInAnimation", "kind": "graph", "data": "0.6" } ] }
  ]
})";

// Kept apart from Main, which Start loads, so that tests can watch a package being loaded on
// demand and unloaded again.
inline constexpr const char* kEditorPackage = R"({
  "name": "Editor",
  "items": [ { "name": "SceneEditorWindow", "kind": "component", "width": 540, "height": 960 } ]
})";

// A window that records its hooks as "<name>:<hook>" lines in a shared log.
class ProbeWindow : public BaseWindow {
 public:
  // The item names a component in Main and need not match the window's name, so several probes can
  // share "Plain". The log is handed in and shared by all probes of a test.
  ProbeWindow(std::string name, std::string item, std::shared_ptr<std::vector<std::string>> log)
      : BaseWindow(std::move(name)), item_(std::move(item)), log_(std::move(log)) {}

  // "init" is recorded before the content is created, so it comes first in the log whatever
  // building the page sets off. An empty item leaves the window without a content pane.
  void OnInit() override {
    Record("init");
    if (!item_.empty()) SetContentPane(UIManager::Singleton().CreateUIPage("Main", item_, true));
  }
  void OnShown() override { Record("shown"); }
  void OnHide() override { Record("hide"); }
  void OnOpenAnimationCmp() override { Record("opened"); }
  void OnClose() override { Record("close"); }
  void OnSystemBackKey() override { Record("back"); }
  void OnBecomeTop() override { Record("top"); }
  void SetLanguage(const std::string& lang) override { Record("lang " + lang); }
  // The log line holds just the id. The payload is kept in messages, so a test can check its type
  // and value as well.
  void HandleMessage(int msgId, const std::any& para) override {
    Record("msg " + std::to_string(msgId));
    messages.emplace_back(msgId, para);
  }

  std::vector<std::pair<int, std::any>> messages;

 private:
  void Record(const std::string& what) { log_->push_back(name() + ":" + what); }
  std::string item_;
  // Shared ownership keeps the log alive and readable after the window is gone, so the "hide" and
  // "close" lines of a disposed probe are not lost.
  std::shared_ptr<std::vector<std::string>> log_;
};

// Each test gets its own fixture object, and with it an empty log and freshly written package
// files.
class WindowsTest : public testsession::SessionTest {
 protected:
  WindowsTest() : SessionTest({.name = "ui-windows", .prefsOnDisk = true, .data = "data"}) {}

  void SetUp() override {
    // The base class must set up first, since the steps below work inside the session's directory.
    SessionTest::SetUp();
    // An output file stream does not create folders, so the directory has to exist before the
    // first Write.
    std::filesystem::create_directories(dir / "content" / "UI");
    Write("UI/Base.json", kBasePackage);
    Write("UI/Main.json", kMainPackage);
    Write("UI/Editor.json", kEditorPackage);
    engine::Resources::SetContentRoot(dir / "content");
  }

  // The path is relative to the content directory. Opening the stream empties an existing file, so
  // a second Write to the same path replaces the first.
  void Write(const std::string& path, const std::string& text) const {
    std::ofstream(dir / "content" / path) << text;
  }

  // Init, the package "Main", and probe windows registered after the game's own.
  void Start() {
    // The manager must be set up before a package is loaded into it. Anything that changes the
    // package files or the content root belongs before this call.
    InitWindowManager();
    ui().LoadPackage("Main");
  }
  // Registers the type without opening it. Registration order matters to the tests, as
  // CloseAllWindow follows it, and every probe counts as a window of Main.
  void Probe(const std::string& name, const std::string& item, bool invalidTopJudge = false,
             bool invalidTopJudge2 = false, bool ingoreSceneOpr = false) {
    // The factory captures a copy of the pointer and not the fixture itself, so windows it builds
    // later still write to the same log.
    auto shared = log;
    ui().ReqisterWindowType(
        [name, item, shared] { return std::make_shared<ProbeWindow>(name, item, shared); }, name, "Main",
        invalidTopJudge, invalidTopJudge2, ingoreSceneOpr);
  }
  ProbeWindow* Window(const std::string& name) const {
    // Gives null both when no such window is alive and when the name belongs to a window that is
    // not a probe.
    return dynamic_cast<ProbeWindow*>(ui().GetWindow(name));
  }

  // Log lines since the last call.
  std::vector<std::string> Take() {
    // The lines are copied and the vector is then cleared in place. Putting a new vector in log
    // instead would leave live probes writing to the old one.
    std::vector<std::string> lines = *log;
    log->clear();
    return lines;
  }

  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

// Collects the window events of the bus with their payloads.
class EventRecorder {
 public:
  // One handler serves all the ids, and the id passed with each event tells them apart later.
  explicit EventRecorder(std::vector<int> ids) : ids_(std::move(ids)) {
    for (int id : ids_) EventDispatcher::Singleton().AddListener(id, handler_);
  }
  // The handler points back at this object, so it has to leave the dispatcher before the object
  // goes. This also keeps one test's recorder out of the next test's events.
  ~EventRecorder() {
    for (int id : ids_) EventDispatcher::Singleton().RemoveListener(id, handler_);
  }
  // Holds events of all ids in order of arrival. Tests clear it directly to start a new stretch.
  std::vector<std::pair<int, std::string>> events;
  // Picks out the payloads for one id and keeps their order, so repeated events show up as
  // repeated names.
  std::vector<std::string> Of(int id) const {
    std::vector<std::string> out;
    for (const auto& [e, name] : events)
      if (e == id) out.push_back(name);
    return out;
  }

 private:
  std::vector<int> ids_;
  // The pointer form of any_cast returns null on another payload type instead of throwing, and
  // such an event is stored with an empty name. Because the lambda captures this, a recorder must
  // not be copied or moved while it listens.
  EventAction handler_{HandlerId::Tagged(this, 7), [this](int id, const std::any& para) {
                         const auto* name = std::any_cast<std::string>(&para);
                         events.emplace_back(id, name ? *name : std::string());
                       }};
};

}  // namespace game::testing
