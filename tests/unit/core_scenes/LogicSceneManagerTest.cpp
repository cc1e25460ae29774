/*
 * Drives the scene manager singleton through enter, exit and destroy sequences and compares the
 * order of lifecycle hooks with expected lists. Recording scenes, a probe around the garage scene
 * and the window-closing hook all append to one shared journal, so events from different sources
 * fall into a single order. Taking the journal also empties it, which separates the steps under
 * check from those before them. The fixture installs factories, hook and stage template before a
 * test, then destroys the scenes and restores what a test may have replaced, because the manager
 * is shared between tests.
 */
#include <memory>
#include <string>
#include <vector>

#include "game/core/CarsScene.h"
#include "game/core/LogicSceneManager.h"
#include "game/core/ShopScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/res/Resources.h"
#include "unit/core_scenes/SceneFixture.h"

namespace {

using game::LogicSceneBase;
using game::LogicSceneManager;
using scenestest::RunFrames;

std::vector<std::string> g_journal;

// Writes "<name>.<hook>" for every hook.
class RecordingScene : public LogicSceneBase {
 public:
  explicit RecordingScene(bool survivesExit, bool endScene = false) : survives_(survivesExit) {
    isEndScene = endScene;
  }
  void Init() override {
    // Only the surviving case writes ExitDestory; otherwise the inherited value stays, and with it
    // TempScene is destroyed on leaving.
    if (survives_) ExitDestory = false;
    Note("Init");
  }
  void Show() override { Note("Show"); }
  void Hide() override { Note("Hide"); }
  void Destroy() override { Note("Destroy"); }

 private:
  // sceneName is read when the hook runs, so the name must be set before Init for entries such as
  // "MainScene.Init" to come out right.
  void Note(const char* hook) { g_journal.push_back(sceneName + "." + hook); }
  bool survives_;
};

// Garage events interleaved with the journal, so the fog can be checked at each switch.
class CarsProbe : public game::CarsScene {
 public:
  // The base hook runs first, so an entry appears only once the garage has done its own work for
  // that step. Destroy is not overridden and leaves no entry.
  void Init() override {
    CarsScene::Init();
    g_journal.push_back("CarsScene.Init");
  }
  void Show() override {
    CarsScene::Show();
    g_journal.push_back("CarsScene.Show");
  }
  void Hide() override {
    CarsScene::Hide();
    g_journal.push_back("CarsScene.Hide");
  }
};

using Journal = std::vector<std::string>;

class LogicSceneManagerTest : public scenestest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The flags are tied to the names: MainScene survives leaving, TempScene does not, and
    // EndScene survives and also counts as an end scene.
    LogicSceneManager::RegisterScene("MainScene", [] { return std::make_shared<RecordingScene>(true); });
    LogicSceneManager::RegisterScene("TempScene", [] { return std::make_shared<RecordingScene>(false); });
    LogicSceneManager::RegisterScene("EndScene", [] { return std::make_shared<RecordingScene>(true, true); });
    // Builds a root with two named children under the given parent. The counter tells a reused
    // stage from one built again.
    engine::Resources::RegisterTemplate(game::CarsScene::kStageTemplate, [this](engine::Transform* parent) {
      ++stagesMade;
      auto* root = engine::GameObject::Create("CarsSceneRoot", parent);
      engine::GameObject::Create("CarRoot", root->transform());
      engine::GameObject::Create("LevelUpEftRoot", root->transform());
      return root;
    });
    LogicSceneManager::SetCloseWindowHook([](const std::string& name, bool dispose) {
      g_journal.push_back("close " + name + (dispose ? " 1" : " 0"));
    });
    // Cleared last, so nothing recorded earlier is counted for the test.
    g_journal.clear();
  }
  void TearDown() override {
    // Scenes go first, while the hook and the template are still installed; entries this adds are
    // dropped by the next SetUp.
    mgr().DestroyAllScene();
    mgr().changeSceneCloseWindowNames.clear();
    LogicSceneManager::SetCloseWindowHook(nullptr);
    // A test may have put CarsProbe under this name, so the plain garage is registered again.
    LogicSceneManager::RegisterScene<game::CarsScene>("CarsScene");
    // The template's lambda holds this fixture's address and must not outlive it.
    engine::Resources::UnregisterTemplate(game::CarsScene::kStageTemplate);
    SceneTest::TearDown();
  }
  static LogicSceneManager& mgr() { return LogicSceneManager::Singleton(); }
  static Journal Take() { return std::exchange(g_journal, {}); }
  int stagesMade = 0;
};

TEST_F(LogicSceneManagerTest, EnteringTheCurrentSceneAgainDoesNothing) {
  mgr().EnterScene("MainScene");
  mgr().EnterScene("MainScene");
  EXPECT_EQ(Take(), (Journal{"MainScene.Init", "MainScene.Show"}));
  ASSERT_NE(mgr().GetCurScene(), nullptr);
  EXPECT_EQ(mgr().GetCurScene()->sceneName, "MainScene");
  EXPECT_EQ(mgr().GetCurScene()->prevScene, nullptr);
}

TEST_F(LogicSceneManagerTest, GarageShopGarageReusesScenesAndTogglesFog) {
  // Must come before the garage is first entered, because the static_cast below relies on the
  // scene being a CarsProbe.
  LogicSceneManager::RegisterScene<CarsProbe>("CarsScene");
  // Fog starts on, so that the garage turning it off can be seen.
  engine::RenderSettings::SetFog(true);
  mgr().EnterScene("MainScene");
  mgr().EnterScene("CarsScene");
  auto* garage = static_cast<CarsProbe*>(mgr().GetCurScene());
  EXPECT_FALSE(engine::RenderSettings::fog());
  engine::Transform* root = garage->GetSceneRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->position(), engine::Vector3(500.0f, -500.0f, -500.0f));
  EXPECT_NE(root->Find("CarRoot"), nullptr);
  EXPECT_TRUE(root->gameObject()->activeSelf());

  mgr().EnterScene("ShopScene");
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_FALSE(root->gameObject()->activeSelf());
  mgr().EnterScene("CarsScene");
  EXPECT_FALSE(engine::RenderSettings::fog());
  EXPECT_TRUE(root->gameObject()->activeSelf());

  // The second visit adds a Show but no Init, which agrees with the single stage and the unchanged
  // pointer below. ShopScene does not write to the journal.
  EXPECT_EQ(Take(), (Journal{"MainScene.Init", "MainScene.Show", "MainScene.Hide", "CarsScene.Init",
                             "CarsScene.Show", "CarsScene.Hide", "CarsScene.Show"}));
  EXPECT_EQ(stagesMade, 1);
  EXPECT_EQ(mgr().GetCurScene(), garage);
  // The link follows the latest entry, so it names ShopScene and not MainScene.
  EXPECT_EQ(garage->prevScene.get(), mgr().FindScene("ShopScene"));
}

TEST_F(LogicSceneManagerTest, ExitFromTheFirstSceneGoesToMainScene) {
  mgr().EnterScene("MainScene");
  Take();
  // With no previous scene the exit falls back to MainScene, even when that is the scene being
  // left: it is hidden and shown again without a second Init.
  mgr().ExitCurScene();
  EXPECT_EQ(Take(), (Journal{"MainScene.Hide", "MainScene.Show"}));
  EXPECT_EQ(mgr().GetCurScene()->sceneName, "MainScene");

  // Starting over makes ShopScene the first scene, so the fallback now has to create MainScene,
  // hence the Init.
  mgr().DestroyAllScene();
  mgr().EnterScene("ShopScene");
  Take();
  mgr().ExitCurScene();
  EXPECT_EQ(Take(), (Journal{"MainScene.Init", "MainScene.Show"}));
  EXPECT_EQ(mgr().GetCurScene()->prevScene, nullptr);
}

TEST_F(LogicSceneManagerTest, ExitReturnsToThePreviousScene) {
  mgr().EnterScene("MainScene");
  mgr().EnterScene("ShopScene");
  Take();
  mgr().ExitCurScene();
  EXPECT_EQ(Take(), (Journal{"MainScene.Show"}));
  EXPECT_EQ(mgr().GetCurScene()->sceneName, "MainScene");
}

TEST_F(LogicSceneManagerTest, SceneThatDoesNotSurviveIsDestroyedOnEveryExit) {
  mgr().EnterScene("TempScene");
  mgr().EnterScene("MainScene");
  EXPECT_EQ(Take(), (Journal{"TempScene.Init", "TempScene.Show", "TempScene.Hide", "TempScene.Destroy",
                             "MainScene.Init", "MainScene.Show"}));
  // The name keeps its entry after destruction, but the entry no longer holds a scene.
  EXPECT_TRUE(mgr().HasSceneEntry("TempScene"));
  EXPECT_EQ(mgr().FindScene("TempScene"), nullptr);

  // Going back to the destroyed scene stores it again and sets it up anew.
  mgr().ExitCurScene();
  EXPECT_EQ(Take(), (Journal{"MainScene.Hide", "TempScene.Init", "TempScene.Show"}));
  EXPECT_NE(mgr().FindScene("TempScene"), nullptr);

  mgr().EnterScene("MainScene");
  mgr().EnterScene("TempScene");
  // MainScene survived and only needs Show, while TempScene goes through Init again.
  EXPECT_EQ(Take(), (Journal{"TempScene.Hide", "TempScene.Destroy", "MainScene.Show", "MainScene.Hide",
                             "TempScene.Init", "TempScene.Show"}));
}

TEST_F(LogicSceneManagerTest, SceneEnteredFromAnEndSceneDoesNotRememberIt) {
  mgr().EnterScene("MainScene");
  mgr().EnterScene("EndScene");
  mgr().EnterScene("ShopScene");
  EXPECT_EQ(mgr().GetCurScene()->prevScene, nullptr);
  // The end flag cuts the link out of the end scene, not the one into it: EndScene still remembers
  // MainScene.
  EXPECT_EQ(mgr().FindScene("EndScene")->prevScene.get(), mgr().FindScene("MainScene"));
}

TEST_F(LogicSceneManagerTest, DestroyAllThenEnterMakesANewGarage) {
  mgr().EnterScene("CarsScene");
  engine::Handle<engine::GameObject> oldStage = mgr().GetCurScene()->GetSceneRoot()->gameObject();
  mgr().EnterScene("MainScene");
  Take();
  mgr().DestroyAllScene();
  // Destroying everything ignores ExitDestory, so even MainScene goes. The garage here is the
  // plain CarsScene and leaves no entry.
  EXPECT_EQ(Take(), (Journal{"MainScene.Hide", "MainScene.Destroy"}));
  EXPECT_EQ(mgr().GetCurScene(), nullptr);
  EXPECT_FALSE(mgr().HasSceneEntry("CarsScene"));

  mgr().EnterScene("CarsScene");
  EXPECT_EQ(stagesMade, 2);
  // One frame lets pending destruction finish before the old handle is tested.
  RunFrames(1);
  EXPECT_FALSE(oldStage);
  EXPECT_NE(mgr().GetCurScene()->GetSceneRoot(), nullptr);
}

TEST_F(LogicSceneManagerTest, UnknownSceneIsLoggedAndChangesNothing) {
  mgr().EnterScene("MainScene");
  Take();
  engine::LogCapture cap;
  mgr().EnterScene("NoSuchScene");
  EXPECT_TRUE(cap.Contains("NoSuchScene"));
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(mgr().GetCurScene()->sceneName, "MainScene");
}

TEST_F(LogicSceneManagerTest, OnlyEnterSceneClosesTheListedWindows) {
  // The first entry has no scene to leave and closes nothing. Later the windows close before the
  // old scene is hidden, in name order and not in the order listed here.
  mgr().changeSceneCloseWindowNames = {"TipsWindow", "PauseWindow"};
  mgr().EnterScene("MainScene");
  EXPECT_EQ(Take(), (Journal{"MainScene.Init", "MainScene.Show"}));
  mgr().EnterScene("ShopScene");
  EXPECT_EQ(Take(), (Journal{"close PauseWindow 0", "close TipsWindow 0", "MainScene.Hide"}));
  mgr().ExitCurScene();
  EXPECT_EQ(Take(), (Journal{"MainScene.Show"}));
}

TEST_F(LogicSceneManagerTest, GarageWithoutItsStageTemplateStillRuns) {
  // Without the template the root stays null, so hiding and showing the garage must work without a
  // stage.
  engine::Resources::UnregisterTemplate(game::CarsScene::kStageTemplate);
  engine::LogCapture cap;
  mgr().EnterScene("CarsScene");
  EXPECT_TRUE(cap.Contains("不能找到资源:CarsSceneRoot"));
  EXPECT_EQ(mgr().GetCurScene()->GetSceneRoot(), nullptr);
  mgr().EnterScene("ShopScene");
  mgr().EnterScene("CarsScene");
  EXPECT_FALSE(engine::RenderSettings::fog());
}

}  // namespace
