#pragma once
// The garage page of the home screen: every car of the garage order in a row, the selected one
// turning on the garage stage ("CarRoot" of the current logic scene's root), and the car economy:
// service (level-up with coins), the big service (no coins, a wait or a video), improvement with the
// car's own shards, merging shards into a car, unlocking a car with diamonds or videos, the modules
// with their upgrade mark, the power figure, and the red dots that say where one of these is possible.
//
// Every grant and spend goes to the archive (one group of writes each) before the page redraws.
#include <memory>

#include "platform/core/Handle.h"
#include "ui/Main_CarsPageUis.h"

namespace engine {
class Transform;
}

namespace game {

struct CarBean;

class CarsPage {
 public:
  static constexpr float zlSpeedMult = 0.1f;
  static constexpr float zlMotorMult = 0.033333335f;
  static constexpr float zlDefenseMult = 1.0f;
  static constexpr float zlMeleeMult = 5.0f;
  static constexpr float zlLongRangMult = 20.0f;
  static constexpr const char* kLevelUpEffect = "Effect/ITO/levelup";
  static constexpr float kLevelUpEffectSeconds = 3.0f;

  explicit CarsPage(const Main_CarsPageUis& bindings);
  ~CarsPage();

  Main_CarsPageUis uis;
  engine::Handle<engine::Transform> sceneRoot;
  engine::Handle<engine::Transform> sceneCarRoot;
  engine::Handle<engine::Transform> LevelUpEftRoot;
  const CarBean* curCarCfg = nullptr;

  void OnInit();
  void OnShow();
  void OnHide();
  void Refresh();
  void OnUpdateSelect(const CarBean& cfg, bool reloadModel);
  void RefreshRedPoints();

  static int GetCurZhanLi(const CarBean& carCfg);
  static int GetMaxZhanLi(const CarBean& carCfg);

  // The actions behind the buttons (public for the tests and the autopilot's bookkeeping).
  void baoYang();
  void bigBaoYangUseAd();
  void bigBaoYangDirect();
  void gailiang();
  void hecheng();
  void BuyWithDiamonds(int value);
  void UnlockByVideo(int watchedWhenDrawn, int needed);

 private:
  void ReloadModel(const CarBean& cfg);
  void DrawWeapons(const CarBean& cfg);
  void DrawUnlockWay(const CarBean& cfg, int way);
  void StartBigBaoYang(const CarBean& cfg, int nextLevelMinutes);
  void PlayLevelUpEffect();
  void Subscribe(bool on);

  bool subscribed_ = false;
  // Expires with the page: late video callbacks test it before they touch the page.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
