// Templates by path, child lookups and the sound table's clips.
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace game {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Wav(int sampleRate, int channels, int bits, uint32_t dataBytes) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("data");
  u32(dataBytes);
  out.resize(out.size() + dataBytes, 0);
  return out;
}

class ResHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("reshelper-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Sounds");
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(dir_);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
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

  engine::LogCapture log;
  EXPECT_EQ(ResHelper::Instantiate("Entities/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("不能找到资源:Entities/Nothing"));
}

TEST_F(ResHelperTest, FindByNameLooksAtDirectChildrenBeforeDeeperOnes) {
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
  auto bytes = Wav(22050, 1, 16, 22050);  // half a second
  std::ofstream(dir_ / "Sounds/click.wav", std::ios::binary)
      .write(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  SoundBean click;
  click.m_id = 1008;
  click.m_clipPath = "Sounds/click";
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
  ResHelper::Init();
  ASSERT_NE(ResHelper::audioHolder(), nullptr);
  EXPECT_EQ(ResHelper::audioHolder()->name(), "_audioHolder");
  EXPECT_TRUE(ResHelper::audioHolder()->isPersistent());
  ASSERT_NE(ResHelper::bgAudioSource(), nullptr);
  EXPECT_TRUE(ResHelper::bgAudioSource()->loop());
  EXPECT_EQ(ResHelper::audioHolder()->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST(WavInfo, ReadsPcmHeadersAndRefusesOthers) {
  auto good = Wav(44100, 2, 16, 44100 * 4);
  auto info = engine::ParseWav(good);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 2);
  EXPECT_NEAR(info->lengthSeconds, 1.0f, 1e-5f);

  auto truncated = good;
  truncated.resize(40);
  EXPECT_FALSE(engine::ParseWav(truncated));
  auto notPcm = good;
  notPcm[20] = 3;  // IEEE float format
  EXPECT_FALSE(engine::ParseWav(notPcm));
  EXPECT_FALSE(engine::ParseWav(std::vector<uint8_t>{'R', 'I', 'F', 'F'}));
}

}  // namespace
}  // namespace game
