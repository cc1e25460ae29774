/*
 * Builds one level from its layout text, then runs it frame by frame. Load places the blocks
 * first, because the curve map's scale comes from the track length they give, then the props,
 * which yield the finish and the computer-car starts. While the race plays, LateUpdate takes the
 * host's z to retire and wake props, measure progress and move blocks ahead; the bend, running
 * order and energy steps follow outside that block. Objects that may vanish between frames are
 * held as handles, and loops whose calls may change the car list walk a copy of it.
 */
#include "game/level/LevelRuntime.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/Utils.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/level/CameraRig.h"
#include "game/level/GameWorldUtils.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/res/Resources.h"

namespace game {

namespace {

constexpr const char* kCurvedX = "_Global_WorldCurved_X";
constexpr const char* kCurvedY = "_Global_WorldCurved_Y";
constexpr const char* kCurvedZ = "_Global_WorldCurved_Z";

// A layout asking for more block moves than this in one frame is broken (blocks of no length, or a
// host far beyond float precision); the rest waits for the next frame instead of stalling this one.
constexpr int kMaxBlockMovesPerFrame = 4096;

}  // namespace

void LevelRuntime::Awake() {
  SingletonBehaviour<LevelRuntime>::Awake();
  // A duplicate instance must not build nodes; OnDestroy makes the same test, so a duplicate going
  // away leaves the live level's bend alone.
  if (!isSingletonInstance()) return;
  deadModelRoot = engine::GameObject::Create("_deadModelRoot", transform())->transform();
}

void LevelRuntime::OnDestroy() {
  if (isSingletonInstance()) {
    // The next level (or the garage) must not inherit this level's bend.
    engine::Shader::SetGlobalFloat(kCurvedX, 0);
    engine::Shader::SetGlobalFloat(kCurvedY, 0);
    engine::Shader::SetGlobalFloat(kCurvedZ, 0);
    curCurveValue = engine::Vector3();
  }
  SingletonBehaviour<LevelRuntime>::OnDestroy();
}

engine::Transform* LevelRuntime::ChildNode(engine::Handle<engine::Transform>& node, const char* name) {
  // The handle is the cache: while it is empty a new child is made, so callers need no separate
  // set-up step.
  if (!node) node = engine::GameObject::Create(name, transform())->transform();
  return node.Get();
}

engine::Transform* LevelRuntime::mapBlockRoot() { return ChildNode(_mapBlockNode, "blockRoot"); }
engine::Transform* LevelRuntime::mapPropsRoot() { return ChildNode(_mapPropsNode, "propsRoot"); }

// ---- loading ----

void LevelRuntime::Load(const LevelBean& level, const ThemeBean& themeCfg, bool /*needShadowMap*/) {
  // Copied first, because the steps below and their log lines read levelCfg, not the argument.
  levelCfg = level;
  const LevelSceneConfig layout = ReadLayout(levelCfg.configPath());
  PlaceBlocks(layout);
  PlaceProps(layout);
  LoadCurveMap();

  // The camera may not exist yet; UpdateCurved looks again on later frames.
  if (engine::Camera* cam = engine::Camera::main()) mainCameraTransform = cam->transform();
  // The y bend is fixed for the level, while x and z follow the curve map every frame.
  // curCurveValue mirrors what the shaders get, so ConvertToCurvePos can repeat their bend.
  engine::Shader::SetGlobalFloat(kCurvedY, levelCfg.curveY());
  curCurveValue.y = levelCfg.curveY();

  ApplyTheme(themeCfg);
  SetShadowMap(nullptr, 1, 1, 0);
}

std::string LevelRuntime::WhyNotRaceable() const {
  if (mapBlocks.empty()) return "the layout places no block";
  // The float maximum is what PlaceProps leaves when no End prop was placed. Writing the test as a
  // negated comparison rejects NaN as well.
  if (!(totalLength > 0) || totalLength == std::numeric_limits<float>::max())
    return "the layout has no finish ahead of the start";
  return {};
}

LevelSceneConfig LevelRuntime::ReadLayout(const std::string& path) {
  LevelSceneConfig layout;
  const engine::TextAssetRef text = engine::Resources::LoadTextAsset(path);
  if (!text) {
    engine::Log::Errorf("level {}: layout text \"{}\" not found; the level is empty", levelCfg.id(), path);
    return layout;
  }
  // A failed parse does not discard the layout: entries filled in before the failure are still
  // returned and placed.
  if (!layout.FromJson(Utils::DecryptString(text->text)))
    engine::Log::Errorf("level {}: layout \"{}\" is damaged; placing what could be read", levelCfg.id(),
                        path);
  return layout;
}

void LevelRuntime::PlaceBlocks(const LevelSceneConfig& layout) {
  mapBlocks.clear();
  engine::Transform* root = mapBlockRoot();
  for (const LevelSceneConfig::BlockInfo& info : layout.mapBlocks) {
    engine::GameObject* block = ResHelper::Instantiate(info.path, root);
    if (!block) continue;  // ResHelper names the missing resource
    block->transform()->SetLocalPosition({0, 0, info.z});
    // The length is the layout's figure, not a measurement of the mesh, and FillTrack steps by it.
    mapBlocks.push_back(MapBlock{info.len, block->transform()});
  }
  if (mapBlocks.empty()) {
    engine::Log::Errorf("level {}: the layout places no block; the track stays empty", levelCfg.id());
    mapLength = cycleMapFillLength = 0;
    return;
  }
  const MapBlock& last = mapBlocks.back();
  // The fill position is the far end of the last block, so the layout must list blocks in rising
  // z. Blocks at 0, 50 and 100, each 50 long, give 150.
  mapLength = cycleMapFillLength = last.transform->localPosition().z + last.length;
}

void LevelRuntime::PlaceProps(const LevelSceneConfig& layout) {
  propsCount = static_cast<int>(layout.mapProps.size());
  totalLength = std::numeric_limits<float>::max();
  // One slot per layout entry from the start, so indices match the layout and a failed prop leaves
  // an empty handle in its place.
  mapPropss.assign(layout.mapProps.size(), {});
  engine::Transform* root = mapPropsRoot();
  float lastZ = -std::numeric_limits<float>::max();
  for (size_t i = 0; i < layout.mapProps.size(); ++i) {
    const LevelSceneConfig::PropsInfo& info = layout.mapProps[i];
    if (info.pos.z < lastZ)
      engine::Log::Errorf(
          "level {}: prop {} (\"{}\") is out of z order; it wakes only after the props before it",
          levelCfg.id(), i, info.path);
    // Keeping the largest z so far reports every prop that lies behind an earlier one: with 10,
    // 50, 20, 30 both 20 and 30 are logged.
    lastZ = std::max(lastZ, info.pos.z);

    engine::GameObject* go = ResHelper::Instantiate(info.path, root);
    if (!go) continue;
    MapProps* prop = go->GetComponent<MapProps>();
    if (!prop) {
      engine::Log::Errorf("level {}: \"{}\" is not a map prop; slot {} left empty", levelCfg.id(), info.path,
                          i);
      engine::Destroy(go);
      continue;
    }
    engine::Transform* node = go->transform();
    // Placed in world space, while WakeNextProp reads local z; the two agree only while the props
    // root and its parents stay unmoved, unrotated and unscaled.
    node->SetPosition(info.pos);
    node->SetEulerAngles(info.angle);
    node->SetLocalScale(info.scale);
    mapPropss[i] = prop;

    switch (prop->type()) {
      case MapPropsType::End:
        // The race ends one unit past the End prop, and the nearest one wins: props at 499 and 799
        // give a length of 500.
        totalLength = std::min(totalLength, node->position().z + 1);
        break;
      case MapPropsType::AIStartPoint:
        // This prop only marks a start for GetAIPos, so its position is kept and the object is
        // switched off.
        aiInitPos.push_back(node->position());
        go->SetActive(false);
        break;
      default:
        break;
    }
  }
  if (totalLength <= 0)
    engine::Log::Errorf("level {}: the finish (race length {}) is not ahead of the start", levelCfg.id(),
                        totalLength);
}

void LevelRuntime::LoadCurveMap() {
  const std::string& path = levelCfg.curveMapPath();
  // No path means no curve map: curvedTex stays null and UpdateCurved does nothing.
  if (path.empty()) return;
  curvedTex = engine::Resources::LoadTexture(path);
  if (!curvedTex) {
    engine::Log::Errorf("level {}: curve map \"{}\" not found; the world stays unbent", levelCfg.id(), path);
    return;
  }
  // Turns world z into the texture's v coordinate: on a track 400 long, a camera at z 100 samples
  // v 0.25. The lower bound of 1 avoids dividing by zero on an empty track.
  sampleFactor = 1 / std::max(1.0f, mapLength);
  curvedXShaderId = engine::Shader::PropertyToID(kCurvedX);
  curvedZShaderId = engine::Shader::PropertyToID(kCurvedZ);
}

void LevelRuntime::ApplyTheme(const ThemeBean& themeCfg) {
  // A missing material is logged by the store and leaves no skybox.
  engine::RenderSettings::SetSkybox(
      themeCfg.skybox().empty() ? nullptr : engine::Resources::LoadMaterial(themeCfg.skybox()));
  // The theme's channels run to 255 and the colour's to 1, so 51 becomes 0.2.
  engine::RenderSettings::SetFogColor(engine::Color(static_cast<float>(themeCfg.fogR()) / 255.0f,
                                                    static_cast<float>(themeCfg.fogG()) / 255.0f,
                                                    static_cast<float>(themeCfg.fogB()) / 255.0f, 1.0f));
}

void LevelRuntime::SetShadowMap(const engine::Texture2DRef& tex, float width, float height, float offset) {
  GameWorldUtils::SetShadowMap(tex, width, height, offset);
}

// ---- the after-frame pass ----

void LevelRuntime::LateUpdate() {
  if (isPlaying && hostTrans) {
    const float h = hostTrans->localPosition().z;
    // Each of these two calls handles at most one prop, which spreads the cost of destroying and
    // waking over frames.
    RemovePassedProp(h);
    WakeNextProp(h);

    // Without a finish the divisor is the float maximum, so progress stays practically at 0 and
    // completion is not reached.
    gameProgress = h / totalLength;
    if (gameProgress > 1 && onLevelCompleted) {
      gameProgress = 1;
      onLevelCompleted.Invoke();  // GameEnd stops the race, so this fires once
    }

    // Uses the z read before the completion handlers ran, so it needs no live host.
    FillTrack(h);

    statistics.passUseTime += engine::Time::deltaTime();
    // The completion handlers may have taken the host away.
    if (engine::Transform* ht = hostTrans.Get()) statistics.lastHostPos = ht->position();
    // A finish at the very start makes this 0 / 0; the drip below turns the mileage into an integer.
    const float mileage = statistics.lastHostPos.z / totalLength;
    statistics.hostMileage = std::isnan(mileage) ? 0.0f : engine::Mathf::Clamp01(mileage);
    // Sent on every playing frame, whether or not the mileage moved.
    EventDispatcher::Singleton().DispatchEvent(EventID::HostMileageChange);
  }

  // Outside the playing block and ahead of the isEnd test, so the bend keeps following the camera
  // before the start and after the finish.
  UpdateCurved();
  // From here on the ranks and the host's place stay as they were at the end.
  if (isEnd) return;
  UpdateRank();
  DripAiEnergy();
  // Read after UpdateRank, so the statistics hold this frame's rank.
  if (CarHost* h = host.Get()) statistics.hostRank = h->rank();
}

void LevelRuntime::RemovePassedProp(float h) {
  for (auto it = activateds.begin(); it != activateds.end(); ++it) {
    MapProps* prop = it->Get();
    // Entries already gone, or not meant for automatic removal, just leave the list; the object
    // itself is not destroyed here. Returning right after an erase also avoids using the
    // invalidated iterator.
    if (!prop || !prop->autoDestory) {
      activateds.erase(it);
      return;
    }
    // With the default range of 25, a prop at z 100 goes once the host is beyond 125.
    if (h - prop->localZ() > DestroyRange) {
      engine::Destroy(prop->gameObject());
      activateds.erase(it);
      return;
    }
  }
}

// Looks only at the next slot in layout order, so a far prop holds back all those listed after it,
// even nearer ones.
void LevelRuntime::WakeNextProp(float h) {
  if (mapPropsIndex >= propsCount || mapPropsIndex >= static_cast<int>(mapPropss.size())) return;
  MapProps* prop = mapPropss[mapPropsIndex].Get();
  if (!prop) {
    ++mapPropsIndex;  // a failed slot costs one frame, like a woken prop
    return;
  }
  // With the default range of 100, a prop at z 250 wakes once the host is past 150.
  if (prop->transform()->localPosition().z - h < ActivateRange) {
    // Taken before Enter, which may destroy the prop; the list then holds an empty handle that
    // RemovePassedProp drops.
    const engine::Handle<MapProps> handle(prop);
    prop->Enter();
    activateds.push_back(handle);
    ++mapPropsIndex;
  }
}

void LevelRuntime::FillTrack(float h) {
  if (mapBlocks.empty()) return;
  const int count = static_cast<int>(mapBlocks.size());
  // Blocks are reused in turn. With three blocks of 50 and a view distance of 100, the fill starts
  // at 150; at h = 60 the target is 160, so the first block moves to 150 and the fill becomes 200.
  // The moved block must already be behind the host, so the layout's length less that block must
  // cover the view distance.
  for (int moves = 0; cycleMapFillLength < h + cycleMapViewDistance; ++moves) {
    if (moves == kMaxBlockMovesPerFrame) {
      engine::Log::Errorf("level {}: the track cannot keep up with the host (block lengths {} ...)",
                          levelCfg.id(), mapBlocks.front().length);
      return;
    }
    MapBlock& block = mapBlocks[static_cast<size_t>(mapBlockIndex % count)];
    if (engine::Transform* node = block.transform.Get()) node->SetLocalPosition({0, 0, cycleMapFillLength});
    ++mapBlockIndex;
    // Advances even when the block's node is gone, leaving a gap in the track but letting the loop
    // progress.
    cycleMapFillLength += block.length;
  }
}

void LevelRuntime::DripAiEnergy() {
  // One step per 5 percent of the race: a mileage of 0.375 gives 37 / 5 = 7, and the finish gives
  // 20.
  const int k = static_cast<int>(statistics.hostMileage * 100) / 5;
  // Steps only count upwards, so rolling back and forth over a boundary pays once. A frame that
  // crosses several steps also pays once.
  if (k <= curAiAutoEnergyCount) return;
  curAiAutoEnergyCount = k;
  const CarHost* h = host.Get();
  const std::vector<engine::Handle<Car>> snapshot = cars;
  for (const engine::Handle<Car>& handle : snapshot) {
    Car* car = handle.Get();
    if (!car || car == h) continue;
    // Every car draws for itself, and about half of the draws add energy.
    if (engine::Random::Range(0, 100) >= 50) car->SetEnergy(car->energy() + 10);
  }
}

void LevelRuntime::UpdateCurved() {
  if (!curvedTex) return;
  if (!mainCameraTransform)
    if (engine::Camera* cam = engine::Camera::main()) mainCameraTransform = cam->transform();
  const engine::Transform* cam = mainCameraTransform.Get();
  if (!cam) return;
  // The map is read as a strip along v, with u held at the middle.
  const engine::Color c = curvedTex->GetPixelBilinear(0.5f, cam->position().z * sampleFactor);
  // A channel value of 0.5 means no bend, so the range 0..1 becomes -0.5..0.5; red 0.75 gives
  // 0.25.
  const float x = c.r - 0.5f;
  const float z = c.g - 0.5f;
  engine::Shader::SetGlobalFloat(curvedXShaderId, x);
  engine::Shader::SetGlobalFloat(curvedZShaderId, z);
  curCurveValue.x = x;
  curCurveValue.z = z;
}

engine::Vector3 LevelRuntime::ConvertToCurvePos(const engine::Vector3& p) const {
  const engine::Transform* cam = mainCameraTransform.Get();
  const float camZ = cam ? cam->position().z : 0.0f;
  const engine::Vector3& c = curCurveValue;
  // Distance from the camera in hundreds of units. The shifts below grow with its square: an x
  // bend of 0.25 moves a point 100 units ahead by 8 and one 200 ahead by 32.
  const float a = (p.z - camZ) * 0.01f;
  // The roll about the z axis, in radians, grows linearly ahead of the camera and is held at zero
  // behind it; the squared shifts apply on both sides.
  const float theta = 2 * c.z * std::max(a, 0.0f);
  const float cs = std::cos(theta);
  const float sn = std::sin(theta);
  return {cs * p.x - sn * p.y + a * a * c.x * 32, sn * p.x + cs * p.y + a * a * c.y, p.z};
}

// ---- running order and the host's figures ----

void LevelRuntime::UpdateRank() {
  std::erase_if(cars, [](const engine::Handle<Car>& c) { return !c; });
  // Taken once, at the first call that finds a car, so later losses do not lower it.
  if (statistics.totalCarCount == 0) statistics.totalCarCount = static_cast<int>(cars.size());
  // A rank hook may add or drop cars; walk a copy, in storage kept from the last frame (taken out
  // while in use, so a nested call just starts its own).
  std::vector<engine::Handle<Car>> snapshot = std::move(rankSnapshot_);
  snapshot.assign(cars.begin(), cars.end());
  for (const engine::Handle<Car>& ch : snapshot) {
    Car* c = ch.Get();
    // A rank hook run earlier in this loop may have destroyed the car.
    if (!c) continue;
    const float z = c->transform()->position().z;
    int rank = 1;
    for (const engine::Handle<Car>& dh : snapshot) {
      const Car* d = dh.Get();
      // The rank is one more than the number of ranked cars further ahead, so equal z shares a
      // place: 90, 80, 80, 70 rank 1, 2, 2, 4. A car outside the ranking still receives a number
      // but pushes nobody back.
      if (d && d != c && d->joinRank() && d->transform()->position().z > z) ++rank;
    }
    c->SetRank(rank);
  }
  rankSnapshot_ = std::move(snapshot);
}

void LevelRuntime::UpdateHostCarData() {
  CarHost* h = host.Get();
  if (!h || !h->cfg()) {
    engine::Log::Error("UpdateHostCarData: no host car with a car row");
    return;
  }
  const CarBean& car = *h->cfg();
  statistics.hostId = h->id();
  statistics.hostLevel = h->GetCarLevel();
  const std::vector<int>& weaponIds = car.weaponIds();
  // Stops at the shorter of the two lists; weapons beyond the statistics' slots are not recorded
  // but still count towards the power below.
  for (size_t i = 0; i < weaponIds.size() && i < statistics.hostWeaponLevels.size(); ++i)
    statistics.hostWeaponLevels[i] = h->GetWeaponLevel(weaponIds[i]);

  double power = 0;
  if (const CarAttributeBean* a = TableExtension::GetCarAttribute(car, Archive::GetCarLevel(h->id()))) {
    // The weights bring unlike figures to one scale: 1000 rpm adds 100, 3000 torque adds about
    // 100, and 10 knock damage adds 50, while HP counts as it is.
    power += a->maxRPM() * zlSpeedMult;
    power += a->maxMotorTorque() * zlMotorMult;
    power += a->HP();
    power += a->KnockDamage() * zlMeleeMult;
    power += a->romoteDamage() * zlLongRangMult;
  } else {
    engine::Log::Errorf("UpdateHostCarData: car {} has no attribute row", car.id());
  }
  for (int w : weaponIds) {
    const WeaponBean* weapon = GameDataManager::Instance().WeaponContainer.GetBean(w);
    // The lookup takes the level less one, so a level 1 weapon passes 0.
    const WeaponLevelBean* level = TableExtension::GetWeaponLevelBean(w, h->GetWeaponLevel(w) - 1);
    if (!weapon || !level) continue;
    // A type not listed in the switch keeps weight 0 and adds nothing.
    float weight = 0;
    switch (weapon->type()) {
      case WeaponType::Defence:
        weight = zlDefenseMult;
        break;
      case WeaponType::Ranged:
        weight = zlLongRangMult;
        break;
      case WeaponType::Melee:
        weight = zlMeleeMult;
        break;
      case WeaponType::AddSpeed:
        weight = zlSpeedMult;
        break;
      case WeaponType::AddPower:
        weight = zlMotorMult;
        break;
    }
    power += level->effectValue() * weight;
  }
  // Summed as a double and cut only here, so fractions add up across weapons before 812.9 becomes
  // 812.
  statistics.carPower = static_cast<int>(power);
}

// ---- start and stop ----

void LevelRuntime::Play() {
  isPlaying = true;
  // Starting a car may add or remove cars, so the loop walks a copy and skips handles that have
  // gone empty.
  const std::vector<engine::Handle<Car>> snapshot = cars;
  for (const engine::Handle<Car>& c : snapshot)
    if (Car* car = c.Get()) car->Play();
}

void LevelRuntime::Stop(bool /*keepVel*/) { isPlaying = false; }

void LevelRuntime::StopDrive() {
  isPlaying = false;
  const CarHost* h = host.Get();
  const std::vector<engine::Handle<Car>> snapshot = cars;
  for (const engine::Handle<Car>& handle : snapshot) {
    Car* car = handle.Get();
    if (!car) continue;
    // The second argument is the finish once the race has ended, and otherwise the host's present
    // z.
    if (car == h) {
      // The host rolls 41 more units and stops.
      car->DelayStopDrive(41, isEnd ? totalLength : car->transform()->position().z);
    } else if (isEnd) {
      car->DelayStopDrive(engine::Random::Range(20.0f, 30.0f), totalLength);
    } else {
      car->SetDrive(false);
    }
  }
}

void LevelRuntime::GameEnd() {
  // Must be set before StopDrive, which reads it to choose between coasting from the finish and
  // cutting the computer cars' drive.
  isEnd = true;
  StopDrive();
  CameraRig::ChangeToEndView(totalLength);
}

// ---- cars ----

void LevelRuntime::AddCar(Car* car) {
  if (!car) return;
  // Computer cars go straight to the list; any other car must prove to be the host, whose handle
  // and transform then replace those held before.
  if (!dynamic_cast<CarAI*>(car)) {
    auto* h = dynamic_cast<CarHost*>(car);
    if (!h) {
      engine::Log::Errorf("LevelRuntime.AddCar: car \"{}\" is neither a computer car nor the host",
                          car->name());
      return;
    }
    host = h;
    hostTrans = h->transform();
  }
  const engine::Handle<Car> handle(car);
  // Adding the same car twice keeps a single entry, so it is not ranked or started twice.
  if (std::find(cars.begin(), cars.end(), handle) == cars.end()) cars.push_back(handle);
}

void LevelRuntime::RemoveCar(Car* car) {
  if (!car) return;
  const engine::Handle<Car> handle(car);
  const auto it = std::find(cars.begin(), cars.end(), handle);
  // Remembered before the erase so that a computer car counts as a kill only while listed; a
  // repeated call adds nothing.
  const bool listed = it != cars.end();
  if (listed) cars.erase(it);
  if (dynamic_cast<CarHost*>(car)) {
    host.Reset();
    // With no host transform, LateUpdate skips its race steps until another host is added.
    hostTrans.Reset();
  } else if (listed) {
    ++statistics.killAICount;
  }
}

engine::Vector3 LevelRuntime::GetAIPos(int index) {
  if (index >= 0 && index < static_cast<int>(aiInitPos.size())) return aiInitPos[static_cast<size_t>(index)];
  // Past the layout's starts, x is a random multiple of 4 and z continues from the full index:
  // with the default grid, index 3 gives 4 + 4 * 3 = 16.
  const int n = engine::Random::Range(-1, 2);
  return {4.0f * static_cast<float>(n), 0,
          aiGenerateGridHeight + aiGenerateOffsetZ * static_cast<float>(index)};
}

Car* LevelRuntime::GetFrontNearAiCar(const engine::Vector3& position, float distance,
                                     float angleRange) const {
  float best = 1e8f;
  Car* result = nullptr;
  const CarHost* h = host.Get();
  for (const engine::Handle<Car>& handle : cars) {
    Car* car = handle.Get();
    if (!car || car == h) continue;
    const engine::Vector3 to = car->transform()->position() - position;
    const float d = to.magnitude();
    // Measured from world +z, not from the heading of any car.
    const float alpha = engine::Vector3::SignedAngle(engine::Vector3::forward, to, engine::Vector3::up);
    // Half the range applies to each side, so 60 accepts less than 30 degrees left or right.
    // Shrinking best leaves the nearest match, and at equal distance the later car in the list
    // wins.
    if (d <= best && d <= distance && std::fabs(alpha) < angleRange / 2 && !car->IsDead()) {
      result = car;
      best = d;
    }
  }
  return result;
}

void LevelRuntime::ClearDeadModel() {
  if (engine::Transform* old = deadModelRoot.Get()) engine::Destroy(old->gameObject());
  // A new node takes over at once, so models parented after this call are not lost with the old
  // ones.
  deadModelRoot = engine::GameObject::Create("_deadModelRoot", transform())->transform();
}

}  // namespace game
