#pragma once
// The per-level world: places the track blocks and props of one level, keeps the track endless,
// wakes props as the player's car approaches and removes them behind it, holds the cars of the race
// and computes the running order, progress, statistics and the world-curve shader values. Lives on
// the "LevelRoot" object; everything of the level is created under it, so destroying it clears the
// level.
#include <limits>
#include <string>
#include <vector>

#include "game/core/Callback.h"
#include "game/core/SingletonBehaviour.h"
#include "game/data/LevelTables.h"
#include "game/level/LevelSceneConfig.h"
#include "game/level/LevelStatistics.h"
#include "game/level/MapProps.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/res/Texture2D.h"

namespace game {

class Car;
class CarHost;

class LevelRuntime : public SingletonBehaviour<LevelRuntime> {
 public:
  struct MapBlock {
    float length = 0;
    engine::Handle<engine::Transform> transform;
  };

  // Weights of the car power figure.
  static constexpr float zlSpeedMult = 0.1f;
  static constexpr float zlMotorMult = 0.033333335f;
  static constexpr float zlDefenseMult = 1.0f;
  static constexpr float zlMeleeMult = 5.0f;
  static constexpr float zlLongRangMult = 20.0f;

  float ActivateRange = 100;  // a prop wakes when it is less than this far ahead of the host
  float DestroyRange = 25;    // an auto-destroyed prop goes when more than this far behind the host
  int aiGenerateWidthBlock = 7;
  float aiGenerateWidth = 8;
  float aiGenerateGridHeight = 4;    // z of the first generated computer-car start
  float aiGenerateOffsetZ = 4;       // z step between generated starts
  float cycleMapViewDistance = 100;  // blocks are kept placed at least this far ahead of the host

  // Invoked when the host passes the finish.
  Callback<> onLevelCompleted;

  engine::Handle<engine::Transform> cameraRoot;  // the camera rig, set on the level root resource

  float mapLength = 0;
  float gameProgress = 0;
  float totalLength = std::numeric_limits<float>::max();
  bool isEnd = false;
  bool isPlaying = false;
  int propsCount = 0;
  int mapPropsIndex = 0;
  std::vector<engine::Handle<MapProps>> mapPropss;  // layout order; empty handle = failed slot
  std::vector<engine::Handle<MapProps>> activateds;
  std::vector<engine::Handle<Car>> cars;
  engine::Handle<CarHost> host;
  engine::Handle<engine::Transform> hostTrans;
  std::vector<MapBlock> mapBlocks;
  int mapBlockIndex = 0;
  float cycleMapFillLength = 0;
  engine::Texture2DRef curvedTex;
  int curvedXShaderId = 0;
  int curvedZShaderId = 0;
  float sampleFactor = 1;
  engine::Handle<engine::Transform> mainCameraTransform;
  std::vector<engine::Vector3> aiInitPos;
  engine::Vector3 curCurveValue;
  int curAiAutoEnergyCount = 0;
  engine::Handle<engine::Transform> deadModelRoot;
  LevelBean levelCfg;  // a copy of the row given to Load
  LevelStatistics statistics;

  // Places the blocks and props of the level's layout, reads the race length and the computer-car
  // starts from the props, and publishes the curve, fog and shadow-map values. A layout that cannot
  // be read, or names resources that do not exist, is logged and leaves what could be placed (at
  // worst an empty level the frame loop still runs). needShadowMap has no effect.
  void Load(const LevelBean& levelCfg, const ThemeBean& themeCfg, bool needShadowMap);
  // Why the loaded level cannot be raced (no block to drive on, or no finish ahead of the start,
  // which would make a race that never ends); empty when it can.
  std::string WhyNotRaceable() const;
  virtual void Play();
  void Stop(bool keepVel);
  // Ends the race run: the host coasts 41 more units, computer cars coast 20..30 units past the
  // finish after the end, or lose their motor at once before it.
  void StopDrive();
  void GameEnd();

  // A car that is not a computer car must be the host (anything else is refused and logged).
  void AddCar(Car* car);
  void RemoveCar(Car* car);
  // The index-th computer-car start: from the layout, then on a grid ahead of the start line.
  engine::Vector3 GetAIPos(int index);
  // Nearest living computer car within `distance` whose direction from `position` is less than
  // angleRange / 2 degrees off +z; null when there is none. Valid for this frame only.
  Car* GetFrontNearAiCar(const engine::Vector3& position, float distance, float angleRange) const;
  // Where the bent world shows a world position (the shaders' bend, computed on the CPU).
  engine::Vector3 ConvertToCurvePos(const engine::Vector3& position) const;
  // Host id, levels and power figure into the statistics.
  void UpdateHostCarData();
  void UpdateRank();
  void ClearDeadModel();
  void SetShadowMap(const engine::Texture2DRef& tex, float width, float height, float offset);

  // The block and prop parents, created on first use.
  engine::Transform* mapBlockRoot();
  engine::Transform* mapPropsRoot();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // Load steps.
  LevelSceneConfig ReadLayout(const std::string& path);
  void PlaceBlocks(const LevelSceneConfig& layout);
  void PlaceProps(const LevelSceneConfig& layout);
  void LoadCurveMap();
  void ApplyTheme(const ThemeBean& themeCfg);

  // Steps of the after-frame pass while the race runs; h is the host's z.
  void RemovePassedProp(float h);
  void WakeNextProp(float h);
  void FillTrack(float h);
  void DripAiEnergy();

  void UpdateCurved();
  engine::Transform* ChildNode(engine::Handle<engine::Transform>& node, const char* name);
  engine::Handle<engine::Transform> _mapBlockNode;
  engine::Handle<engine::Transform> _mapPropsNode;
  std::vector<engine::Handle<Car>> rankSnapshot_;  // UpdateRank's copy of `cars`, kept for its storage
};

}  // namespace game
