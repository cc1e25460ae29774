// The settings window (switches, volumes, graphics quality, control bindings), the tracking notice with its
// platform classes, and the editor window.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/battle/ControlBindings.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/IDFAHelper.h"
#include "game/screens/meta/SettingWindow.h"
#include "platform/input/KeyCode.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/sdk/AppVersion.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIStage.h"

namespace game::metatest {
namespace {

// Drives the settings window, the tracking notice and the editor window through the live UI,
// checking both what the controls show and what is stored. Settings tests open the window, act on
// it by clicks, stage touches or direct capture calls, then compare its texts and controller pages
// with ResHelper, PreferenceStore and ControlBindings. The bindings are a singleton shared by the
// tests, so the fixture resets them before and after each one. Stored values outlive a window,
// which is how the slider test can close it and find the volumes again.
class SettingsTest : public MetaTest {
 protected:
  void SetUp() override {
    // The base fixture goes up first and comes down last, so both binding resets run while its
    // environment exists.
    MetaTest::SetUp();
    ControlBindings::Singleton().Reset();
  }
  void TearDown() override {
    ControlBindings::Singleton().Reset();
    MetaTest::TearDown();
  }
  SettingWindow* Open() { return ui().OpenWindow<SettingWindow>(UILayer::HUD1, true); }
  // The action's enum value is used as the child index, so the list must hold its rows in enum
  // order, one per action.
  static engine::ui::UIObject* Row(SettingWindow& w, ControlAction action) {
    return w.uis.controlList->GetChildAt(static_cast<int>(action));
  }
};

TEST_F(SettingsTest, SwitchesFlipTheirFlagAndShowIt) {
  SettingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Page(w->uis.musicToggleBtn, "toggle"), "on");  // a fresh install: everything on
  EXPECT_EQ(Page(w->uis.soundToggleBtn, "toggle"), "on");
  EXPECT_EQ(Page(w->uis.vibrationToggleBtn, "toggle"), "on");
  Click(w->uis.musicToggleBtn);
  EXPECT_FALSE(ResHelper::MusicFlag());
  // Because the stored value means "off", a missing key read with default 0 leaves the music on,
  // as a fresh install expects.
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("MusicFlag", 0), 1);  // stored inverted
  EXPECT_EQ(Page(w->uis.musicToggleBtn, "toggle"), "off");
  Click(w->uis.musicToggleBtn);
  EXPECT_TRUE(ResHelper::MusicFlag());
  EXPECT_EQ(Page(w->uis.musicToggleBtn, "toggle"), "on");
  Click(w->uis.vibrationToggleBtn);
  Click(w->uis.soundToggleBtn);
  EXPECT_FALSE(ResHelper::VibrationFlag());
  EXPECT_FALSE(ResHelper::SoundFlag());
  EXPECT_EQ(w->uis.versionTxt->text(), "Version " + engine::AppVersion::Get());

  // The starting level is read rather than assumed, so the test holds for either one; the second
  // click puts it back.
  const engine::GraphicsQualityLevel before = engine::GraphicsQuality::current();
  Click(w->uis.qualityToggleBtn);
  EXPECT_NE(engine::GraphicsQuality::current(), before);
  EXPECT_EQ(Page(w->uis.qualityToggleBtn, "toggle"),
            engine::GraphicsQuality::current() == engine::GraphicsQualityLevel::High ? "on" : "off");
  Click(w->uis.qualityToggleBtn);
  EXPECT_EQ(engine::GraphicsQuality::current(), before);
}

// A touch on a volume slider sets the volume where it lands on the track, a drag moves it (clamped to
// the ends), the value is stored, and the window shows the stored volumes when it opens again.
TEST_F(SettingsTest, VolumeSlidersFollowTheFingerAndAreKept) {
  SettingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Touch points are computed from the track's place on the stage, so the panel has to be at rest
  // before they are taken.
  Frames(30);  // the opening animation
  engine::ui::UIProgressBar* music = w->uis.musicVolumeSlider;
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->value(), 100);  // a fresh install: full volume
  EXPECT_EQ(ChildText(music, "nameTxt"), "Music volume");
  engine::ui::UIObject* track = ChildOf(music, "track");
  engine::ui::UIObject* grip = ChildOf(music, "grip");
  ASSERT_TRUE(track && grip);
  // Turns a fraction of the track's width into a stage point at half its height. Fractions below 0
  // or above 1 give points beyond its ends, which the drag checks use.
  auto along = [&](engine::ui::UIObject* slider, float fraction) {
    engine::ui::UIObject* t = ChildOf(slider, "track");
    return t->LocalToGlobal({t->width() * fraction, t->height() * 0.5f});
  };
  engine::ui::UIStage& stage = engine::ui::UIStage::Instance();

  stage.TouchBeginUI(along(music, 0.25f));
  EXPECT_EQ(ResHelper::MusicVolume(), 25);
  // The default of -1 tells a missing key from a stored volume of 0.
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("MusicVolume", -1), 25);
  EXPECT_EQ(ChildText(music, "title"), "25%");
  // The grip's centre, not its left edge, marks the value: at 25 it sits a quarter of the way
  // along the track.
  EXPECT_FLOAT_EQ(grip->x() + grip->width() * 0.5f, track->x() + track->width() * 0.25f);
  // The finger is now past the track's right end, yet the drag that began on the slider still
  // steers it: 140% is held to 100, and -30% below to 0.
  stage.TouchMoveUI(along(music, 1.4f));
  EXPECT_EQ(ResHelper::MusicVolume(), 100);
  stage.TouchMoveUI(along(music, -0.3f));
  EXPECT_EQ(ResHelper::MusicVolume(), 0);
  stage.TouchEndUI(along(music, -0.3f));
  EXPECT_EQ(ResHelper::SoundVolume(), 100);  // the other slider is untouched
  EXPECT_NE(ui().GetWindow("SettingWindow"), nullptr) << "a touch on the panel closed the window";

  stage.TouchBeginUI(along(w->uis.soundVolumeSlider, 0.6f));
  stage.TouchEndUI(along(w->uis.soundVolumeSlider, 0.6f));
  EXPECT_EQ(ResHelper::SoundVolume(), 60);
  EXPECT_EQ(ResHelper::MusicVolume(), 0);

  ui().CloseWindow("SettingWindow");
  // The window is fetched anew, and its sliders are read through the new pointer rather than the
  // earlier `music`.
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.musicVolumeSlider->value(), 0);
  EXPECT_EQ(w->uis.soundVolumeSlider->value(), 60);
  EXPECT_EQ(ChildText(w->uis.soundVolumeSlider, "title"), "60%");
}

// Captured input is handed straight to the window, so these checks cover what it does with a key
// or button, not how the device is polled.
TEST_F(SettingsTest, AControlTakesTheNextKeyOrPadButtonAndEscapeCancels) {
  SettingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ControlBindings& bindings = ControlBindings::Singleton();
  ASSERT_EQ(w->uis.controlList->numChildren(), kControlActionCount);
  engine::ui::UIObject* pause = Row(*w, ControlAction::Pause);
  EXPECT_EQ(ChildText(pause, "keysTxt"), bindings.Text(ControlAction::Pause));

  Click(ChildOf(pause, "changeBtn"));
  EXPECT_TRUE(w->capturing());
  w->CapturedKey(static_cast<int>(engine::KeyCode::Escape));
  EXPECT_FALSE(w->capturing());
  // The literal default proves that Escape was not itself taken as the new key.
  EXPECT_EQ(bindings.Text(ControlAction::Pause), "P, Pad.Start");

  Click(ChildOf(pause, "changeBtn"));
  w->CapturedKey(static_cast<int>(engine::KeyCode::G));
  EXPECT_EQ(bindings.Text(ControlAction::Pause), "G, Pad.Start");  // the pad keeps its button
  EXPECT_EQ(ChildText(pause, "keysTxt"), "G, Pad.Start");
  Click(ChildOf(pause, "changeBtn"));
  // Key and pad button are replaced independently: "G, Pad.Start" becomes "G, Pad.Y", and the
  // joined text is what gets saved.
  w->CapturedPadButton(static_cast<int>(engine::GamepadButton::Y));
  EXPECT_EQ(bindings.Text(ControlAction::Pause), "G, Pad.Y");
  EXPECT_EQ(engine::PreferenceStore::Instance().GetString(ControlBindings::SaveKey(ControlAction::Pause)),
            "G, Pad.Y");

  // The back key while waiting cancels instead of closing.
  Click(ChildOf(pause, "changeBtn"));
  w->OnSystemBackKey();
  EXPECT_FALSE(w->capturing());
  EXPECT_NE(ui().GetWindow("SettingWindow"), nullptr);
  // Both halves were changed by now, so this shows the reset restoring the key and the pad button
  // together.
  Click(w->uis.resetControlsBtn);
  EXPECT_EQ(bindings.Text(ControlAction::Pause), "P, Pad.Start");
  // With no capture pending, the same back key now closes the window.
  w->OnSystemBackKey();
  EXPECT_EQ(ui().GetWindow("SettingWindow"), nullptr);
}

TEST_F(SettingsTest, TheTrackingNoticeIsNeverNeededAndClosesByItself) {
  auto* helper = engine::GameObject::Create("IDFA")->AddComponent<IDFAHelper>();
  EXPECT_EQ(helper->GetAppTrackingAuthorizationStatus(), IDFAHelper::kAuthorized);
  bool answered = false;
  helper->RequestTrackingAuthorizationWithCompletionHandler([&](int) { answered = true; });
  // The status is already authorized, and the completion handler stays uncalled over these ten
  // frames.
  Frames(10);
  EXPECT_FALSE(answered);

  ui().OpenWindow("IDFAWindow", UILayer::HUD1, true);
  auto* onBtn = dynamic_cast<engine::ui::UIButton*>(Find("IDFAWindow/onBtn"));
  ASSERT_NE(onBtn, nullptr);
  EXPECT_EQ(onBtn->title(), "OK");  // the package's text: the language is not applied when built
  // No button is clicked; the passing of time alone must close the notice.
  Seconds(3.1f);
  EXPECT_EQ(ui().GetWindow("IDFAWindow"), nullptr);
}

TEST_F(SettingsTest, TheEditorWindowLoadsItsPackageWhenItOpens) {
  // Checked before opening, since otherwise the last line could pass on a package that was loaded
  // earlier.
  EXPECT_FALSE(ui().IsPackageLoaded("Editor"));
  EXPECT_NE(ui().OpenWindow("SceneEditorWindow", UILayer::HUD1, true), nullptr);
  EXPECT_TRUE(ui().IsPackageLoaded("Editor"));
}

}  // namespace
}  // namespace game::metatest
