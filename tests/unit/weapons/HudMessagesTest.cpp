// The battle HUD hears about the player's fights: damage numbers (3) and kills (4).
#include <any>
#include <memory>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/battle/InputManager.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/WeaponHit.h"
#include "platform/core/Log.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using game::WeaponHit;

// Stands in for the battle HUD and keeps what it is sent.
class HudProbe : public game::BaseWindow {
 public:
  // The log is a shared_ptr held by both the fixture and the probe, so whatever the window records
  // can be read directly by the test without reaching the window itself.
  explicit HudProbe(std::shared_ptr<std::vector<std::pair<int, std::any>>> log)
      : BaseWindow("BattleWindow"), log_(std::move(log)) {}
  // The payload keeps its own type inside std::any, which lets the tests check the type that was
  // sent as well as the value.
  void HandleMessage(int msgId, const std::any& para) override { log_->emplace_back(msgId, para); }

 private:
  std::shared_ptr<std::vector<std::pair<int, std::any>>> log_;
};

class HudMessagesTest : public WeaponsTest {
 public:
  void SetUp() override {
    // CleanUi follows the base setup so that UI state left by an earlier test is gone before the
    // window manager is initialised. The probe is registered after that, and then opened.
    WeaponsTest::SetUp();
    CleanUi();
    {
      engine::LogCapture quiet;  // no UI content here: the manager falls back to plain layers
      game::InitWindowManager();
    }
    // The lambda takes a copy of the pointer instead of this, so the factory kept by the singleton
    // manager never reaches into a fixture that has been destroyed.
    auto log = messages;
    ui().ReqisterWindowType([log] { return std::make_shared<HudProbe>(log); }, "BattleWindow", "", false,
                            false, false);
    ASSERT_NE(ui().OpenWindow("BattleWindow", game::UILayer::HUD1, false), nullptr);
    blade = AddWeapon(20, game::WeaponType::Melee, 10);
  }
  void TearDown() override {
    CleanUi();
    WeaponsTest::TearDown();
  }
  static game::UIManager& ui() { return game::UIManager::Singleton(); }
  // All of this is process-wide state that would leak from one test into the next, so it is
  // cleared both before and after each test.
  static void CleanUi() {
    ui().Reset();
    game::InputManager::Singleton().Reset();
    engine::ui::UIPackage::RemoveAllPackages();
    engine::ui::UIObjectFactory::ClearExtensions();
    engine::ui::UIStage::ResetForTests();
  }
  // A 1 x 1 x 3 trigger blade reaching 2.5 units ahead of the car's centre.
  void MountBlade(game::Car* car) {
    engine::GameObject* g = engine::GameObject::Create("blade", car->transform());
    // With the box centred 2.5 ahead and 3 long, the blade covers z 1 to 4 in front of the car. A
    // car centred at z = 5 is touched by its near end only.
    g->transform()->SetLocalPosition({0, 0, 2.5f});
    g->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 3});
    game::Weapon::NewWeapon(g, car, false, blade, 0, 0);
  }
  int Count(int id) const {
    int n = 0;
    for (const auto& [m, p] : *messages) n += m == id;
    return n;
  }

  std::shared_ptr<std::vector<std::pair<int, std::any>>> messages =
      std::make_shared<std::vector<std::pair<int, std::any>>>();
  game::WeaponBean blade;
};

// The same fight runs twice with the roles swapped: the attacker stands at z = 0 and the victim at
// z = 5. Three hits of 10 take the victim from 100 to 70.
TEST_F(HudMessagesTest, EveryBladeHitOnOrByThePlayerShowsItsDamage) {
  struct Case {
    const char* name;
    bool hostAttacks;
  };
  for (const Case c : {Case{"the player hits", true}, Case{"the player is hit", false}}) {
    SCOPED_TRACE(c.name);
    // The vector is emptied in place, because the open probe writes to this same vector and would
    // not follow a new one.
    messages->clear();
    MakeRuntime();
    auto* host = MakeCar<StillHost>({0, 0, c.hostAttacks ? 0.0f : 5.0f});
    auto* ai = MakeCar<StillAI>({0, 0, c.hostAttacks ? 5.0f : 0.0f});
    MountBlade(c.hostAttacks ? static_cast<game::Car*>(host) : ai);
    game::Car* victim = c.hostAttacks ? static_cast<game::Car*>(ai) : host;
    Seconds(0.5f);  // hits near 0, 0.2 and 0.4 s
    ASSERT_EQ(victim->hp(), 70);
    ASSERT_EQ(Count(WeaponHit::kHurtMessageId), 3);
    EXPECT_EQ(Count(WeaponHit::kKillMessageId), 0);
    for (const auto& [id, payload] : *messages) {
      // The pointer form of any_cast gives null for a wrong type, so a changed payload fails the
      // assertion instead of throwing.
      const auto* hurt = std::any_cast<WeaponHit::HurtMessage>(&payload);
      ASSERT_TRUE(hurt);
      EXPECT_EQ(hurt->first.Get(), victim);
      EXPECT_EQ(hurt->second, 10);
    }
    // The runtime and the cars belong to the world being reset, so the fixture's references to
    // them are dropped before the next case builds its own.
    ResetWorld();
    runtime = nullptr;
    cars.clear();
  }
}

TEST_F(HudMessagesTest, ThePlayersKillIsAnnouncedOnceAtTheVictimsPlace) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});
  // With 10 damage a hit, 15 health goes to 5 and then to nothing, so the third hit that a healthy
  // car would take in this half second never comes.
  ai->SetHp(15);
  MountBlade(host);
  Seconds(0.5f);
  EXPECT_EQ(Count(WeaponHit::kHurtMessageId), 2);  // the scratch and the killing blow
  ASSERT_EQ(Count(WeaponHit::kKillMessageId), 1);
  for (const auto& [id, payload] : *messages) {
    if (id != WeaponHit::kKillMessageId) continue;
    const auto* at = std::any_cast<engine::Vector3>(&payload);
    ASSERT_TRUE(at);
    // The host is at z = 0, so a value near 5 shows that the announced place is the victim's and
    // not the attacker's.
    EXPECT_NEAR(at->z, 5, 1e-3f);
  }
}

TEST_F(HudMessagesTest, ShotsOnOrByThePlayerShowTheirDamageAndThePlayersKillIsAnnounced) {
  struct Case {
    const char* name;
    bool hostShoots;
    int victimHp;
    int kills;
  };
  // Each shot does 10 damage: a victim with 10 health dies exactly, while one with 50 is left with
  // 40 and sends no kill message.
  const Case cases[] = {
      {"the player's shot kills", true, 10, 1},
      {"the player's shot hurts", true, 50, 0},
      {"a computer car's shot hurts the player", false, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages->clear();
    MakeRuntime();
    auto* host = MakeCar<StillHost>({0, 0, c.hostShoots ? 0.0f : 20.0f});
    auto* ai = MakeCar<StillAI>({0, 0, c.hostShoots ? 20.0f : 0.0f});
    game::Car* shooter = c.hostShoots ? static_cast<game::Car*>(host) : ai;
    game::Car* victim = c.hostShoots ? static_cast<game::Car*>(ai) : host;
    victim->SetHp(c.victimHp);
    game::WeaponBean w = AddWeapon(30, game::WeaponType::Ranged, 10);
    w.m_bulletIds = {kShotId};
    w.m_bulletFirePoints = {"gun"};
    w.m_bulletDelays = {0};
    w.m_bulletAngleOffsets = {0};
    // The attack lasts longer than the one second simulated below, so a single shot is expected
    // and the hurt count must be exactly 1.
    w.m_duration = 2;
    game::Weapon* gun = Mount(shooter, w);
    // Giving the target and a large holdTime by hand starts the attack without waiting for the
    // gun's own search and cooldown.
    gun->target = victim->transform();
    gun->holdTime = 5;
    Seconds(1);
    ASSERT_EQ(Count(WeaponHit::kHurtMessageId), 1);
    EXPECT_EQ(Count(WeaponHit::kKillMessageId), c.kills);
    for (const auto& [id, payload] : *messages) {
      if (id == WeaponHit::kHurtMessageId) {
        const auto* hurt = std::any_cast<WeaponHit::HurtMessage>(&payload);
        ASSERT_TRUE(hurt);
        EXPECT_EQ(hurt->second, 10);
      } else {
        const auto* at = std::any_cast<engine::Vector3>(&payload);
        ASSERT_TRUE(at);
        // Only the first case produces a kill, and there the victim stands at z = 20.
        EXPECT_NEAR(at->z, 20, 1e-3f);
      }
    }
    ResetWorld();
    // The shot is registered again after the reset because the next case has to fire one; the
    // blade test above has no such need.
    RegisterShot("B/Shot", Shape::Box);
    runtime = nullptr;
    cars.clear();
  }
}

}  // namespace
}  // namespace weaponstest
