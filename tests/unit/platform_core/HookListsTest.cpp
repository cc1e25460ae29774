// The engine walks, for each per-frame hook, only the components whose type overrides it, and answers
// GetComponent from a per-object memo: both must behave exactly like a walk over everything.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Transform.h"

using namespace engine;
using coretest::kFrame;
using Journal = std::vector<std::string>;

namespace {

Journal* g_journal = nullptr;

struct Tagged : Component {
  explicit Tagged(std::string t) : tag(std::move(t)) {}
  void Note(const char* hook) { g_journal->push_back(tag + "." + hook); }
  std::string tag;
};
struct UpdateOnly : Tagged {
  using Tagged::Tagged;
  void Update() override { Note("Update"); }
};
// Inherits its parent's override: still updated.
struct InheritsUpdate : UpdateOnly {
  using UpdateOnly::UpdateOnly;
};
struct LateOnly : Tagged {
  using Tagged::Tagged;
  void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedAndLate : Tagged {
  using Tagged::Tagged;
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
struct Silent : Tagged {
  using Tagged::Tagged;
};

class HookLists : public coretest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_journal = &j;
  }
};

TEST_F(HookLists, EachHookReachesItsOverridersInAttachOrder) {
  Time::SetFixedDeltaTime(1.0f / 60);
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->AddComponent<LateOnly>("a1");
  b->AddComponent<UpdateOnly>("b1");
  a->AddComponent<Silent>("a2");
  a->AddComponent<FixedAndLate>("a3");
  b->AddComponent<InheritsUpdate>("b2");
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"a3.FixedUpdate", "b1.Update", "b2.Update", "a1.LateUpdate", "a3.LateUpdate"}), Take());

  // Holes left by destroyed components are closed at the end of the frame; later ones go last.
  DestroyImmediate(b->GetComponent<UpdateOnly>());
  b->AddComponent<UpdateOnly>("b3");
  a->AddComponent<LateOnly>("a4");
  Engine::RunFrame(kFrame);
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"a3.FixedUpdate", "b2.Update", "b3.Update", "a1.LateUpdate", "a3.LateUpdate",
                     "a4.LateUpdate", "a3.FixedUpdate", "b2.Update", "b3.Update", "a1.LateUpdate",
                     "a3.LateUpdate", "a4.LateUpdate"}),
            Take());
  EXPECT_EQ("b2", b->GetComponent<UpdateOnly>()->tag) << "a derived type answers for its base";

  // Disabled and inactive ones stay listed but are skipped, as before.
  a->SetActive(false);
  b->GetComponent<InheritsUpdate>()->SetEnabled(false);
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"b3.Update"}), Take());
}

TEST_F(HookLists, StartWaitsUntilTheComponentIsLiveEvenWhenNothingElseChanges) {
  Time::SetFixedDeltaTime(100.0f);
  struct Starter : Component {
    Component* other = nullptr;
    int starts = 0;
    void Start() override {
      ++starts;
      if (other) other->SetEnabled(true);
    }
  };
  auto* go = GameObject::Create("g");
  auto* early = go->AddComponent<Starter>();
  early->SetEnabled(false);
  auto* late = go->AddComponent<Starter>();
  late->other = early;  // enabled by a later Start in the same walk
  for (int i = 0; i < 3; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(1, late->starts);
  EXPECT_EQ(1, early->starts) << "became live behind the walk: the next walk starts it";

  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* waiting = off->AddComponent<Starter>();
  for (int i = 0; i < 3; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(0, waiting->starts);
  off->SetActive(true);
  Engine::RunFrame(kFrame);
  EXPECT_EQ(1, waiting->starts);
}

TEST_F(HookLists, GetComponentFollowsEveryChangeOfTheList) {
  auto* go = GameObject::Create("g");
  const uint64_t before = GameObject::structureChanges();
  EXPECT_EQ(nullptr, go->GetComponent<Tagged>());
  EXPECT_EQ(nullptr, go->GetComponent<Tagged>()) << "absence is kept too";
  auto* first = go->AddComponent<LateOnly>("first");
  EXPECT_EQ(first, go->GetComponent<Tagged>());
  EXPECT_EQ(nullptr, go->GetComponent<UpdateOnly>());
  auto* second = go->AddComponent<InheritsUpdate>("second");
  EXPECT_EQ(first, go->GetComponent<Tagged>());
  EXPECT_EQ(second, go->GetComponent<UpdateOnly>());
  // More types asked than the memo holds: older answers are looked up again, never wrong.
  EXPECT_EQ(nullptr, go->GetComponent<Silent>());
  EXPECT_EQ(nullptr, go->GetComponent<FixedAndLate>());
  EXPECT_EQ(second, go->GetComponent<InheritsUpdate>());
  EXPECT_EQ(go->transform(), go->GetComponent<Transform>());
  EXPECT_EQ(first, go->GetComponent<LateOnly>());
  EXPECT_EQ(first, go->GetComponent<Tagged>());

  DestroyImmediate(first);
  EXPECT_EQ(second, go->GetComponent<Tagged>());
  EXPECT_EQ(nullptr, go->GetComponent<LateOnly>());
  Destroy(second);
  Engine::RunFrame(kFrame);
  EXPECT_EQ(nullptr, go->GetComponent<Tagged>());
  EXPECT_GT(GameObject::structureChanges(), before);

  // Reparenting counts as a change of make-up; GetComponentInParent sees the new parents.
  auto* parent = GameObject::Create("p");
  auto* mark = parent->AddComponent<Silent>("mark");
  EXPECT_EQ(nullptr, go->GetComponentInParent<Silent>());
  const uint64_t unparented = GameObject::structureChanges();
  go->transform()->SetParent(parent->transform());
  EXPECT_GT(GameObject::structureChanges(), unparented);
  EXPECT_EQ(mark, go->GetComponentInParent<Silent>());
}

struct TriggerStayOnly : Component {
  void OnTriggerStay(Collider*) override {}
};
struct CollisionExitOnly : Component {
  void OnCollisionExit(const Collision&) override {}
};
struct InheritsCollisionExit : CollisionExitOnly {};

// The physics layer hands contacts only to types that override a hook of the kind.
TEST_F(HookLists, ContactHooksAreKnownPerType) {
  auto* g = GameObject::Create("g");
  const struct {
    const char* what;
    Component* c;
    bool collision, trigger;
  } cases[] = {
      {"neither", g->AddComponent<Silent>("s"), false, false},
      {"a trigger hook", g->AddComponent<TriggerStayOnly>(), false, true},
      {"a collision hook", g->AddComponent<CollisionExitOnly>(), true, false},
      {"an inherited collision hook", g->AddComponent<InheritsCollisionExit>(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.c->HasContactHooks(false), c.collision);
    EXPECT_EQ(c.c->HasContactHooks(true), c.trigger);
  }
}

}  // namespace
