/*
 * Turns the host car's rank, mileage, health and energy into HUD widgets and lays short-lived
 * items over them. Host events carry no values into the refresh methods: each one makes its method
 * read the level runtime again, and OnShown runs the same four once so that the widgets are filled
 * before the first event. HandleMessage unpacks a payload and starts the hint, a damage number or
 * an energy orb. The last two share a path: a world position is bent with the road and projected
 * into the content pane, then an item is created, centred there and disposed by a delayed call.
 */
#include "game/screens/battle/BattleWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/LevelTables.h"
#include "game/data/TableExtension.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIStage.h"
#include "ui/Main_HurtShowUis.h"

namespace game {
namespace {

LevelRuntime* Runtime() { return LevelRuntime::Instance.Get(); }

// Null both without a runtime and without a host, so callers test one pointer for the two cases.
CarHost* Host() {
  LevelRuntime* runtime = Runtime();
  return runtime ? runtime->host.Get() : nullptr;
}

// HUD animations run on unscaled time so that they keep their pace through slow motion.
void Replay(engine::ui::UITransition* transition) {
  // Stopping first lets a transition still running from an earlier event start over, so the second
  // of two quick hits is seen as well.
  if (!transition) return;
  transition->Stop(true, false);
  transition->Play(1, 0.0f, {}, true);
}

// Casting a null object gives null again, so a missing item and an item that is no component end
// in the same log line and null return. Callers must check.
std::shared_ptr<engine::ui::UIComponent> CreateItem(const char* item) {
  auto object = UIManager::Singleton().CreateObject("Main", item);
  auto component = std::dynamic_pointer_cast<engine::ui::UIComponent>(object);
  if (!component) engine::Log::Errorf("BattleWindow: package item Main/{} is missing", item);
  return component;
}

engine::Vector2 CentreIn(const engine::ui::UIObject& object, const engine::ui::UIObject& space) {
  return object.TransformPoint({object.width() * 0.5f, object.height() * 0.5f}, &space);
}

// SetXY takes the top-left corner, hence the half size: a 100 x 40 item centred on (300, 200) goes
// to (250, 180).
void PlaceCentre(engine::ui::UIObject& object, engine::Vector2 centre) {
  object.SetXY(centre.x - object.width() * 0.5f, centre.y - object.height() * 0.5f);
}

}  // namespace

// Covers a window destroyed while still shown, whose listeners would otherwise point at a dead
// object. After OnHide the flag is already down and this does nothing.
BattleWindow::~BattleWindow() { Unsubscribe(); }

void BattleWindow::OnInit() {
  BoundWindow::OnInit();
  if (!uis.pauseBtn) {
    engine::Log::Error("BattleWindow: no pause button in the package item");
    return;
  }
  uis.pauseBtn->onClick().Add([](engine::ui::EventContext&) { OpenPause(); });
}

void BattleWindow::OpenPause() {
  UIManager::Singleton().OpenWindowWithMsg("PauseWindow", UILayer::HUD1, kPauseMsg, std::any());
}

void BattleWindow::OnShown() {
  Subscribe();
  RefreshRank();
  RefreshMileage();
  RefreshHP();
  RefreshEnergy();
  ResHelper::PlayBGM(kBgmId);
}

void BattleWindow::OnHide() { Unsubscribe(); }

void BattleWindow::Subscribe() {
  // The flag pairs the two methods: a second show without a hide between adds no second set of
  // listeners, and a hide before any show removes nothing.
  if (subscribed_) return;
  subscribed_ = true;
  EventDispatcher& bus = EventDispatcher::Singleton();
  bus.AddListener(EventID::HostRankChange, this, &BattleWindow::RefreshRank);
  bus.AddListener(EventID::HostMileageChange, this, &BattleWindow::RefreshMileage);
  bus.AddListener(EventID::HostHPChange, this, &BattleWindow::RefreshHP);
  bus.AddListener(EventID::HostEnergyChange, this, &BattleWindow::RefreshEnergy);
}

void BattleWindow::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // Must mirror Subscribe entry for entry; an event added there and not here would keep calling a
  // hidden window.
  EventDispatcher& bus = EventDispatcher::Singleton();
  bus.RemoveListener(EventID::HostRankChange, this, &BattleWindow::RefreshRank);
  bus.RemoveListener(EventID::HostMileageChange, this, &BattleWindow::RefreshMileage);
  bus.RemoveListener(EventID::HostHPChange, this, &BattleWindow::RefreshHP);
  bus.RemoveListener(EventID::HostEnergyChange, this, &BattleWindow::RefreshEnergy);
}

void BattleWindow::RefreshRank() {
  LevelRuntime* runtime = Runtime();
  if (!runtime) return;
  Main_RankComUis& rank = uis.selfRank;
  // The car total needs only the runtime, so it is written before the host is looked at.
  if (rank.totalCarTxt) rank.totalCarTxt->SetText(fmt::format("/{}", runtime->statistics.totalCarCount));
  CarHost* host = runtime->host.Get();
  if (!host || !rank.rankTxt) return;
  // The label itself holds the last rank shown. Going from 3 to 2 puts "3" in rankOldTxt and "2"
  // in rankTxt and plays the change; an event with an unchanged rank rewrites the texts without
  // animating.
  const std::string old = rank.rankTxt->text();
  const std::string now = std::to_string(host->rank());
  if (rank.rankOldTxt) rank.rankOldTxt->SetText(old);
  rank.rankTxt->SetText(now);
  if (old != now) Replay(rank.change);
}

void BattleWindow::RefreshMileage() {
  LevelRuntime* runtime = Runtime();
  if (!runtime) return;
  if (uis.selfMileage.rankTxt) {
    // Whole percent, halves rounded away from zero.
    const double percent = std::round(static_cast<double>(runtime->statistics.hostMileage) * 100.0);
    // hostMileage is a fraction of one: 0.125 becomes 12.5 and is shown as "13%".
    uis.selfMileage.rankTxt->SetText(fmt::format("{}%", static_cast<long long>(percent)));
  }
  CarHost* host = runtime->host.Get();
  if (!host || !uis.energyProgress) return;
  // The bar's robot look is brought up to date here, with the mileage, and not in RefreshEnergy.
  if (engine::ui::UIController* robot = uis.energyProgress->GetController("isRobot"))
    robot->SetSelectedPage(host->isRobot() ? "true" : "false", false);
}

void BattleWindow::RefreshHP() {
  CarHost* host = Host();
  if (!host) return;
  if (uis.hp.heartImage) {
    // A maximum of zero gives an empty heart instead of a division by zero; 30 of 120 fills a
    // quarter. The clamp holds health outside 0..maxHP to the ends.
    const int maxHP = host->maxHP();
    const float fill = maxHP > 0 ? static_cast<float>(host->hp()) / static_cast<float>(maxHP) : 0.0f;
    uis.hp.heartImage->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
  }
  Replay(uis.hp.hurtTransition);
}

void BattleWindow::RefreshEnergy() {
  CarHost* host = Host();
  if (!host || !uis.energyProgress) return;
  // Energy is shown as a share of what the transformation costs: 50 of 200 aims the bar at 0.25.
  // Without an attribute row, or with a zero cost, the target is 0.
  const float top = host->attribute() ? static_cast<float>(host->attribute()->transformEnergy()) : 0.0f;
  const float target = top > 0 ? host->energy() / top : 0.0f;
  engine::ui::UIProgressBar& bar = *uis.energyProgress;
  // Read before the tween starts, as it decides whether energy was gained; a falling bar moves
  // without the gain animation.
  const float before = bar.value();
  if (engine::Tween tween = bar.TweenValue(target, kEnergyTweenTime)) tween.SetUnscaled();
  if (before < target) Replay(bar.GetTransition("getEnergy"));
}

void BattleWindow::HandleMessage(int msgId, const std::any& para) {
  switch (msgId) {
    case kMsgGuide:
      if (uis.guideCtr) uis.guideCtr->SetSelectedPage("true");
      break;
    case kMsgRaceStart: {
      const LevelBean* level = nullptr;
      // The pointer form of any_cast matches the exact stored type and gives null otherwise, so a
      // const pointer, a plain pointer and a row held by value are each tried. The by-value row
      // lives inside `para` and is valid only during this call.
      if (const auto* ptr = std::any_cast<const LevelBean*>(&para))
        level = *ptr;
      else if (const auto* mut = std::any_cast<LevelBean*>(&para))
        level = *mut;
      else if (const auto* row = std::any_cast<LevelBean>(&para))
        level = row;
      // Called even when no row was found: the guide still has to go and the hint is then hidden.
      OnRaceStart(level);
      break;
    }
    case kMsgHurt:
      // A payload of another type is dropped silently.
      if (const auto* hurt = std::any_cast<HurtPayload>(&para)) ShowHurt(*hurt);
      break;
    case kMsgEnergyFly:
      if (const auto* pos = std::any_cast<engine::Vector3>(&para)) FlyEnergy(*pos);
      break;
    default:
      break;
  }
}

void BattleWindow::OnRaceStart(const LevelBean* level) {
  if (uis.guideCtr) uis.guideCtr->SetSelectedPage("false");
  // A tips id of 0 means the level has no hint.
  if (!level || level->tips() == 0) {
    if (uis.haveTipCtr) uis.haveTipCtr->SetSelectedPage("false");
    return;
  }
  if (uis.haveTipCtr) uis.haveTipCtr->SetSelectedPage("true");
  if (uis.tips.tipTxt)
    uis.tips.tipTxt->SetText(TableExtension::GetLanguageText(UIManager::Singleton(), level->tips()));
  Replay(uis.tips.start);
}

bool BattleWindow::WorldToPane(const engine::Vector3& world, engine::Vector2& out) const {
  engine::Camera* camera = engine::Camera::main();
  engine::ui::UIComponent* pane = contentPane();
  if (!camera || !pane) return false;
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  // Written as a negated test so that zero and NaN depths are refused too. `out` keeps its old
  // value on every false return.
  if (!(screen.z > 0)) return false;  // behind the camera the projection mirrors the point
  // Screen pixels run up from the bottom, the UI runs down from the top.
  const engine::Vector2 ui = engine::ui::UIStage::Instance().ScreenToUI({screen.x, screen.y});
  out = pane->GlobalToLocal(ui);
  return true;
}

void BattleWindow::ShowHurt(const HurtPayload& hurt) {
  Car* car = hurt.first.Get();
  engine::ui::UIComponent* pane = contentPane();
  // The handle may outlive its car; a hit on a car already gone shows no number.
  if (!car || !pane) return;
  // Draws in a fixed order (lifetime, then the scatter) so that a seeded run repeats itself.
  const float lifetime = kHurtShowTime + engine::Random::Range(-kHurtShowTimeJitter, kHurtShowTimeJitter);
  const float dx = engine::Random::Range(-1.0f, 1.0f);
  const float dy = engine::Random::Range(-3.0f, 0.0f);
  // Placed where the bent road draws the car, as an energy orb is; off a straight road a car far
  // ahead is drawn many units from its straight-road position.
  const engine::Vector3 world = car->transform()->position() + engine::Vector3(dx, dy, 0);
  LevelRuntime* runtime = Runtime();
  engine::Vector2 at;
  // Projected before the item is created, so a hit behind the camera leaves nothing to clean up.
  if (!WorldToPane(runtime ? runtime->ConvertToCurvePos(world) : world, at)) return;

  std::shared_ptr<engine::ui::UIComponent> show = CreateItem(kHurtShowItem);
  if (!show) return;
  show->SetTouchable(false);
  pane->AddChild(show);
  Main_HurtShowUis bound(show.get());
  if (bound.targetCtr) bound.targetCtr->SetSelectedPage(car == Host() ? "self" : "other");
  if (bound.value) bound.value->SetText(fmt::format("-{}", hurt.second));
  PlaceCentre(*show, at);
  Replay(bound.show);
  // The delayed call belongs to the window, not to the number, so it looks the object up again and
  // does nothing if the pane has already dropped it.
  engine::ui::UIRef<engine::ui::UIComponent> ref(show.get());
  engine::Tweens::DelayedCall(tweenOwner(), lifetime, [ref] {
    if (engine::ui::UIComponent* object = ref.Get()) object->Dispose();
  });
}

void BattleWindow::FlyEnergy(const engine::Vector3& worldPos) {
  engine::ui::UIComponent* pane = contentPane();
  if (!pane) return;
  LevelRuntime* runtime = Runtime();
  engine::GameObject* model =
      ResHelper::Instantiate(kEnergyFlyPath, runtime ? runtime->transform() : nullptr);
  // The model can be destroyed elsewhere before the orb lands, for instance with the level root it
  // hangs under; the handle then reads null.
  engine::Handle<engine::GameObject> modelHandle(model);
  std::shared_ptr<engine::ui::UIComponent> orb = CreateItem(kModelFlyItem);
  if (!orb) {
    // No orb will carry the model, so it is removed here rather than left in the scene.
    if (model) engine::Destroy(model);
    return;
  }
  orb->SetTouchable(false);
  pane->AddChild(orb);
  if (auto* loader = orb->GetChildAs<engine::ui::UILoader>("loader"); loader && model)
    loader->SetModel(model, kOrbModelParameter);

  engine::Vector2 start;
  const engine::Vector3 bent = runtime ? runtime->ConvertToCurvePos(worldPos) : worldPos;
  // When the point can't be projected, the orb starts from where it was created, so the flight
  // still happens.
  if (!WorldToPane(bent, start)) start = CentreIn(*orb, *pane);
  PlaceCentre(*orb, start);
  // Without an energy bar the target stays the start, and the flight has zero length and zero
  // duration.
  engine::Vector2 target = start;
  if (uis.energyProgress) target = CentreIn(*uis.energyProgress, *pane);
  const float distance = (target - start).magnitude();
  // Speed is constant, so the time grows with the way: 800 pane units take 0.8 seconds.
  const float duration = distance * kOrbSecondsPerUnit;

  engine::ui::UIComponent* raw = orb.get();
  const engine::Vector3 from(start.x, start.y, 0), to(target.x, target.y, 0);
  engine::Tweens::Value(orb->tweenOwner(), from, to, duration, [raw](const engine::Vector3& p) {
    PlaceCentre(*raw, {p.x, p.y});
  }).SetUnscaled();
  engine::ui::UIRef<engine::ui::UIComponent> ref(raw);
  // The orb model goes with the orb; left under the level root it would pile up over a race.
  engine::Tweens::DelayedCall(tweenOwner(), duration, [ref, modelHandle] {
    if (engine::GameObject* m = modelHandle.Get()) engine::Destroy(m);
    if (engine::ui::UIComponent* object = ref.Get()) object->Dispose();
  });
}

}  // namespace game
