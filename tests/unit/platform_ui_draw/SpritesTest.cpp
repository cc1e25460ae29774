// Sprite atlases: what a broken atlas file is told apart by, and how image paths resolve.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/draw/UISprites.h"

namespace engine::ui {
namespace {

// Each case breaks one rule, and the error has to contain the key at fault. Only that part is
// searched for, so the rest of the message can be reworded freely.
TEST(SpriteAtlas, MalformedFilesNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* error;
  };
  const char* page = R"("pages": [{"file": "p", "width": 64, "height": 64}])";
  // A rect is page index, x, y, width, height. Here 60 + 8 = 68 runs past the page's height of 64.
  const std::string inside =
      std::string("{") + page + R"(, "sprites": {"a": {"size": [8, 8], "rect": [0, 60, 0, 8, 8]}}})";
  // The rect points at page 1 while the file lists only page 0.
  const std::string otherPage =
      std::string("{") + page + R"(, "sprites": {"a": {"size": [8, 8], "rect": [1, 0, 0, 8, 8]}}})";
  const std::string noSize = std::string("{") + page + R"(, "sprites": {"a": {"rect": [0, 0, 0, 8, 8]}}})";
  // The 1x rect is valid, so the failure must come from checking rect2x as well: 99 is wider than
  // the 64 pixel page.
  const std::string bad2x =
      std::string("{") + page +
      R"(, "sprites": {"a": {"size": [8, 8], "rect": [0, 0, 0, 8, 8], "rect2x": [0, 0, 0, 99, 8]}}})";
  // The cases keep pointers from c_str(), so the strings above must outlive this array.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"sprites": {}})", "pages"},
      {R"({"pages": [{"file": "../x", "width": 8, "height": 8}], "sprites": {}})", "pages[0]"},
      {R"({"pages": [{"file": "p", "width": 99999, "height": 8}], "sprites": {}})", "pages[0]"},
      {inside.c_str(), "sprites.a"},
      {otherPage.c_str(), "sprites.a"},
      {noSize.c_str(), "sprites.a"},
      {bad2x.c_str(), "sprites.a"},
  };
  for (const Case& c : cases) {
    SpriteAtlas atlas;
    std::string error;
    EXPECT_FALSE(UISprites::ParseAtlas(c.json, atlas, error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(SpriteAtlas, PathsResolveToSpritesTheirTwiceSizeOrTextureFiles) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("roadbrawl-sprites-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "UI/Icons");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first lookup reads it.
  std::ofstream(dir / "UI/Icons/atlas.json") << R"({"pages": [{"file": "p", "width": 64, "height": 32},
      {"file": "p2", "width": 128, "height": 64}],
      "sprites": {"coin": {"size": [16, 16], "rect": [0, 16, 8, 16, 16], "rect2x": [1, 32, 16, 32, 32]}}})";
  Resources::SetContentRoot(dir);
  UISprites& sprites = UISprites::Instance();
  // UISprites is a singleton; clearing it drops whatever was cached before the content root
  // changed.
  sprites.Clear();
  const SpriteFrame* one = sprites.Find("UI/Icons/coin", 1.0f);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->texture, (UiTexture{UiTexture::Kind::Resource, UiTexturePaths::Intern("UI/Icons/p")}));
  // x runs from 16 to 32 on a page 64 wide, giving 0.25 to 0.5.
  EXPECT_FLOAT_EQ(one->u0, 0.25f);
  EXPECT_FLOAT_EQ(one->u1, 0.5f);
  EXPECT_FLOAT_EQ(one->v0, 1.0f - 8.0f / 32) << "pages load bottom row first: the top has the larger v";
  EXPECT_FLOAT_EQ(one->width, 16);
  // At scale 2 the rect2x entry is chosen, which lies on the second page.
  const SpriteFrame* two = sprites.Find("UI/Icons/coin", 2.0f);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->texture.id, UiTexturePaths::Intern("UI/Icons/p2"));
  EXPECT_FLOAT_EQ(two->width, 16) << "sizes stay in 1x units";
  LogCapture log;
  EXPECT_EQ(sprites.Find("UI/Icons/gone"), nullptr);
  EXPECT_TRUE(log.Contains("no sprite or texture at \"UI/Icons/gone\""));
  EXPECT_FALSE(sprites.Exists("Pictures/none"));
  // Both singletons outlive this test, so they are reset before the folder they read from is
  // deleted.
  sprites.Clear();
  Resources::Clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui
