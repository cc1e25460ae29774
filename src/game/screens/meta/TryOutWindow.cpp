/*
 * Offers a car for a try-out, shown live on a stage that a camera renders into the window's
 * picture. OnBound builds the stage and settles whether this is the first offer; the show message
 * then brings the car id, and only after that does the ad button work. TryOut goes straight to Run
 * for the first offer and through a video for later ones. Run counts the try-out, pays at the full
 * count, closes the window and hands the car to the main scene. OnClose takes the stage down.
 */
#include "game/screens/meta/TryOutWindow.h"

#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/MetaUi.h"
#include "game/screens/meta/ShowCarStage.h"
#include "game/services/AdSceneId.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ScreenEvents.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRef.h"
#include "platform/ui/UIStage.h"

namespace game {

void TryOutWindow::OnBound() {
  engine::GameObject* stage = ResHelper::Instantiate(kStageTemplate);
  if (stage) {
    stage->transform()->SetPosition({kStageX, kStageY, kStageZ});
    sceneRoot = stage;
    sceneCarRoot = stage->transform()->Find("CarRoot");
    engine::Transform* cameraNode = stage->transform()->Find("MainCamera");
    engine::Camera* camera = cameraNode ? cameraNode->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (camera && uis.sceneLoader) {
      // A picture as sharp as the loader is on the screen.
      const float scale = engine::ui::UIStage::Instance().contentScale();
      auto texture =
          std::make_shared<engine::RenderTexture>(static_cast<int>(uis.sceneLoader->width() * scale),
                                                  static_cast<int>(uis.sceneLoader->height() * scale));
      camera->targetTexture = texture;
      uis.sceneLoader->ShowRenderTexture(texture);
      // Switched on last, when the camera and the loader already share the texture.
      cameraNode->gameObject()->SetActive(true);
    }
  }
  ScreenEvents::AdButtonShow(AdSceneId::Trial);

  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  // Must be read before the key is written below, or no offer would ever count as first. The key
  // is written on opening, so the next window is an ordinary offer whatever happens in this one.
  isFirst = !prefs.HasKey(kFirstTryOutKey);
  prefs.SetInt(kFirstTryOutKey, 1);
  prefs.Flush();
  if (isFirst) {
    // The first offer is free and has to be taken: no close button, no back key and no video icon
    // on the button.
    metaui::SetVisible(uis.closeBtn, false);
    if (engine::ui::UIObject* icon = metaui::Child(uis.adBtn, "adLoader")) {
      icon->SetVisible(false);
      icon->SetWidth(0);
    }
    if (uis.t0) uis.t0->Stop();
  }
  // Later offers can be turned down like any popup, with the back key too.
  closeOnBackKey = !isFirst;
  metaui::SetClick(uis.closeBtn, [this] {
    metaui::SetVisible(uis.sceneLoader, false);
    CloseSelf();
  });
}

void TryOutWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgShow) return;
  // The pointer form of any_cast gives null for a message without an int instead of throwing; that
  // case ends in the error below.
  const int* id = std::any_cast<int>(&para);
  const CarBean* car = id ? GameDataManager::Instance().CarContainer.GetBean(*id) : nullptr;
  if (!car) {
    // Nothing to try: an offer without its car would have no way out when it is the free first one.
    engine::Log::Error("TryOutWindow: no car row " + (id ? std::to_string(*id) : std::string("(no id)")));
    CloseSelf();
    return;
  }
  // Set only for a car that exists; TryOut takes 0 to mean that no car has arrived.
  carId = car->id();
  ShowCar(*car);
}

void TryOutWindow::ShowCar(const CarBean& car) {
  engine::GameObject* root = sceneRoot.Get();
  // Place does nothing when a root is null, so without a stage the texts and the button still
  // work.
  ShowCarStage::Place(car, root ? root->transform() : nullptr, sceneCarRoot.Get());
  const std::string name = metaui::Text(car.name());
  metaui::SetText(uis.titleTxt, metaui::Format(1401, name));
  const GameDataManager& data = GameDataManager::Instance();
  const RewardItemBean* reward = data.RewardItemContainer.GetBean(car.trialReward());
  // If the reward or its item is not found, the description gets an empty name.
  const itemBean* item = reward ? data.itemContainer.GetBean(reward->itemId()) : nullptr;
  metaui::SetText(uis.descTxt,
                  metaui::Format(1402, car.trialNum(), item ? metaui::Text(item->nameId()) : std::string()));
  metaui::SetIcon(uis.quelityLoader, car.quality());
  if (engine::ui::UIProgressBar* bar = uis.countProgress) {
    bar->SetMax(static_cast<float>(car.trialNum()));
    bar->SetValue(static_cast<float>(Archive::GetTryOutCarCount(car.id())));
  }
  metaui::SetClick(uis.adBtn, [this] { TryOut(); });
}

void TryOutWindow::TryOut() {
  if (carId == 0) return;
  if (isFirst) {
    Run();
    return;
  }
  engine::ui::UIRef<TryOutWindow> self(this);
  RewardedVideo::Show(
      AdSceneId::Trial,
      [self] {
        // Only while the offer is still on the screen: a closed window keeps the player's own car.
        if (TryOutWindow* w = self.Get(); w && !w->isClose) w->Run();
      },
      nullptr);
}

void TryOutWindow::Run() {
  const CarBean* car = GameDataManager::Instance().CarContainer.GetBean(carId);
  // A window that is already closing counts no second try-out.
  if (!car || isClose) return;
  {
    Archive::Group tryOut;
    Archive::AddTryOutCarCount(car->id());
    // With trialNum 3 and a count of 2, this try-out makes 3: the count returns to 0, the reward
    // is paid, and the bar below shows 0 for the next round.
    if (Archive::GetTryOutCarCount(car->id()) >= car->trialNum()) {
      Archive::SetTryOutCarCount(car->id(), 0);
      if (const RewardItemBean* reward =
              GameDataManager::Instance().RewardItemContainer.GetBean(car->trialReward()))
        UIManagerExtension::ShowRewards(UIManager::Singleton(), std::vector<RewardItemBean>{*reward},
                                        uis.adBtn, "tryout_reward");
    }
  }
  if (uis.countProgress)
    uis.countProgress->SetValue(static_cast<float>(Archive::GetTryOutCarCount(car->id())));
  const int id = car->id();
  metaui::SetVisible(uis.sceneLoader, false);
  CloseSelf();
  // Comes after the count is stored and the window told to close; without a main scene the try-out
  // still counts but no car is created.
  if (MainScene::Instance) MainScene::Instance->CreateTryOutCar(id);
}

void TryOutWindow::OnClose() {
  // The loader lets go of the picture before the stage with its camera is destroyed.
  if (uis.sceneLoader) uis.sceneLoader->ShowRenderTexture(nullptr);
  // The stage was instantiated by this window apart from its UI, so it has to be destroyed here,
  // and the display car under it goes too.
  if (engine::GameObject* stage = sceneRoot.Get()) engine::Destroy(stage);
  sceneRoot.Reset();
}

}  // namespace game
