// The version check of the remote record and the update window it opens, on the real "Main"
// package: versions compare part by part as whole numbers, OK opens the store link with the
// application's id through the link opener, the close button only closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "game/app/WindowManagerSetup.h"
#include "game/data/GameDataManager.h"
#include "game/services/VersionUpdateWindow.h"
#include "platform/app/Application.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AppVersion.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UIStage.h"

namespace game::testing {
namespace {

class VersionUpdateTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    auto& tables = GameDataManager::Instance();
    tables.LanguageContainer.Add(LanguageBean{.m_id = 1500, .m_english = "New Version"});
    tables.LanguageContainer.Add(LanguageBean{.m_id = 1501, .m_english = "Update now."});
    tables.LanguageContainer.Add(LanguageBean{.m_id = 1502, .m_english = "OK"});
    InitWindowManager();
    ui().LoadPackage("Main");
    ui().SetLanguage("english");
    engine::LinkOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    engine::LinkOpener::SetHandler(nullptr);
    engine::AppVersion::Set(std::nullopt);
    engine::Application::SetPlatform("linux");
    ServicesTest::TearDown();
  }

  // Loads a record announcing `remote` while `running` runs; whether the window opened.
  bool Announce(const std::string& remote, const std::string& running) {
    ui().CloseAllWindow(true);
    Frames(1);
    engine::AppVersion::Set(running);
    RemoteConfig::Singleton().Load(R"({"version": ")" + remote + "\"}");
    Frames(1);
    return ui().IsWindowOpen("VersionUpdateWindow");
  }

  VersionUpdateWindow* Window() const {
    return dynamic_cast<VersionUpdateWindow*>(ui().GetWindow("VersionUpdateWindow"));
  }

  static void Tap(const engine::ui::UIObject* object) {
    ASSERT_NE(object, nullptr);
    engine::ui::UIStage::Instance().TapUI(
        object->LocalToGlobal({object->width() * 0.5f, object->height() * 0.5f}));
  }

  std::vector<std::string> opened;
};

TEST_F(VersionUpdateTest, NewerVersionsComparePartByPart) {
  struct Case {
    const char* remote;
    const char* running;
    bool opens;
  };
  const Case cases[] = {
      {"1.0.12", "1.0.9", true},
      {"1.1.0", "1.0.12", true},  // joined digits would call this older (110 < 1012)
      {"1.0.9", "1.0.12", false},
      {"1.0.9", "1.0.9", false},
      {"1.1", "1.0.9", true},  // a missing part counts as 0
      {"1.0", "1.0.0", false},
      {"2", "1.9.9", true},
      {"1.x.0", "1.0.9", false},  // a part that is not a number: unreadable, never offered
      {"1..2", "1.0.0", false},
      {"-1.0", "0.0.1", false},
      {"", "1.0.0", false},
      {"1.0.1", "dev", false},  // an unreadable running version offers nothing either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + " against " + c.running);
    EXPECT_EQ(RemoteConfig::IsNewerVersion(c.remote, c.running), c.opens);
    EXPECT_EQ(Announce(c.remote, c.running), c.opens);
    EXPECT_EQ(RemoteConfig::Singleton().updateAvailable, c.opens);
  }
}

TEST_F(VersionUpdateTest, OkOpensTheStoreLinkAndCloseOnlyCloses) {
  engine::Application::SetIdentifier("org.example.roadbrawl");
  ASSERT_TRUE(Announce("9.0.0", "1.0.0"));
  VersionUpdateWindow* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->uis.valid());
  EXPECT_EQ(window->uis.n37->text(), "New Version");
  EXPECT_EQ(window->uis.n41->text(), "Update now.");
  EXPECT_EQ(window->uis.okBtn->text(), "OK");
  EXPECT_EQ(window->layer, UILayer::Notice);
  Frames(30);  // the open animation
  Tap(window->uis.okBtn);
  EXPECT_FALSE(ui().IsWindowOpen("VersionUpdateWindow"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=org.example.roadbrawl");

  ASSERT_TRUE(Announce("9.0.0", "1.0.0"));
  RemoteConfig::Singleton().config.url = "https://example.org/get?app={appId}&again={appId}";
  Frames(30);
  Tap(Window()->uis.closeBtn);
  EXPECT_FALSE(ui().IsWindowOpen("VersionUpdateWindow"));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(RemoteConfig::Singleton().StoreUrl(),
            "https://example.org/get?app=org.example.roadbrawl&again=org.example.roadbrawl");
  engine::Application::SetIdentifier("com.roadbrawl.game");
}

TEST_F(VersionUpdateTest, NoWindowOnIos) {
  engine::Application::SetPlatform("ios");
  EXPECT_FALSE(Announce("9.0.0", "1.0.0"));
  EXPECT_TRUE(RemoteConfig::Singleton().updateAvailable);
}

}  // namespace
}  // namespace game::testing
