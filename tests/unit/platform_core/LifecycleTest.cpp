/*
 * Follows objects and components from creation to destruction and checks which hooks run, in which
 * order and in which frame. Recorders write each hook to the fixture's journal; Take returns the
 * entries and empties it, so each comparison covers only what happened since the last one. Awake,
 * OnEnable and OnDisable run inside the call that causes them, while Start waits for a frame and
 * Destroy for the end of one. Handles are used to see whether an object is still alive, since raw
 * pointers dangle after destruction.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using namespace engine;
using coretest::kFrame;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Has no hooks of its own; it exists to be registered, added and looked up by name.
struct Plain : Component {};

using Lifecycle = coretest::EngineTest;

TEST_F(Lifecycle, HooksOfAnActiveComponent) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j, "a");
  EXPECT_EQ((Journal{"a.Awake", "a.OnEnable"}), Take());
  Engine::RunFrame(0.05f);  // two fixed steps: Start comes before the first of them
  EXPECT_EQ((Journal{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}), Take());
  Engine::RunFrame(kFrame);  // 0.01 carried over + 1/60: one step
  EXPECT_EQ((Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}), Take());
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
  Time::SetFixedDeltaTime(100.0f);  // keep fixed steps out of the journal
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  parent->SetActive(false);
  // The object is inactive through its parent, so adding the component runs no hook, not even
  // Awake.
  child->AddComponent<Recorder>(&j, "c");
  Engine::RunFrame(0.05f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  // Both hooks ran inside SetActive; Start is missing because it waits for the next frame.
  EXPECT_EQ((Journal{"c.Awake", "c.OnEnable"}), Take());
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"c.Start", "c.Update", "c.LateUpdate"}), Take());

  // Deactivating and reactivating repeats only the enable pair.
  parent->SetActive(false);
  Engine::RunFrame(kFrame);
  parent->SetActive(true);
  Engine::RunFrame(kFrame);
  // The frame run while inactive adds nothing, so both update entries come from the second frame.
  // Awake and Start do not repeat.
  EXPECT_EQ((Journal{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}), Take());

  // Moving under an inactive parent counts as deactivation, and back out as activation.
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  child->transform()->SetParent(off->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform()->SetParent(nullptr);
  EXPECT_EQ((Journal{"c.OnDisable", "c.OnEnable"}), Take());
}

TEST_F(Lifecycle, DisabledComponentsGetNoUpdatesAndStartWaits) {
  Time::SetFixedDeltaTime(100.0f);  // keep fixed steps out of the journal
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  r->SetEnabled(false);
  // On an active object Awake and OnEnable have run before AddComponent returns, so disabling
  // afterwards cannot prevent them and only adds OnDisable.
  EXPECT_EQ((Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}), Take());
  Engine::RunFrame(0.05f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(r->hasStarted());
  r->SetEnabled(true);
  Engine::RunFrame(kFrame);
  // OnEnable comes from SetEnabled itself, the rest from the frame, where the delayed Start still
  // precedes the first Update.
  EXPECT_EQ((Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}), Take());

  // Disabled before activation: Awake still runs, OnEnable does not.
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  off->AddComponent<Recorder>(&j, "off")->SetEnabled(false);
  off->SetActive(true);
  EXPECT_EQ((Journal{"off.Awake"}), Take());
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
  Time::SetFixedDeltaTime(100.0f);  // keep fixed steps out of the journal
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", parent->transform());
  parent->AddComponent<Recorder>(&j, "p");
  child->AddComponent<Recorder>(&j, "c");
  Engine::RunFrame(kFrame);
  Take();
  // Taken before the destruction because parent and child must not be dereferenced after the
  // frame, while handles can still be asked.
  Handle<GameObject> hp = parent, hc = child;
  Handle<Recorder> hr = child->GetComponent<Recorder>();

  Destroy(parent);
  Destroy(child, 0.2f);  // already covered by the parent; must not run twice
  Destroy(parent);
  // Destroy has only marked the object: until the frame ends it is alive, and its handle resolves
  // as usual.
  EXPECT_TRUE(hp.IsAlive());
  EXPECT_TRUE(parent->isDestroyPending());
  Engine::RunFrame(kFrame);
  // Still updated in the frame of the call; every OnDisable comes before any OnDestroy.
  EXPECT_EQ((Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                     "p.OnDestroy", "c.OnDestroy"}),
            Take());
  // A dead handle shows itself in three ways: it converts to false, Get returns null and it equals
  // nullptr.
  EXPECT_FALSE(hp);
  EXPECT_EQ(nullptr, hc.Get());
  EXPECT_TRUE(hr == nullptr);
  EXPECT_EQ(0, Scene::Active().rootCount());
  // The count falls to 0, so the child went with its parent and nothing was left behind.
  EXPECT_EQ(0, Engine::objectCount());
}

TEST_F(Lifecycle, DestroyImmediateRunsHooksAtOnce) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j, "a");
  Handle<GameObject> h = go;
  DestroyImmediate(go);
  // No frame was run, so OnDisable and OnDestroy came from DestroyImmediate itself. Without a
  // frame there is no Start either.
  EXPECT_EQ((Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}), Take());
  EXPECT_FALSE(h);

  // Never-activated components get no OnDestroy.
  auto* sleeping = GameObject::Create("s");
  sleeping->SetActive(false);
  sleeping->AddComponent<Recorder>(&j, "s");
  DestroyImmediate(sleeping);
  // The object was inactive when the recorder was added, so Awake never ran and there is nothing
  // for OnDestroy to pair with.
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  Take();
  Destroy(r);
  // A component waiting for destruction is still found by lookups and still gets this frame's
  // Start and updates.
  EXPECT_EQ(r, go->GetComponent<Recorder>());
  Engine::RunFrame(kFrame);
  EXPECT_EQ(nullptr, go->GetComponent<Recorder>());
  EXPECT_EQ((Journal{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}), Take());

  LogCapture cap;
  // Each object keeps its Transform for life: the request is refused with a log entry and the
  // lookup still finds it.
  DestroyImmediate(go->transform());
  EXPECT_TRUE(cap.Contains("Transform cannot be destroyed"));
  EXPECT_EQ(go->transform(), go->GetComponent<Transform>());
}

TEST_F(Lifecycle, DelayedDestroyRunsOnScaledTime) {
  auto* go = GameObject::Create("a");
  Handle<GameObject> h = go;
  Destroy(go, 0.5f);
  // 29 frames of 1/60 are about 0.483 seconds, just short of the 0.5 delay; the 30th frame
  // completes it.
  for (int i = 0; i < 29; ++i) Engine::RunFrame(kFrame);
  EXPECT_TRUE(h);
  Time::SetTimeScale(0.0f);
  // At scale 0 game time stands still, so even 100 frames bring the destruction no closer and it
  // stays pending.
  for (int i = 0; i < 100; ++i) Engine::RunFrame(kFrame);
  EXPECT_TRUE(h);
  EXPECT_EQ(1, Engine::pendingDestroyCount());
  Time::SetTimeScale(1.0f);
  Engine::RunFrame(kFrame);
  EXPECT_FALSE(h);
  EXPECT_EQ(0, Engine::pendingDestroyCount());
}

TEST_F(Lifecycle, HandlesNeverResurrect) {
  auto* first = GameObject::Create("first");
  Handle<GameObject> old = first;
  // The slot number is noted while the object lives, to recognise its reuse later.
  const uint32_t slot = old.slot();
  DestroyImmediate(first);
  // The freed slot is reused by the next objects, but the old handle stays dead.
  Handle<GameObject> reuse;
  // Every new object also brings a Transform with a slot of its own, so the freed slot may go to
  // either. Both are compared, and the loop gives up after 8 objects.
  for (int i = 0; i < 8 && !reuse; ++i) {
    auto* g = GameObject::Create("new");
    if (Handle<GameObject>(g).slot() == slot) reuse = g;
    if (Handle<Transform>(g->transform()).slot() == slot) reuse = g;
  }
  EXPECT_TRUE(reuse);
  EXPECT_FALSE(old);
  EXPECT_EQ(nullptr, old.Get());
  // The new object's handle must differ from the old one even though the slot has been taken
  // again.
  EXPECT_FALSE(old == Handle<GameObject>(reuse.Get()));
  // Also across a reset of the engine.
  Handle<GameObject> beforeReset = reuse;
  Engine::Reset();
  EXPECT_FALSE(beforeReset);
  // Reset ends the old handles for good: an object created afterwards must not match one either.
  EXPECT_FALSE(Handle<GameObject>(GameObject::Create("after")) == beforeReset);

  // Conversions keep identity; a checked downcast refuses the wrong type.
  auto* go = GameObject::Create("c");
  Handle<Recorder> rec = go->AddComponent<Recorder>(&j, "c");
  Handle<Component> base = rec;
  // Widening to Component still refers to the same object, so both handles compare equal and the
  // cast back succeeds. A Transform held as Component is refused as a Recorder and yields an empty
  // handle.
  EXPECT_TRUE(base == rec);
  EXPECT_TRUE(base.As<Recorder>());
  EXPECT_FALSE(Handle<Component>(go->transform()).As<Recorder>());
  EXPECT_TRUE(Handle<GameObject>() == nullptr);
}

TEST_F(Lifecycle, DestroyAndAddFromInsideUpdateAreSafe) {
  Time::SetFixedDeltaTime(100.0f);  // keep fixed steps out of the journal
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c");
  auto* ra = a->AddComponent<Recorder>(&j, "a");
  b->AddComponent<Recorder>(&j, "b");
  c->AddComponent<Recorder>(&j, "c");
  Engine::RunFrame(kFrame);
  Take();
  // The action below destroys both objects, so it and the later checks reach them through handles.
  Handle<GameObject> hb = b, hc = c;
  // a was added first and updates first, so its action takes effect before b and c have had their
  // turn.
  ra->onUpdate = [&](Recorder&) {
    Destroy(hb.Get());                      // deferred: b still updates this frame
    DestroyImmediate(hc.Get());             // immediate: c is skipped
    a->AddComponent<Recorder>(&j, "late");  // joins next frame
    ra->onUpdate = nullptr;
  };
  Engine::RunFrame(kFrame);
  // The hooks of c and of "late" appear between a.Update and b.Update because they run inside a's
  // action. c never reaches its own Update, while b gets both updates and is destroyed at the end
  // of the frame.
  EXPECT_EQ((Journal{"a.Update", "c.OnDisable", "c.OnDestroy", "late.Awake", "late.OnEnable", "b.Update",
                     "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}),
            Take());
  EXPECT_FALSE(hb);
  EXPECT_FALSE(hc);
  Engine::RunFrame(kFrame);
  // Start of the new component comes before all updates of the frame, even that of a, which was
  // attached earlier.
  EXPECT_EQ((Journal{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}), Take());

  // An object destroying itself at once from its own Update.
  auto* self = GameObject::Create("self");
  self->AddComponent<Recorder>(&j, "self")->onUpdate = [](Recorder& r) { DestroyImmediate(r.gameObject()); };
  Handle<GameObject> hs = self;
  Engine::RunFrame(kFrame);
  Engine::RunFrame(kFrame);
  EXPECT_FALSE(hs);

  // Adding to an object whose destruction has begun is refused.
  auto* dying = GameObject::Create("dying");
  dying->AddComponent<Recorder>(&j, "d")->onDestroy = [&](Recorder& r) {
    LogCapture cap;
    // The object still exists while OnDestroy runs, yet AddComponent returns null and logs exactly
    // one error. The new recorder must not come to life on an object that is going away.
    EXPECT_EQ(nullptr, r.gameObject()->AddComponent<Recorder>(&j, "x"));
    EXPECT_EQ(1, cap.Errors().size());
  };
  DestroyImmediate(dying);
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSceneLoads) {
  auto* keep = GameObject::Create("keep");
  auto* keepChild = GameObject::Create("keepChild", keep->transform());
  auto* other = GameObject::Create("other");
  keepChild->AddComponent<Recorder>(&j, "kc");
  other->AddComponent<Recorder>(&j, "o");
  DontDestroyOnLoad(keepChild);  // marks its root
  Take();
  Handle<GameObject> hk = keep, hkc = keepChild, ho = other;
  Scene::LoadNewScene("Next");
  EXPECT_EQ("Next", Scene::Active().name());
  EXPECT_TRUE(hk);
  EXPECT_TRUE(hkc);
  EXPECT_FALSE(ho);
  // The recorder on keepChild wrote nothing, so surviving a load does not disable and re-enable
  // components.
  EXPECT_EQ((Journal{"o.OnDisable", "o.OnDestroy"}), Take());
  // The kept root is moved into the new scene and is its only root.
  EXPECT_EQ(std::vector<GameObject*>{keep}, Scene::Active().GetRootGameObjects());

  // A persistent child detached to the root stays persistent; Reset clears everything.
  keepChild->transform()->SetParent(nullptr);
  Scene::LoadNewScene();
  EXPECT_TRUE(hkc);
  // Unlike a scene load, Reset also destroys persistent objects.
  Engine::Reset();
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hkc);
}

TEST_F(Lifecycle, ApplicationNotificationsReachActiveEnabledComponents) {
  auto* on = GameObject::Create("on");
  auto* off = GameObject::Create("off");
  auto* disabled = GameObject::Create("dis");
  on->AddComponent<Recorder>(&j, "on");
  off->AddComponent<Recorder>(&j, "off");
  disabled->AddComponent<Recorder>(&j, "dis")->SetEnabled(false);
  // Deactivated after its component was added, so this recorder has been awake and is left out
  // only because its object is inactive.
  off->SetActive(false);
  Take();
  Engine::SendApplicationPause(true);
  Engine::SendApplicationFocus(false);
  Engine::SendApplicationQuit();
  // Of the three only "on" is both active and enabled, and it hears each notification once, in the
  // order sent.
  EXPECT_EQ((Journal{"on.Pause(1)", "on.Focus(0)", "on.Quit"}), Take());
}

TEST_F(Lifecycle, ComponentLookups) {
  auto* root = GameObject::Create("root");
  auto* kid = GameObject::Create("kid", root->transform());
  auto* r1 = kid->AddComponent<Recorder>(&j, "1");
  auto* r2 = kid->AddComponent<Recorder>(&j, "2");
  EXPECT_EQ(r1, root->GetComponentInChildren<Recorder>());
  // Components on the same object are returned in the order they were attached.
  EXPECT_EQ((std::vector<Recorder*>{r1, r2}), root->GetComponentsInChildren<Recorder>());
  // The search towards the parents begins at the object itself, so kid finds its own recorder. It
  // does not look down, so root finds none.
  EXPECT_EQ(r1, kid->GetComponentInParent<Recorder>());
  EXPECT_EQ(nullptr, root->GetComponentInParent<Recorder>());
  kid->SetActive(false);
  EXPECT_EQ(nullptr, root->GetComponentInChildren<Recorder>());
  // Passing true includes inactive objects, which the plain search skips.
  EXPECT_EQ(r1, root->GetComponentInChildren<Recorder>(true));
  EXPECT_EQ(2u, root->GetComponentsInChildren<Recorder>(true).size());

  ComponentRegistry::Register<Plain>("Plain");
  Component* added = kid->AddComponent("Plain");
  EXPECT_NE(nullptr, dynamic_cast<Plain*>(added));
  EXPECT_EQ(added, kid->GetComponent("Plain"));
  EXPECT_FALSE(ComponentRegistry::IsType(*r1, "Plain"));
  // Lookup by name covers the object itself and not its children, so root does not see the
  // component on kid.
  EXPECT_EQ(nullptr, root->GetComponent("Plain"));
  // Looking up an unknown name just returns null, while adding one also logs the name.
  EXPECT_EQ(nullptr, kid->GetComponent("Nothing"));
  LogCapture cap;
  EXPECT_EQ(nullptr, kid->AddComponent("Nothing"));
  EXPECT_TRUE(cap.Contains("Unknown component type \"Nothing\""));
  // The registry is reached through static calls and outlives the fixture's objects, so the name
  // is taken out again.
  ComponentRegistry::Unregister("Plain");
  EXPECT_FALSE(ComponentRegistry::IsRegistered("Plain"));
}

}  // namespace
