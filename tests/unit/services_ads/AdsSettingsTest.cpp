// The ads settings file: written with the defaults when missing, never overwritten when broken.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetworkSettings.h"

namespace game::testing {
namespace {

using engine::AdNetworkSettings;

TEST_F(AdsTest, MissingFileIsWrittenWithTheDefaults) {
  // LoadOrCreate() writes the file only when none exists, so the path has to start out empty for
  // this test to reach that branch.
  const auto path = AdNetworkSettings::DefaultPath(dir);
  ASSERT_FALSE(std::filesystem::exists(path));
  const AdNetworkSettings created = AdNetworkSettings::LoadOrCreate(path);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_DOUBLE_EQ(created.rewardedFill, 1.0);
  EXPECT_DOUBLE_EQ(created.interstitialFill, 1.0);
  EXPECT_DOUBLE_EQ(created.loadSeconds, 0.5);
  EXPECT_DOUBLE_EQ(created.displayFailureRate, 0.0);
  EXPECT_TRUE(AdNetworkSettings::IsSdkKey(created.sdkKey));
  EXPECT_TRUE(AdNetworkSettings::IsAdUnit(created.rewardedAdUnit));
  EXPECT_TRUE(AdNetworkSettings::IsAdUnit(created.interstitialAdUnit));
  // Android and iOS get separate default units, so one platform's unit can't stand in for the
  // other's.
  EXPECT_NE(created.interstitialAdUnit, created.interstitialAdUnitIos);

  // The file holds what was used, and reading it again changes nothing.
  const std::string written = ReadFile(path);
  const auto json = nlohmann::json::parse(written);
  EXPECT_EQ(json["sdkKey"], created.sdkKey);
  EXPECT_EQ(json["rewardedAdUnit"], created.rewardedAdUnit);
  // The capture begins after the first load, so the error check covers the second read alone.
  engine::LogCapture log;
  const AdNetworkSettings again = AdNetworkSettings::LoadOrCreate(path);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(again.ToJson(), created.ToJson());
  // Whole-text comparison: a reload that reordered keys or reformatted numbers would fail here
  // even if the values matched.
  EXPECT_EQ(ReadFile(path), written);
}

TEST_F(AdsTest, MalformedFileIsLoggedLeftAloneAndTheDefaultsServe) {
  const auto path = AdNetworkSettings::DefaultPath(dir);
  // Defaults depend on the text of the directory, so the expected JSON has to be built from the
  // same directory the settings are loaded from.
  const std::string defaults = AdNetworkSettings::Defaults(dir.generic_string()).ToJson();
  // One truncated object, one empty file, and two texts that are valid JSON but whose top level is
  // not an object. The last two must be reported by the type found.
  const struct {
    const char* text;
    const char* what;  // the line says what is wrong
  } cases[] = {{"{\"rewardedFill\": ", "unexpected end of input"},
               {"[0.5]", "not a JSON object but an array"},
               {"", "not valid JSON"},
               {"\"ads\"", "but a string"}};
  for (const auto& [text, what] : cases) {
    SCOPED_TRACE(text);
    WriteSettings(text);
    // A fresh capture for each case keeps the count at exactly one error per broken file.
    engine::LogCapture log;
    const AdNetworkSettings settings = AdNetworkSettings::LoadOrCreate(path);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("ads.json"));
    EXPECT_TRUE(log.Contains(what)) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(settings.ToJson(), defaults);
    EXPECT_EQ(ReadFile(path), text);
  }
}

TEST_F(AdsTest, BadMembersKeepTheirDefaultsAndGoodOnesAreTaken) {
  // Six members are bad: a malformed unit, a number as key, a negative time, a time out of range,
  // text for a rate and 1e400. The other three must be taken as written.
  WriteSettings(R"({"rewardedAdUnit": "rv-1", "interstitialAdUnit": "0123456789abcd", "sdkKey": 5,
                    "rewardedFill": 0.25, "loadSeconds": -3, "videoSeconds": 1e12, "displayFailureRate": "x",
                    "interstitialSeconds": 1e400, "interstitialFill": 0.5})");
  const AdNetworkSettings defaults = AdNetworkSettings::Defaults(dir.generic_string());
  engine::LogCapture log;
  const AdNetworkSettings s = AdNetworkSettings::LoadOrCreate(AdNetworkSettings::DefaultPath(dir));
  EXPECT_EQ(s.rewardedAdUnit, defaults.rewardedAdUnit);
  EXPECT_EQ(s.sdkKey, defaults.sdkKey);
  EXPECT_EQ(s.interstitialAdUnit, "0123456789abcd");
  EXPECT_DOUBLE_EQ(s.rewardedFill, 0.25);
  EXPECT_DOUBLE_EQ(s.loadSeconds, 0.5);
  EXPECT_DOUBLE_EQ(s.videoSeconds, defaults.videoSeconds);
  EXPECT_DOUBLE_EQ(s.displayFailureRate, 0.0);
  // A number too large for a double costs only its own setting.
  EXPECT_DOUBLE_EQ(s.interstitialSeconds, defaults.interstitialSeconds);
  // This member comes after 1e400 in the text, so reading it shows that the oversized number did
  // not end the parse.
  EXPECT_DOUBLE_EQ(s.interstitialFill, 0.5);
  EXPECT_TRUE(log.Contains("\"interstitialSeconds\" is 1e400, too large for a number"));
  EXPECT_EQ(log.Errors().size(), 6u);
  for (const char* key : {"rewardedAdUnit", "sdkKey", "loadSeconds", "videoSeconds", "displayFailureRate"}) {
    EXPECT_TRUE(log.Contains(key)) << key;
  }
}

TEST_F(AdsTest, EveryDataDirectoryGetsItsOwnKeyAndUnits) {
  const AdNetworkSettings a = AdNetworkSettings::Defaults("/data/a");
  // The same directory gives the same values on each call, so they are derived and not random. The
  // malformed-file test relies on this.
  EXPECT_EQ(AdNetworkSettings::Defaults("/data/a").ToJson(), a.ToJson());
  const AdNetworkSettings b = AdNetworkSettings::Defaults("/data/b");
  EXPECT_NE(a.sdkKey, b.sdkKey);
  EXPECT_NE(a.rewardedAdUnit, b.rewardedAdUnit);
}

}  // namespace
}  // namespace game::testing
