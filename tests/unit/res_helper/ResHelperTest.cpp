// Templates by path, child lookups and the sound table's clips.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/data/TableWriter.h"
#include "game/res/ResHelper.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/res/WavInfo.h"
#include "support/TestDir.h"
#include "support/TestScene.h"
#include "support/TestWav.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A WAV of `dataBytes` bytes of silence.
std::vector<uint8_t> Wav(int sampleRate, int channels, int bits, uint32_t dataBytes) {
  // The sample count comes from the byte count: 22050 bytes at 16 bits give 22050 * 8 / 16 = 11025
  // samples, counted over all channels together. Silence is 128 for 8-bit samples because WAV
  // stores those unsigned, with 128 as the midpoint, while 16-bit samples are signed around 0.
  return testsupport::Wav(sampleRate, channels, bits,
                          std::vector<int>(dataBytes * 8 / bits, bits == 8 ? 128 : 0));
}

// Points the global content root at an empty directory for each test, so a clip exists only if the
// test writes it. The sound table is shared by the whole process too, hence the Clear() on the way
// out: rows left behind would be visible to the next test.
class ResHelperTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dir_ = testsupport::FreshTestDir("reshelper");
    fs::create_directories(dir_ / "Sounds");
    engine::Resources::SetContentRoot(dir_);
  }
  void TearDown() override {
    SceneTest::TearDown();
    GameDataManager::Instance().Clear();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(ResHelperTest, InstantiateBuildsRegisteredTemplatesAndLogsMissingOnes) {
  engine::Resources::RegisterTemplate("CarsSceneRoot", [](engine::Transform* parent) {
    auto* root = engine::GameObject::Create("CarsSceneRoot", parent);
    engine::GameObject::Create("CarRoot", root->transform());
    return root;
  });
  auto* parent = engine::GameObject::Create("parent");
  engine::GameObject* made = ResHelper::Instantiate("CarsSceneRoot", parent->transform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), parent->transform());

  // The capture starts after the successful call, so the message it finds belongs to the missing
  // template.
  engine::LogCapture log;
  EXPECT_EQ(ResHelper::Instantiate("Entities/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("不能找到资源:Entities/Nothing"));
}

TEST_F(ResHelperTest, FindByNameLooksAtDirectChildrenBeforeDeeperOnes) {
  // Creation order matters here: "a" and its nested target come before the direct one, so a plain
  // depth-first search would return the nested object and fail the checks for root.
  auto* root = engine::GameObject::Create("root");
  auto* a = engine::GameObject::Create("a", root->transform());
  auto* deep = engine::GameObject::Create("target", a->transform());
  auto* direct = engine::GameObject::Create("target", root->transform());
  EXPECT_EQ(ResHelper::FindGameObjectByName(root, "target"), direct);
  EXPECT_EQ(ResHelper::FindGameObjectByNameInAllChildren(root, "target"), direct);
  EXPECT_EQ(ResHelper::FindGameObjectByNameInAllChildren(a, "target"), deep);
  EXPECT_EQ(ResHelper::FindGameObjectByName(nullptr, "target"), nullptr);
  EXPECT_EQ(ResHelper::FindGameObjectByNameInAllChildren(root, "missing"), nullptr);
}

TEST_F(ResHelperTest, SoundClipsComeFromTheSoundTable) {
  // The length follows from the header: 22050 bytes / (22050 samples * 1 channel * 2 bytes) = 0.5
  // s.
  auto bytes = Wav(22050, 1, 16, 22050);  // half a second
  testsupport::WriteFile(dir_ / "Sounds/click.wav", bytes);
  SoundBean click;
  click.m_id = 1008;
  click.m_clipPath = "Sounds/click";
  // This row names a clip with no file behind it, while id 4242 below has no row at all. Both
  // lookups have to end in null.
  SoundBean silent;
  silent.m_id = 1009;
  silent.m_clipPath = "Sounds/none";
  TableImageBuilder builder;
  builder.Add(click);
  builder.Add(silent);
  builder.LoadInto(GameDataManager::Instance());

  auto clip = ResHelper::GetSoundClip(1008);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->path(), "Sounds/click");
  EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
  EXPECT_EQ(ResHelper::GetSoundClip(1008), clip);  // loaded once
  EXPECT_EQ(ResHelper::GetSoundClip(4242), nullptr);
  EXPECT_EQ(ResHelper::GetSoundClip(1009), nullptr);
}

TEST_F(ResHelperTest, InitMakesOneLoopingMusicHolder) {
  ResHelper::Init();
  // The second call must reuse the first holder; a repeated setup would show up as a second
  // AudioSource in the count at the end.
  ResHelper::Init();
  ASSERT_NE(ResHelper::audioHolder(), nullptr);
  EXPECT_EQ(ResHelper::audioHolder()->name(), "_audioHolder");
  EXPECT_TRUE(ResHelper::audioHolder()->isPersistent());
  ASSERT_NE(ResHelper::bgAudioSource(), nullptr);
  EXPECT_TRUE(ResHelper::bgAudioSource()->loop());
  EXPECT_EQ(ResHelper::audioHolder()->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST(WavInfo, ReadsPcmHeadersAndRefusesOthers) {
  // One second of stereo: each frame takes 2 channels * 2 bytes = 4 bytes, and 44100 frames are
  // stored.
  auto good = Wav(44100, 2, 16, 44100 * 4);
  auto info = engine::ParseWav(good);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 2);
  EXPECT_NEAR(info->lengthSeconds, 1.0f, 1e-5f);

  auto truncated = good;
  // The canonical header is 44 bytes long, so 40 bytes end before the size of the sample data can
  // be read.
  truncated.resize(40);
  EXPECT_FALSE(engine::ParseWav(truncated));
  auto notPcm = good;
  notPcm[20] = 3;  // IEEE float format
  EXPECT_FALSE(engine::ParseWav(notPcm));
  EXPECT_FALSE(engine::ParseWav(std::vector<uint8_t>{'R', 'I', 'F', 'F'}));
}

}  // namespace
}  // namespace game
