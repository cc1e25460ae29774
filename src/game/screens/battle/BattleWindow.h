#pragma once
// The race HUD: place in the running order, share of the track covered, the host's health and its
// energy towards the robot form, the level hint, the guide after a rebirth, floating damage numbers
// and energy orbs that fly from a wreck into the energy bar. Everything it shows is read from the
// level runtime's host and statistics; it listens to the host events only while shown.
#include <any>
#include <utility>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "ui/Main_BattleWindowUis.h"

namespace game {

class Car;
struct LevelBean;

class BattleWindow : public BoundWindow<Main_BattleWindowUis> {
 public:
  static constexpr int kMsgGuide = 1;      // no payload: the host was revived, show the guide
  static constexpr int kMsgRaceStart = 2;  // the level row: the race starts or resumes
  static constexpr int kMsgHurt = 3;       // HurtPayload: a damage number
  static constexpr int kMsgEnergyFly = 4;  // engine::Vector3: world position of a destroyed car
  static constexpr int kPauseMsg = 2;      // sent to the pause window with the open
  static constexpr int kBgmId = 2002;
  static constexpr float kHurtShowTime = 0.7f;
  static constexpr float kHurtShowTimeJitter = 0.2f;
  static constexpr float kEnergyTweenTime = 0.3f;
  static constexpr float kOrbSecondsPerUnit = 0.001f;
  static constexpr float kOrbModelParameter = 0.2f;
  static constexpr const char* kEnergyFlyPath = "Entities/Other/EnergyFly";
  static constexpr const char* kHurtShowItem = "HurtShow";
  static constexpr const char* kModelFlyItem = "ModelFly";
  using HurtPayload = std::pair<engine::Handle<Car>, int>;

  BattleWindow() : BoundWindow("BattleWindow", WinResConfig::BattleWindow) {}
  ~BattleWindow() override;

  void OnInit() override;
  void OnShown() override;
  void OnHide() override;
  void OnClose() override {}
  void HandleMessage(int msgId, const std::any& para) override;
  // The back control pauses, as the pause button does.
  void OnSystemBackKey() override { OpenPause(); }
  static void OpenPause();

  void RefreshRank();
  void RefreshMileage();
  void RefreshHP();
  void RefreshEnergy();

 private:
  void OnRaceStart(const LevelBean* level);
  void ShowHurt(const HurtPayload& hurt);
  void FlyEnergy(const engine::Vector3& worldPos);
  // A world position as seen by the main camera, in content-pane units; false without a camera or
  // for a point behind it.
  bool WorldToPane(const engine::Vector3& world, engine::Vector2& out) const;
  void Subscribe();
  void Unsubscribe();

  bool subscribed_ = false;
};

}  // namespace game
