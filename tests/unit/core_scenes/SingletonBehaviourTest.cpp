/*
 * Checks that a singleton component keeps its first instance, rejects a later one and frees the
 * slot when the holder dies. Two component types share the base so that their instances can be
 * shown to be separate. Duplicates are disabled at once but destroyed only at the end of a frame,
 * so the tests hold them through handles, which turn false once the object is gone.
 */
#include "game/core/SingletonBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "unit/core_scenes/SceneFixture.h"

namespace {

using scenestest::RunFrames;

class Service : public game::SingletonBehaviour<Service> {
 public:
  int setUps = 0, starts = 0, updates = 0;
  void Awake() override {
    game::SingletonBehaviour<Service>::Awake();
    // The base Awake decides which object holds the slot, so it must run before this test; a
    // duplicate leaves here and its setUps stays 0.
    if (!isSingletonInstance()) return;
    ++setUps;
  }
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

class OtherService : public game::SingletonBehaviour<OtherService> {};

using SingletonBehaviourTest = scenestest::SceneTest;

TEST_F(SingletonBehaviourTest, SecondInstanceIsDestroyedAndTheFirstStays) {
  auto* first = engine::GameObject::Create("a")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance.Get(), first);

  engine::LogCapture cap;
  auto* second = engine::GameObject::Create("b")->AddComponent<Service>();
  engine::Handle<Service> secondHandle = second;
  EXPECT_EQ(cap.Count("An instance of this singleton already exists."), 1);
  EXPECT_EQ(Service::Instance.Get(), first);
  // The raw pointer is still usable here because no frame has run since the duplicate was added.
  EXPECT_EQ(second->setUps, 0);

  RunFrames(1);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(Service::Instance.Get(), first);
  EXPECT_EQ(first->setUps, 1);
  EXPECT_EQ(first->updates, 1);
}

TEST_F(SingletonBehaviourTest, DuplicateGetsNoStartOrUpdateBeforeItDies) {
  engine::GameObject::Create("a")->AddComponent<Service>();
  engine::Handle<Service> second = engine::GameObject::Create("b")->AddComponent<Service>();
  // Outside a frame the duplicate lives until the end of the next one.
  ASSERT_TRUE(second);
  Service* raw = second.Get();
  EXPECT_FALSE(raw->enabled());
  // Starting at -1 tells "the probe never ran" apart from the expected 0.
  int starts = -1, updates = -1;
  // Read what the duplicate saw during the frame it died in, just before the frame's destruction.
  struct Probe : engine::Component {
    engine::Handle<Service> target;
    int *starts, *updates;
    void LateUpdate() override {
      if (Service* s = target.Get()) *starts = s->starts, *updates = s->updates;
    }
  };
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  probe->target = second;
  probe->starts = &starts;
  probe->updates = &updates;
  RunFrames(1);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(second);
}

TEST_F(SingletonBehaviourTest, InstanceClearsWhenItsComponentDies) {
  auto* go = engine::GameObject::Create("a");
  go->AddComponent<Service>();
  auto* other = engine::GameObject::Create("o")->AddComponent<OtherService>();
  // Destroys at once, so the slot can be checked without running a frame.
  engine::DestroyImmediate(go);
  EXPECT_FALSE(Service::Instance);
  // Types keep separate instances.
  EXPECT_EQ(OtherService::Instance.Get(), other);

  engine::LogCapture cap;
  auto* next = engine::GameObject::Create("b")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance.Get(), next);
  // A new holder after the old one died is not a duplicate and must log no error.
  EXPECT_TRUE(cap.Errors().empty());

  engine::Engine::Reset();
  EXPECT_FALSE(Service::Instance);
  EXPECT_FALSE(OtherService::Instance);
}

}  // namespace
