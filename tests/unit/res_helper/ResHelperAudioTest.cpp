// Sound pool, delayed rows, background music, the switches and effects with lifetimes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableWriter.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIButton.h"
#include "support/TestDir.h"
#include "support/TestScene.h"
#include "support/TestWav.h"

namespace game {
namespace {

namespace fs = std::filesystem;
// Frame counts below are chosen against this step: 4 frames are 0.067 s, 5 are 0.083 s and 7 are
// 0.117 s.
constexpr float kFrame = 1 / 60.f;

// `seconds` of a quiet 16-bit mono square wave at 22050 Hz.
void WriteWav(const fs::path& file, float seconds) {
  // The count is cut to whole samples, so 0.1 s gives 2205 and 0.05 s gives 1102.
  std::vector<int> samples(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? 4000 : -4000;
  testsupport::WriteFile(file, testsupport::Wav(22050, 1, 16, samples));
}

// With the defaults a row plays once at volume 0.5; only the music rows below pass their own
// volume and loop flag.
SoundBean Row(int id, std::string path, float delay, float volume = 0.5f, bool loop = false) {
  SoundBean b;
  b.m_id = id;
  b.m_clipPath = std::move(path);
  b.m_delay = delay;
  b.m_volume = volume;
  b.m_IsLoop = loop;
  return b;
}

class ResHelperAudioTest : public testscene::SceneTest {
 protected:
  // Clips and table rows must exist before ResHelper::Init() and ConnectButtonSound() run, so the
  // content root and tables come first. Table paths leave out the extension: "Sounds/hit" stands
  // for Sounds/hit.wav.
  void SetUp() override {
    SceneTest::SetUp();
    dir_ = testsupport::FreshTestDir("reshelper-audio");
    fs::create_directories(dir_ / "Sounds");
    engine::Resources::SetContentRoot(dir_);
    WriteWav(dir_ / "Sounds/hit.wav", 0.1f);
    WriteWav(dir_ / "Sounds/click.wav", 0.05f);
    WriteWav(dir_ / "Sounds/bgm.wav", 2.0f);
    TableImageBuilder builder;
    builder.Add(Row(1001, "Sounds/hit", 0.0f));
    // The only row with the click clip, so a button audio path of "Sounds/click" shows that this
    // row was used.
    builder.Add(Row(1008, "Sounds/click", 0.0f));
    // Same clip as the next row, but the delays 0.01 and 0.02 s lie on either side of the
    // threshold: this one starts at once, the next one later.
    builder.Add(Row(1020, "Sounds/hit", 0.01f));
    builder.Add(Row(1021, "Sounds/hit", 0.02f));
    builder.Add(Row(2001, "Sounds/bgm", 0.0f, 0.7f, true));
    // A delayed music row. It borrows the hit clip so that a change from bgm to hit shows when the
    // delayed start really happened.
    builder.Add(Row(2002, "Sounds/hit", 0.02f, 0.6f, true));
    builder.LoadInto(GameDataManager::Instance());
    ResHelper::Init();
    ConnectButtonSound();
  }
  // The tables, the preference store, the switch handler and the global button clip outlive a
  // single test, so each is reset here; otherwise the next test would start with this one's state.
  // The directory is removed last.
  void TearDown() override {
    SceneTest::TearDown();
    GameDataManager::Instance().Clear();
    engine::PreferenceStore::Instance().Close();
    ResHelper::SetSoundSwitchHandler(nullptr);
    UIManager::SetGlobalButtonAudio(nullptr);
    fs::remove_all(dir_);
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(kFrame);
  }
  // Sound objects under the holder that are playing.
  static int Playing() {
    int n = 0;
    engine::Transform* t = ResHelper::audioParentTransform();
    for (int i = 0; i < t->childCount(); ++i) {
      engine::GameObject* go = t->GetChild(i)->gameObject();
      auto* s = go->GetComponent<engine::AudioSource>();
      // Finished sounds stay under the holder as inactive pooled objects, and a destroyed one can
      // remain a child until its destruction is carried out. Counting children alone would
      // therefore give too many.
      if (go->activeSelf() && !go->isDestroyPending() && s && s->isPlaying()) ++n;
    }
    return n;
  }
  fs::path dir_;
};

// The stored number is the opposite of the flag: 1 means off and 0 means on. The sound flag is
// expected to read true before the test has set it.
TEST_F(ResHelperAudioTest, SwitchesAreStoredInvertedAndSoundOffSilencesEverything) {
  EXPECT_TRUE(ResHelper::SoundFlag());
  ResHelper::SetSoundFlag(true);
  ASSERT_NE(UIManager::GetGlobalButtonAudio(), nullptr);
  EXPECT_EQ(UIManager::GetGlobalButtonAudio()->path(), "Sounds/click");

  ResHelper::SetSoundFlag(false);
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("SoundFlag"), 1);
  EXPECT_FALSE(ResHelper::SoundFlag());
  EXPECT_EQ(UIManager::GetGlobalButtonAudio(), nullptr);
  ResHelper::PlaySound(1001);
  // This row would start after 0.02 s. The three frames below cover 0.05 s, so a delayed start
  // that slipped past the switch would be caught.
  ResHelper::PlaySound(1021);
  EXPECT_EQ(ResHelper::PlaySound("Sounds/hit", 1.0f, false), nullptr);
  Run(3);
  EXPECT_EQ(Playing(), 0);
  // Asks the mixer as well, because Playing() sees only sources on objects under the holder.
  EXPECT_EQ(engine::AudioMixer::Instance().voiceCount(), 0);

  ResHelper::SetVibrationFlag(false);
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("VibrationFlag"), 1);
  ResHelper::SetMusicFlag(true);
  EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("MusicFlag"), 0);
}

// Every button's click plays the global clip on a pooled sound object; the sound switch silences it,
// also for a clip that was set while the switch was off.
TEST_F(ResHelperAudioTest, ButtonClicksPlayTheClickSoundUntilSoundIsSwitchedOff) {
  auto button = std::make_shared<engine::ui::UIButton>();
  ResHelper::SetSoundFlag(true);
  UIManager::SetGlobalButtonAudioVolume(0.8f);
  button->FireClick();
  ASSERT_EQ(Playing(), 1);
  auto* source =
      ResHelper::audioParentTransform()->GetChild(0)->gameObject()->GetComponent<engine::AudioSource>();
  EXPECT_EQ(source->clip()->path(), "Sounds/click");
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  EXPECT_FALSE(source->loop());
  button->SetSoundEnabled(false);  // a silent button
  button->FireClick();
  // Still the one sound from the first click; the silent button added no second one.
  EXPECT_EQ(Playing(), 1);
  button->SetSoundEnabled(true);
  Run(4);  // the 0.05 s click is over
  EXPECT_EQ(Playing(), 0);

  ResHelper::SetSoundFlag(false);
  button->FireClick();
  // Puts a clip back while sound is off. The click must stay silent even so, which means an empty
  // global clip cannot be the only thing that mutes buttons.
  UIManager::SetGlobalButtonAudio(ResHelper::GetSoundClip(ResHelper::kButtonClickSoundId));
  button->FireClick();
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(engine::AudioMixer::Instance().voiceCount(), 0);
  // TearDown resets the button clip but not this volume, so the test restores it itself.
  UIManager::SetGlobalButtonAudioVolume(1.0f);
}

// The pool takes an object back after one clip length, looping or not. A looping sound started
// this way therefore still ends after 0.1 s.
TEST_F(ResHelperAudioTest, PlaySoundUsesPooledObjectsThatComeBackAfterOneClipLength) {
  engine::AudioSource* s = ResHelper::PlaySound("Sounds/hit", 0.4f, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->name(), "audio");
  EXPECT_EQ(s->gameObject()->transform()->parent(), ResHelper::audioParentTransform());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop());
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_NE(s->voice(), 0);
  Run(5);  // 0.083 s of a 0.1 s loop
  EXPECT_TRUE(s->gameObject()->activeSelf());
  // Seven frames in all, 0.117 s, which is past the 0.1 s clip.
  Run(2);
  EXPECT_FALSE(s->gameObject()->activeSelf());  // looping, yet returned after one length
  EXPECT_EQ(ResHelper::pooledSoundCount(), 1);
  EXPECT_EQ(engine::AudioMixer::Instance().voiceCount(), 0);

  // Reused, with a fresh lifetime.
  EXPECT_EQ(ResHelper::PlaySound("Sounds/hit", 1.0f, false), s);
  // The single pooled object was taken out again, so the pool is empty while it plays.
  EXPECT_EQ(ResHelper::pooledSoundCount(), 0);
  // The lifetime counts from the second start: still active after 0.083 s, returned by 0.117 s. A
  // timer left over from the first use would end it early.
  Run(5);
  EXPECT_TRUE(s->gameObject()->activeSelf());
  Run(2);
  EXPECT_EQ(ResHelper::pooledSoundCount(), 1);
}

// Covers both ways StopAllSound() must work: on a sound already playing and on a row still waiting
// for its delay.
TEST_F(ResHelperAudioTest, RowDelayAboveTheThresholdPlaysLaterUnlessStopped) {
  ResHelper::PlaySound(1020);  // 0.01 s: at once
  EXPECT_EQ(Playing(), 1);
  ResHelper::StopAllSound();
  Run(1);
  EXPECT_EQ(Playing(), 0);

  ResHelper::PlaySound(1021);  // 0.02 s
  EXPECT_EQ(Playing(), 0);
  // One frame is 0.017 s, short of the 0.02 s delay; the second brings it to 0.033 s and the sound
  // starts.
  Run(1);
  EXPECT_EQ(Playing(), 0);
  Run(1);
  EXPECT_EQ(Playing(), 1);

  // Stops the sound that is playing now, so the count at the end can only come from the row queued
  // next.
  ResHelper::StopAllSound();
  ResHelper::PlaySound(1021);
  Run(1);
  // The row has waited one frame and is still pending. Three more frames would take it well past
  // its delay, so silence shows that the pending start was cancelled.
  ResHelper::StopAllSound();
  Run(3);
  EXPECT_EQ(Playing(), 0);
  ResHelper::PlaySound(4242);  // no such row
  Run(1);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(ResHelperAudioTest, ReturningToAFullPoolDestroysTheObject) {
  // One more than the pool holds. All of them play at the same time, so none can be reused and
  // each call needs its own object.
  const int n = ResHelper::kMaxPooledSounds + 1;
  for (int i = 0; i < n; ++i) ASSERT_NE(ResHelper::PlaySound("Sounds/click", 1.0f, false), nullptr);
  EXPECT_EQ(ResHelper::audioParentTransform()->childCount(), n);
  Run(4);  // 0.067 s > 0.05 s
  EXPECT_EQ(ResHelper::pooledSoundCount(), ResHelper::kMaxPooledSounds);
  // The surplus object has left the holder too; it was destroyed, not just kept out of the pool.
  EXPECT_EQ(ResHelper::audioParentTransform()->childCount(), ResHelper::kMaxPooledSounds);

  // This volume must not reach the object made next, whose 0.5 comes from row 1001.
  ResHelper::SetAudioVolume(0.3f);
  engine::GameObject* fresh = ResHelper::GetSoundNewGameObject(1001);
  ASSERT_NE(fresh, nullptr);
  auto* s = fresh->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip()->path(), "Sounds/hit");
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_EQ(ResHelper::GetSoundNewGameObject(4242), nullptr);
  // 0.167 s is longer than the 0.1 s clip, so an object with a pool lifetime would have been
  // deactivated by now.
  Run(10);
  EXPECT_TRUE(fresh->activeSelf());  // the caller's to keep

  ResHelper::ClearAllAudio();
  // Destruction takes effect with the frame, so the children are counted after it. The one left is
  // the caller's object, which clearing the pool does not touch.
  Run(1);
  EXPECT_EQ(ResHelper::pooledSoundCount(), 0);
  EXPECT_EQ(ResHelper::audioParentTransform()->childCount(), 1);
}

// With music off, PlayBGM still stores the clip on the source. Switching music on can then start
// it without another PlayBGM call.
TEST_F(ResHelperAudioTest, MusicOffKeepsTheClipButStaysStoppedUntilSwitchedOn) {
  ResHelper::SetMusicFlag(false);
  ResHelper::PlayBGM(2001);
  engine::AudioSource* music = ResHelper::bgAudioSource();
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_EQ(music->clip()->path(), "Sounds/bgm");
  EXPECT_FALSE(music->isPlaying());

  ResHelper::SetMusicFlag(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  ResHelper::SetBGMVolume(0.2f);
  EXPECT_FLOAT_EQ(music->volume(), 0.2f);
  ResHelper::StopBGM();
  EXPECT_FALSE(music->isPlaying());

  ResHelper::PlayBGM("Sounds/bgm", 0.9f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), 0.9f);
  ResHelper::PlayBGM("Sounds/none", 0.5f);  // missing: the music goes on
  EXPECT_TRUE(music->isPlaying());

  // A delayed row, overtaken by a direct call before it starts.
  ResHelper::PlayBGM(2002);
  EXPECT_EQ(music->clip()->path(), "Sounds/bgm");
  // Two frames, 0.033 s, pass the row's 0.02 s delay; until then the old clip stays in place.
  Run(2);
  EXPECT_EQ(music->clip()->path(), "Sounds/hit");
  ResHelper::PlayBGM(2002);
  // The direct call cancels the waiting row. After three frames, 0.05 s, the row would otherwise
  // have replaced bgm with hit.
  ResHelper::PlayBGM("Sounds/bgm", 0.9f);
  Run(3);
  EXPECT_EQ(music->clip()->path(), "Sounds/bgm");
}

// A group's volume is the setting divided by 100 while its switch is on, and 0 while it is off.
// Music at 40 gives 0.4, and the same 40 with music off gives 0.
TEST_F(ResHelperAudioTest, VolumesAndSwitchesSetTheMixerGroups) {
  struct Case {
    bool music, sound;
    int musicVolume, soundVolume;
    float musicGroup, effectsGroup;
  };
  const Case cases[] = {
      {true, true, 100, 100, 1.0f, 1.0f}, {true, true, 40, 70, 0.4f, 0.7f}, {false, true, 40, 70, 0.0f, 0.7f},
      {true, false, 40, 70, 0.4f, 0.0f},  {true, true, 0, 130, 0.0f, 1.0f},  // a setter clamps to 0..100
  };
  engine::AudioMixer& mixer = engine::AudioMixer::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.musicVolume << "/" << c.soundVolume);
    // Switches are set before volumes, so the cases with a switch off also check that setting a
    // volume does not make a muted group audible.
    ResHelper::SetMusicFlag(c.music);
    ResHelper::SetSoundFlag(c.sound);
    ResHelper::SetMusicVolume(c.musicVolume);
    ResHelper::SetSoundVolume(c.soundVolume);
    EXPECT_FLOAT_EQ(mixer.groupVolume(engine::AudioGroup::Music), c.musicGroup);
    EXPECT_FLOAT_EQ(mixer.groupVolume(engine::AudioGroup::Effects), c.effectsGroup);
  }
  EXPECT_EQ(ResHelper::bgAudioSource()->group(), engine::AudioGroup::Music);
  // Relies on the last case leaving sound on: with the switch off PlaySound returns null and this
  // line would dereference it.
  EXPECT_EQ(ResHelper::PlaySound("Sounds/hit", 1.0f, false)->group(), engine::AudioGroup::Effects);

  // A damaged save: the value is clamped and said so.
  engine::PreferenceStore::Instance().SetInt("SoundVolume", 250);
  engine::LogCapture log;
  EXPECT_EQ(ResHelper::SoundVolume(), 100);
  // Exactly one error for one read of the bad value.
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("SoundVolume = 250"));
}

TEST_F(ResHelperAudioTest, EffectsArePlacedAndDieAfterTheirTime) {
  // The factory builds a bare object, so the effect path needs no asset on disk.
  engine::Resources::RegisterTemplate("Effect/ITO/baozha", [](engine::Transform* parent) {
    return engine::GameObject::Create("baozha", parent);
  });
  auto* parent = engine::GameObject::Create("car");
  parent->transform()->SetPosition({1, 2, 3});

  engine::LogCapture log;
  engine::GameObject* a = ResHelper::PlayEffect("Effect/ITO/baozha", parent->transform(), 0.05f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_FLOAT_EQ(a->transform()->position().y, 2.0f);
  // The position is in world space: x is 5 although the parent stands at x 1. A local offset would
  // give 6.
  engine::GameObject* b = ResHelper::PlayEffect("Effect/ITO/baozha", parent->transform(), {5, 0, 0}, 1.0f);
  EXPECT_FLOAT_EQ(b->transform()->position().x, 5.0f);
  engine::GameObject* c = ResHelper::PlayEffect("Effect/ITO/baozha", {0, 7, 0}, 1.0f);
  EXPECT_EQ(c->transform()->parent(), nullptr);
  EXPECT_FLOAT_EQ(c->transform()->position().y, 7.0f);
  // Handles turn empty when their object is destroyed, so they can be tested after the frames
  // below, where a raw pointer could dangle.
  engine::Handle<engine::GameObject> ha(a), hb(b);
  // 0.067 s outlasts the 0.05 s effect but not the one given a full second.
  Run(4);
  EXPECT_FALSE(ha);
  EXPECT_TRUE(hb);

  EXPECT_EQ(ResHelper::PlayEffect("", {0, 0, 0}, 1.0f), nullptr);
  EXPECT_EQ(log.Count("特效"), 0);
  EXPECT_EQ(log.Count("不能"), 0);
  EXPECT_EQ(ResHelper::PlayEffect("Effect/none", {0, 0, 0}, 1.0f), nullptr);
  EXPECT_TRUE(log.Contains("不能发现特效:Effect/none"));
  // The overload with a rotation reports a missing effect in different words, so the earlier
  // message in the same log cannot satisfy this check.
  EXPECT_EQ(ResHelper::PlayEffect("Effect/none", {0, 0, 0}, engine::Quaternion::identity, 1.0f), nullptr);
  EXPECT_TRUE(log.Contains("不能找到资源:Effect/none"));
}

// Position and scale are local to the new parent: parent x 10 plus local x 1 gives world x 11, and
// the child's earlier position of 3 is overwritten.
TEST_F(ResHelperAudioTest, AddChildSetsTheLocalPlacement) {
  auto* parent = engine::GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  auto* child = engine::GameObject::Create("c");
  child->transform()->SetPosition({3, 3, 3});
  EXPECT_EQ(ResHelper::AddChild(child, parent, {1, 0, 0}, engine::Quaternion::identity, {2, 2, 2}), child);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_FLOAT_EQ(child->transform()->position().x, 11.0f);
  EXPECT_FLOAT_EQ(child->transform()->localScale().x, 2.0f);
  EXPECT_EQ(ResHelper::AddChild(nullptr, parent), nullptr);
}

}  // namespace
}  // namespace game
