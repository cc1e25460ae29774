/*
 * Drives the widgets from outside: objects are built from a small JSON package, or made directly,
 * then changed through setters, taps on the stage or fixed 1/60 s frames, and their public state
 * is read back. Nothing here waits on a real clock, so tween and transition positions follow from
 * the number of frames run. Several expected sizes rest on the package's own dimensions and on the
 * default fixed text metrics that the fixture restores.
 */
#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIComboBox.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"

namespace engine::ui::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The numbers are chosen for easy sums: the bar is 200 wide for a maximum of 100, so one point of
// value is 2 units of width. Changing a size, a key time or an item here shifts the expectations
// in the tests below.
constexpr const char* kPkg = R"({"name": "W", "items": [
  {"name": "Energy", "kind": "progress", "width": 200, "height": 20, "extends": {"value": 0, "max": 100},
   "children": [{"name": "bar", "kind": "graph", "width": 200, "height": 20},
                {"name": "title", "kind": "text"}]},
  {"name": "Picker", "kind": "combo", "width": 100, "height": 30, "extends": {"items": ["x", "y", "z"]},
   "children": [{"name": "title", "kind": "text"}]},
  {"name": "Card", "kind": "component", "width": 100, "height": 100,
   "children": [{"name": "face", "kind": "graph", "width": 100, "height": 100}],
   "transitions": [{"name": "pop", "tracks": [{"target": "face",
       "keys": [{"time": 0, "alpha": 0, "x": 0}, {"time": 0.5, "alpha": 1, "x": 50}, {"time": 1, "visible": false}]}]},
     {"name": "spin", "autoPlay": true, "autoPlayTimes": -1,
      "tracks": [{"target": "", "keys": [{"time": 0, "rotation": 0}, {"time": 1, "rotation": 360}]}]}]}
]})";

void Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::RunFrame(kFrame);
}

TEST_F(UiTest, ProgressBarSizesItsBarAndTweensAtFixedFrames) {
  Load(kPkg);
  auto energy = Create<UIProgressBar>("W", "Energy");
  ASSERT_TRUE(energy);
  UIObject* bar = energy->GetChild("bar");
  // The package gives the bar a width of 200; it is 0 here because the starting value of 0 has
  // already been applied during creation.
  EXPECT_FLOAT_EQ(bar->width(), 0);
  energy->SetValue(25);
  EXPECT_FLOAT_EQ(bar->width(), 50);
  EXPECT_EQ(energy->GetChild("title")->text(), "25%");
  energy->SetValue(250);  // the bar stops at full
  EXPECT_FLOAT_EQ(bar->width(), 200);

  energy->SetValue(0);
  energy->TweenValue(100, 0.5f);
  EXPECT_FLOAT_EQ(energy->value(), 100);  // the target at once
  EXPECT_FLOAT_EQ(energy->shownValue(), 0);
  Frames(15);  // 0.25 s, linear
  // One frame moves the value by 100 / 30, about 3.3, so a tolerance of 1 also catches a tween
  // that is a single frame early or late.
  EXPECT_NEAR(energy->shownValue(), 50, 1.0);
  EXPECT_NEAR(bar->width(), 100, 2.0);
  // 45 frames in all make 0.75 s, past the 0.5 s duration, so the value must rest on the target
  // and not overshoot.
  Frames(30);
  EXPECT_FLOAT_EQ(energy->shownValue(), 100);
  EXPECT_FLOAT_EQ(bar->width(), 200);

  // Disposing the bar ends its tween.
  energy->TweenValue(0, 1.0f);
  // The shared pointer still holds the object at the check below, so the reference turns false
  // through Dispose and not through freed memory.
  UIRef<UIProgressBar> ref = energy;
  energy->Dispose();
  Frames(10);
  EXPECT_FALSE(ref);
}

TEST_F(UiTest, ComboBoxRaisesChangedOnlyWhenTheUserPicksAnotherItem) {
  Load(kPkg);
  auto picker = Create<UIComboBox>("W", "Picker");
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->selectedIndex(), 0);
  EXPECT_EQ(picker->GetChild("title")->text(), "x");
  int changes = 0;
  picker->onChanged().Add([&] { ++changes; });
  picker->SetSelectedIndex(1);  // code: silent
  EXPECT_EQ(picker->text(), "y");
  picker->ChooseItem(2);
  picker->ChooseItem(2);   // same item
  picker->ChooseItem(10);  // out of range
  // Only the first ChooseItem counts: it moves the choice from 1 to 2, while the repeat and the
  // index past the end leave it alone.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picker->GetChild("title")->text(), "z");
  // Through the drop-down: a click opens it below the box, picking a row chooses that item.
  UIStage::Instance().root().AddChild(picker);
  picker->SetXY(10, 10);
  auto& stage = UIStage::Instance();
  // The box covers (10, 10) to (110, 40), so this tap lands inside it and the list opens at its
  // lower edge, y = 10 + 30.
  stage.TapUI({20, 20});
  ASSERT_TRUE(picker->dropdown());
  EXPECT_EQ(picker->dropdown()->position(), Vector2(10, 40));
  // With rows as high as the box, y = 75 lies 5 units into the row of index 1. The choice was 2,
  // so this counts as a change.
  stage.TapUI({20, 40 + 30 + 5});  // second row
  EXPECT_EQ(picker->selectedIndex(), 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(stage.popup(), nullptr);
  stage.TapUI({20, 20});
  stage.TapUI({300, 600});  // a touch outside closes it without a change
  EXPECT_EQ(stage.popup(), nullptr);
  EXPECT_EQ(changes, 2);

  // The old index 1 does not fit a list of one item, so the choice falls back to 0; with no items
  // left it becomes -1 and the text empty.
  picker->SetItems({"only"});
  EXPECT_EQ(picker->selectedIndex(), 0);
  picker->SetItems({});
  EXPECT_EQ(picker->selectedIndex(), -1);
  EXPECT_EQ(picker->text(), "");
}

TEST_F(UiTest, TextPlaceholdersAutoSizeAndRichText) {
  UITextField t;
  t.SetFontSize(10);
  t.SetText("{name} has {0} coins, {missing}");
  EXPECT_EQ(t.displayText(), "{name} has {0} coins, {missing}");
  t.SetVar("name", "Ann").SetVar("0", "35");
  EXPECT_EQ(t.displayText(), "{name} has {0} coins, {missing}");  // not before FlushVars
  // Values set with SetVar wait for this call. A placeholder without a value stays as written, and
  // text() keeps returning the template, so it can be filled again.
  t.FlushVars();
  EXPECT_EQ(t.displayText(), "Ann has 35 coins, {missing}");
  EXPECT_EQ(t.text(), "{name} has {0} coins, {missing}");

  // Fixed metrics: 0.6 x size per narrow character, 1.0 x per CJK character, lines 1.25 x size.
  UITextField s;
  s.SetFontSize(10);
  s.SetAutoSize(AutoSizeType::Both);
  s.SetText("abcde");
  // Five narrow characters at 0.6 x 10 give 30; one line gives 1.25 x 10 = 12.5.
  EXPECT_FLOAT_EQ(s.width(), 30);
  EXPECT_FLOAT_EQ(s.height(), 12.5f);
  s.SetText("中文ab\nx");
  // The wider line sets the width: two CJK characters at 10 plus two narrow ones at 6. Two lines
  // of 12.5 give the height.
  EXPECT_FLOAT_EQ(s.width(), 20 + 12);
  EXPECT_FLOAT_EQ(s.height(), 25);
  s.SetRich(true);
  s.SetText("[color=#ff0000]abc[/color]<b>d</b>");
  EXPECT_EQ(s.plainText(), "abcd");
  // Markup takes no room: four visible characters at 6 each.
  EXPECT_FLOAT_EQ(s.width(), 24);

  // Height mode wraps at the width.
  UITextField w;
  w.SetFontSize(10);
  w.SetSize(30, 10);
  w.SetAutoSize(AutoSizeType::Height);
  w.SetText("aaa bbb ccc");
  EXPECT_FLOAT_EQ(w.width(), 30);
  // A word is 18 wide and two with their space are 42, over the limit of 30, so each word gets its
  // own line.
  EXPECT_FLOAT_EQ(w.height(), 3 * 12.5f);
}

TEST_F(UiTest, ImageFillAndLoaderContentAndModel) {
  UIImage img;
  img.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
  img.SetFillAmount(-1);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);

  Load(kPkg);
  auto loader = std::make_shared<UILoader>();
  loader->SetSize(50, 50);
  loader->SetUrl("ui://W/Card");
  ASSERT_TRUE(loader->component());
  EXPECT_EQ(loader->component()->resourceURL(), "ui://W/Card");
  // A component keeps its size unless the loader scales it; alignment places it.
  EXPECT_FLOAT_EQ(loader->component()->scaleX(), 1);
  loader->SetSize(50, 200);
  loader->SetFill(LoaderFillType::Scale);
  loader->SetAlign(AlignType::Center, VertAlignType::Middle);
  // The smaller ratio wins: 50 / 100 against 200 / 100. The scaled card is 50 high, so centring it
  // in 200 puts it at y = (200 - 50) / 2 = 75, while its own size stays 100 x 100.
  EXPECT_FLOAT_EQ(loader->component()->scaleX(), 0.5f);  // the 100 x 100 card fits 50 wide
  EXPECT_FLOAT_EQ(loader->component()->scaleY(), 0.5f);
  EXPECT_EQ(loader->component()->position(), Vector2(0, 75));
  EXPECT_EQ(loader->component()->size(), Vector2(100, 100));
  UIRef<UIObject> old = loader->content();
  {
    LogCapture cap;
    loader->SetUrl("ui://W/Nope");
    EXPECT_TRUE(cap.Contains("nothing to show for url \"ui://W/Nope\""));
  }
  EXPECT_FALSE(old);  // the previous content is disposed
  EXPECT_EQ(loader->content(), nullptr);
  EXPECT_TRUE(loader->failed());

  struct External : UILoader {
    int loads = 0, frees = 0;
    void LoadExternal() override { ++loads; }
    void FreeExternal() override { ++frees; }
  };
  // The extension is global and outlives the test body; the fixture's Clean removes it again.
  UIObjectFactory::SetLoaderExtension([] { return std::make_shared<External>(); });
  auto ext = std::dynamic_pointer_cast<External>(UIObjectFactory::NewObject(ObjectKind::Loader));
  ASSERT_TRUE(ext);
  ext->SetUrl("https://example.org/a.png");
  ext->SetUrl("");
  EXPECT_EQ(ext->loads, 1);
  EXPECT_EQ(ext->frees, 1);

  EXPECT_EQ(loader->model(), nullptr);
  loader->SetModel(nullptr, 0.2f);
  EXPECT_FLOAT_EQ(loader->modelParameter(), 0.2f);
}

TEST_F(UiTest, TransitionsPlayKeyframesAndCompleteOnUnscaledTimeWhenAsked) {
  Load(kPkg);
  auto card = Create("W", "Card");
  ASSERT_TRUE(card);
  UITransition* pop = card->GetTransition("pop");
  ASSERT_TRUE(pop);
  UIObject* face = card->GetChild("face");
  int done = 0;
  Time::SetTimeScale(0.1f);
  // The last argument asks for unscaled time. At a time scale of 0.1 the 15 frames below would
  // otherwise amount to 0.025 s and leave alpha near 0.05 instead of 0.5.
  pop->Play([&] { ++done; }, true);
  EXPECT_TRUE(pop->IsPlaying());
  EXPECT_FLOAT_EQ(face->alpha(), 0);
  Frames(15);  // 0.25 s unscaled
  EXPECT_NEAR(face->alpha(), 0.5f, 0.05f);
  EXPECT_NEAR(face->x(), 25, 2);
  // 65 frames make 1.08 s, just past the last key at 1 s.
  Frames(50);
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(pop->IsPlaying());
  EXPECT_FALSE(face->visible());
  // The last key sets visibility but no x, so x keeps the value of the key at 0.5 s.
  EXPECT_FLOAT_EQ(face->x(), 50);

  // Autoplay starts when the component reaches the stage and stops when it leaves.
  UITransition* spin = card->GetTransition("spin");
  EXPECT_FALSE(spin->IsPlaying());
  UIStage::Instance().root().AddChild(card);
  EXPECT_TRUE(spin->IsPlaying());
  card->RemoveFromParent();
  EXPECT_FALSE(spin->IsPlaying());
}

}  // namespace
}  // namespace engine::ui::testing
