/*
 * Checks that two impulses played without a device leave a single "haptics:" log entry, and that
 * strength rises strictly from Light through Medium to Heavy.
 */
#include <gtest/gtest.h>

#include "platform/audio/Haptics.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

TEST(HapticsTest, WithoutADeviceImpulsesAreNoOpsLoggedOnce) {
  LogCapture log;
  Haptics::UseNoDevice();
  Haptics::Play(HapticImpulse::Light);
  Haptics::Play(HapticImpulse::Heavy);
  EXPECT_FALSE(Haptics::hasDevice());
  EXPECT_EQ(log.Count("haptics:"), 1);
  EXPECT_LT(Haptics::Strength(HapticImpulse::Light), Haptics::Strength(HapticImpulse::Medium));
  EXPECT_LT(Haptics::Strength(HapticImpulse::Medium), Haptics::Strength(HapticImpulse::Heavy));
}

}  // namespace
}  // namespace engine
