// The window manager's default font: a font file of the content becomes the measuring font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/text/FreeTypeTextMetrics.h"
#include "platform/ui/text/TextMetrics.h"
#include "platform/ui/text/TextMetricsFactory.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Gives the window manager font files from a temporary content folder and checks which font then
// measures text. A font that loads replaces the process-wide text metrics, while a failing one
// leaves them alone and is logged. The folder must be the content root before SetFont runs, and
// TearDown installs fresh metrics so that later tests do not measure with a test font.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Fonts");
    engine::Resources::SetContentRoot(dir_);
  }
  void TearDown() override {
    // The current metrics may still use a font file in dir_, so they are replaced before the
    // folder is removed.
    engine::ui::SetTextMetrics(engine::ui::CreateTextMetrics());
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(FontTest, AFontOfTheContentBecomesTheDefault) {
  const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!fs::exists(system)) GTEST_SKIP() << "no DejaVu font installed";
  fs::copy_file(system, dir_ / "Fonts/Title.ttf");
  ASSERT_TRUE(UIManager::Singleton().SetFont("Title", "Fonts/Title.ttf"));
  EXPECT_EQ(UIManager::Singleton().defaultFontName(), "Title");
  auto* metrics = dynamic_cast<const engine::ui::FreeTypeTextMetrics*>(&engine::ui::CurrentTextMetrics());
  ASSERT_NE(metrics, nullptr);
  // The first face is the copied file, so text is measured with the content's font and not with a
  // system one.
  EXPECT_EQ(fs::path(metrics->faces().front().path).filename(), "Title.ttf");
}

TEST_F(FontTest, AMissingOrBrokenFontKeepsTheDefault) {
  // Comparing addresses later shows that the same metrics object stayed in use, not merely an
  // equal one.
  const engine::ui::ITextMetrics* before = &engine::ui::CurrentTextMetrics();
  engine::LogCapture log;
  EXPECT_FALSE(UIManager::Singleton().SetFont("Ghost", "Fonts/Ghost.ttf"));
  EXPECT_FALSE(UIManager::Singleton().SetFont("Escape", "../etc/passwd"));
  // The temporary stream is destroyed at the end of this statement, which writes the file out
  // before SetFont reads it.
  std::ofstream(dir_ / "Fonts/Broken.ttf") << "not a font";
  EXPECT_FALSE(UIManager::Singleton().SetFont("Broken", "Fonts/Broken.ttf"));
  EXPECT_EQ(&engine::ui::CurrentTextMetrics(), before);
  EXPECT_TRUE(log.Contains("Ghost"));
  EXPECT_TRUE(log.Contains("Broken"));
}

}  // namespace
}  // namespace game
