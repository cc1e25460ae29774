// The player's car's engine: heard while it drives, higher and louder with speed, quiet while the
// game is stopped and after the finish.
#include <gtest/gtest.h>

#include "BattleSession.h"
#include "game/vehicles/HostEngineSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace battletest {
namespace {

class EngineSoundTest : public BattleSession {
 protected:
  engine::AudioSource* Engine() const {
    auto* sound = host() ? host()->GetComponent<game::HostEngineSound>() : nullptr;
    return sound ? sound->source() : nullptr;
  }
};

TEST_F(EngineSoundTest, RunsWithTheRaceRisesWithSpeedAndStopsWithTheGame) {
  ASSERT_TRUE(StartGame());
  Frames(10);
  ASSERT_NE(Engine(), nullptr);
  EXPECT_FALSE(Engine()->isPlaying()) << "a car waiting at the line";
  EXPECT_TRUE(Engine()->loop());

  Touch();
  Frames(2);
  ASSERT_TRUE(Engine()->isPlaying());
  const float startPitch = Engine()->pitch();
  EXPECT_NEAR(startPitch, game::HostEngineSound::kIdlePitch, 0.1f);
  Seconds(3);
  EXPECT_GT(Engine()->pitch(), startPitch + 0.2f);
  EXPECT_LE(Engine()->pitch(), game::HostEngineSound::kTopPitch);

  engine::Time::SetTimeScale(0.0f);  // the pause window's stop
  Frames(1);
  EXPECT_FALSE(Engine()->isPlaying());
  engine::Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_TRUE(Engine()->isPlaying());

  scene->GameEnd();
  Frames(2);
  EXPECT_EQ(Engine(), nullptr) << "the finish stops every sound, the engine's too";
}

}  // namespace
}  // namespace battletest
