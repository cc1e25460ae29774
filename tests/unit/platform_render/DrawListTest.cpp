#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"
#include "platform/ui/UIStage.h"

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ui::UIStage::ResetForTests();
    ui::UIStage::Instance().SetScreenSize(800, 600);
    auto* go = GameObject::Create("Camera");
    camera = go->AddComponent<Camera>();
    camera->farClipPlane = 200;
  }
  void TearDown() override { Engine::Reset(); }

  static MeshRenderer* Mesh(Vector3 position, PrimitiveShape shape = PrimitiveShape::Box,
                            Color color = Color::white, float size = 1) {
    auto* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(position);
    PrimitiveParams p;
    p.size = {size, size, size};
    go->AddComponent<PrimitiveMesh>()->Build(shape, p);
    auto* r = go->AddComponent<MeshRenderer>();
    r->material.color = color;
    return r;
  }
  const DrawList& Build() {
    list.Build(ViewSetup::FromCamera(*camera));
    return list;
  }

  Camera* camera = nullptr;
  DrawList list;
};

TEST_F(DrawListTest, CullsWhatLiesOutsideTheViewAndKeepsWhatTouchesIt) {
  Mesh({0, 0, 10});                                           // ahead
  Mesh({0, 0, -10});                                          // behind
  Mesh({0, 0, 250});                                          // past the far plane
  Mesh({60, 0, 10});                                          // far to the side
  Mesh({0, 0, 0.2f}, PrimitiveShape::Box, Color::white, 4);   // around the camera
  Mesh({8.5f, 0, 10}, PrimitiveShape::Box, Color::white, 2);  // centre just outside, edge inside
  Build();
  EXPECT_EQ(list.visibleCount(), 3);
  EXPECT_EQ(list.culledCount(), 3);
}

TEST_F(DrawListTest, SameMeshAndMaterialStateIsOneBatchWhateverTheColour) {
  for (int i = 0; i < 20; ++i)
    Mesh({static_cast<float>(i % 5), 0, 10.0f + i}, PrimitiveShape::Box, Color(0.1f * (i % 10), 0, 0));
  for (int i = 0; i < 5; ++i) Mesh({0, 2, 12.0f + i}, PrimitiveShape::Cylinder);
  MeshRenderer* unlit = Mesh({1, 2, 12}, PrimitiveShape::Box);
  unlit->material.lit = false;
  Build();
  ASSERT_EQ(list.opaqueBatches().size(), 3u);
  int total = 0;
  for (const MeshBatch& b : list.opaqueBatches()) total += b.instanceCount;
  EXPECT_EQ(total, 26);
  EXPECT_EQ(list.instances().size(), 26u);
  EXPECT_TRUE(list.opaqueBatches().front().lit) << "lit surfaces first, then the unlit program";
  EXPECT_FALSE(list.opaqueBatches().back().lit);
}

TEST_F(DrawListTest, BlendedSurfacesComeBackToFrontAfterTheOpaqueOnes) {
  Mesh({0, 0, 10}, PrimitiveShape::Box, Color(1, 0, 0, 0.5f));
  Mesh({0, 0, 30}, PrimitiveShape::Box, Color(0, 1, 0, 0.5f));
  Mesh({0, 0, 20}, PrimitiveShape::Box, Color(0, 0, 1, 1));
  Build();
  ASSERT_EQ(list.opaqueBatches().size(), 1u);
  // Same mesh and state: one instanced batch, its instances in back-to-front order.
  ASSERT_EQ(list.blendedBatches().size(), 1u);
  const MeshBatch& b = list.blendedBatches()[0];
  ASSERT_EQ(b.instanceCount, 2);
  EXPECT_GT(b.firstInstance, 0) << "after the opaque instance";
  const auto& far = list.instances()[b.firstInstance];
  const auto& near = list.instances()[b.firstInstance + 1];
  EXPECT_EQ(far.color[1], 1.0f) << "the farther (green) one first";
  EXPECT_EQ(near.color[0], 1.0f);
}

TEST_F(DrawListTest, LayersTheCameraDoesNotSeeAreLeftOut) {
  MeshRenderer* hidden = Mesh({0, 0, 10});
  hidden->gameObject()->SetLayer(5);
  Mesh({0, 1, 10});
  camera->cullingMask = ~(1 << 5);
  Build();
  EXPECT_EQ(list.visibleCount(), 1);
}

TEST_F(DrawListTest, BentBoundsFollowTheBend) {
  // Far ahead, the road bends far to the side: a mesh on the road there is seen where it is bent
  // to, and not culled by where it would be straight.
  ViewSetup view = ViewSetup::FromCamera(*camera);
  view.curve = {2, 0, 0};
  const Vector3 p(-150, 0, 150);
  const Vector3 bent = BendWorldPoint(p, view.curve, 0);
  EXPECT_NEAR(bent.x, -150 + 1.5f * 1.5f * 2 * 32, 1e-3f);
  Mesh(p, PrimitiveShape::Box, Color::white, 2);
  list.Build(view);
  EXPECT_EQ(list.visibleCount(), 1);
  view.curve = {};
  list.Build(view);
  EXPECT_EQ(list.visibleCount(), 0);
}

}  // namespace
