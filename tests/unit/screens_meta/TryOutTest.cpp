// The try-out offer: its own stage rendered into the window, the free first try-out, the video for
// later ones, and the trial reward on every trialNum-th try-out.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/battle/InputManager.h"
#include "game/screens/meta/TryOutWindow.h"
#include "game/vehicles/CarShow.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIProgressBar.h"

namespace game::metatest {
namespace {

class TryOutTest : public MetaTest {
 protected:
  TryOutWindow* Offer(int carId = kVideoCar) {
    return dynamic_cast<TryOutWindow*>(
        ui().OpenWindowWithMsg("TryOutWindow", UILayer::HUD1, 1, std::any(carId)));
  }
  static void NotTheFirstEver() {
    engine::PreferenceStore::Instance().SetInt(TryOutWindow::kFirstTryOutKey, 1);
  }
};

TEST_F(TryOutTest, TheCarTurnsOnItsOwnStageThatACameraRendersIntoTheWindow) {
  NotTheFirstEver();
  TryOutWindow* w = Offer();
  ASSERT_NE(w, nullptr);
  engine::GameObject* stage = w->sceneRoot.Get();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->transform()->position(), engine::Vector3(1000, -500, -500));
  engine::Transform* cameraNode = stage->transform()->Find("MainCamera");
  ASSERT_NE(cameraNode, nullptr);
  auto* camera = cameraNode->gameObject()->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->targetTexture);
  EXPECT_EQ(w->uis.sceneLoader->renderTexture(), camera->targetTexture);
  EXPECT_NE(engine::Camera::main(), camera);  // never the screen's camera
  ASSERT_GT(w->sceneCarRoot->childCount(), 0);
  EXPECT_NE(w->sceneCarRoot->GetChild(0)->gameObject()->GetComponent<CarShow>(), nullptr);
  EXPECT_EQ(w->uis.titleTxt->text(), "Try Hornet");
  EXPECT_EQ(w->uis.descTxt->text(), "Try it 3 times to win Hornet shards");
  EXPECT_EQ(Events("ad_button_show").back()["ad_position"], "Trial");

  engine::Handle<engine::GameObject> gone = w->sceneRoot;
  Click(w->uis.closeBtn);
  Frames(2);
  EXPECT_FALSE(gone);                                   // the stage goes with the window
  EXPECT_EQ(Archive::GetTryOutCarCount(kVideoCar), 0);  // closing keeps the player's own car
}

TEST_F(TryOutTest, TheFirstTryOutEverIsFreeAndCannotBeClosed) {
  TryOutWindow* w = Offer();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isFirst);
  EXPECT_FALSE(w->uis.closeBtn->visible());
  engine::ui::UIObject* icon = ChildOf(w->uis.adBtn, "adLoader");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->visible());
  EXPECT_FLOAT_EQ(icon->width(), 0);
  Click(w->uis.adBtn);
  EXPECT_TRUE(ads->requests.empty());
  EXPECT_EQ(Archive::GetTryOutCarCount(kVideoCar), 1);
  EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr);
  EXPECT_FALSE(Offer()->isFirst);  // once per installation
}

TEST_F(TryOutTest, EveryThirdTryOutPaysTheTrialRewardAndRestartsTheCount) {
  NotTheFirstEver();
  for (int tryOut = 1; tryOut <= 6; ++tryOut) {
    TryOutWindow* w = Offer();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->uis.countProgress->value(), static_cast<float>((tryOut - 1) % 3));
    Click(w->uis.adBtn);
    ads->Answer({"success", "success"});
    ads->Answer({"success"});  // late: the window is gone, nothing more
    EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr);
    EXPECT_EQ(Archive::GetItemCount(1102), tryOut / 3 * 3) << tryOut;
    EXPECT_EQ(Archive::GetTryOutCarCount(kVideoCar), tryOut % 3) << tryOut;
  }
  EXPECT_EQ(ads->requests.size(), 6u);
  EXPECT_EQ(Events("gt_get_coins").size(), 2u);
  EXPECT_EQ(LoggedBalance(1102), 6);
}

TEST_F(TryOutTest, AVideoThatEndsAfterTheWindowWasClosedTriesNothing) {
  NotTheFirstEver();
  TryOutWindow* w = Offer();
  Click(w->uis.adBtn);
  Click(w->uis.closeBtn);
  ads->Answer({"success"});
  EXPECT_EQ(Archive::GetTryOutCarCount(kVideoCar), 0);
}

// A later offer whose video never comes (none ready, an error) still lets the player out: the close
// button and the back key; the free first offer keeps the player in until it is taken.
TEST_F(TryOutTest, AnOfferWhoseVideoNeverComesCanStillBeLeft) {
  struct Leave {
    const char* how;
    bool back;
  };
  for (const Leave& leave : {Leave{"close button", false}, Leave{"back key", true}}) {
    NotTheFirstEver();
    TryOutWindow* w = Offer();
    ASSERT_NE(w, nullptr) << leave.how;
    Click(w->uis.adBtn);
    ads->Answer({"error", "close"});
    Frames(2);
    ASSERT_EQ(ui().GetWindow("TryOutWindow"), w) << leave.how;
    if (leave.back)
      w->OnSystemBackKey();
    else
      Click(w->uis.closeBtn);
    Frames(2);
    EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr) << leave.how;
    EXPECT_EQ(Archive::GetTryOutCarCount(kVideoCar), 0) << leave.how;
  }
  engine::PreferenceStore::Instance().DeleteKey(TryOutWindow::kFirstTryOutKey);
  TryOutWindow* first = Offer();
  first->OnSystemBackKey();
  EXPECT_EQ(ui().GetWindow("TryOutWindow"), first);
}

// The back key as the player presses it (Escape, through the game's controls): the free first offer
// stays whole, its picture showing the stage with the car on its turntable; a later offer closes
// with its stage.
TEST_F(TryOutTest, TheBackKeyLeavesTheFirstOfferWholeAndClosesALaterOne) {
  InputManager& input = InputManager::Singleton();
  if (!input.isInit) input.Init();
  auto pressBack = [&input] {
    engine::InputState::Instance().KeyPress(engine::KeyCode::Escape);
    for (int i = 0; i < 3; ++i) {
      Frames(1);
      input.HandleInput(testsession::kFrame);  // as the start-up object does after every frame
    }
  };
  TryOutWindow* first = Offer();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->isFirst);
  Seconds(1);
  pressBack();
  Seconds(CarShow::kFirstChangeDelay);
  pressBack();
  Seconds(3);
  ASSERT_EQ(ui().GetWindow("TryOutWindow"), first);
  EXPECT_TRUE(first->uis.sceneLoader->visible());
  ASSERT_NE(first->sceneRoot.Get(), nullptr);
  auto* camera =
      first->sceneRoot->transform()->Find("MainCamera")->gameObject()->GetComponent<engine::Camera>();
  EXPECT_EQ(first->uis.sceneLoader->renderTexture(), camera->targetTexture);
  ASSERT_GT(first->sceneCarRoot->childCount(), 0);
  auto* car = first->sceneCarRoot->GetChild(0)->gameObject()->GetComponent<CarShow>();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(car->transform()->position().y, first->sceneRoot->transform()->position().y, 0.5f)
      << "still on the turntable";
  Click(first->uis.adBtn);
  EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr);

  TryOutWindow* later = Offer();
  ASSERT_NE(later, nullptr);
  engine::Handle<engine::GameObject> stage = later->sceneRoot;
  Seconds(1);
  pressBack();
  Frames(2);
  EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr);
  EXPECT_FALSE(stage);
}

// An offer of a car the tables do not have has nothing to try; it closes rather than leave the free
// first offer with no button that works.
TEST_F(TryOutTest, AnOfferOfAnUnknownCarCloses) {
  Offer(4242);
  Frames(2);
  EXPECT_EQ(ui().GetWindow("TryOutWindow"), nullptr);
}

}  // namespace
}  // namespace game::metatest
