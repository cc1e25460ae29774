#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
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

TEST_F(DrawListTest, EverySizeOfAStretchableShapeSharesOneMesh) {
  const auto shaped = [](Vector3 at, PrimitiveShape shape, PrimitiveParams p) {
    auto* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(at);
    go->AddComponent<PrimitiveMesh>()->Build(shape, p);
    return go->AddComponent<MeshRenderer>();
  };
  PrimitiveParams a, b;
  a.size = {2, 3, 4};
  b.size = {0.5f, 0.5f, 6};
  a.radius = 0.25f;
  b.radius = 1.5f;
  a.height = 1;
  b.height = 3;
  for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Capsule}) {
    shaped({0, 0, 20}, shape, a);
    shaped({0, 0, 25}, shape, b);
  }
  Build();
  // Boxes and cylinders one batch each; capsules keep one mesh per size (their caps do not stretch).
  ASSERT_EQ(list.opaqueBatches().size(), 4u);
  for (const MeshBatch& batch : list.opaqueBatches()) {
    if (batch.mesh->shape() != PrimitiveShape::Box) continue;
    ASSERT_EQ(batch.instanceCount, 2);
    const MeshInstance& near = list.instances()[batch.firstInstance];
    EXPECT_FLOAT_EQ(near.row0[0], 2);  // the box's own size in its matrix
    EXPECT_FLOAT_EQ(near.row1[1], 3);
    EXPECT_FLOAT_EQ(near.row2[2], 4);
    EXPECT_FLOAT_EQ(near.row2[3], 20);
    EXPECT_FLOAT_EQ(batch.mesh->boundsMax().x, 0.5f) << "drawn as the unit box";
  }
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

TEST_F(DrawListTest, OpaqueSurfacesComeNearestFirstWithinTheirProgram) {
  // Boxes at 30, 10, 20 and cylinders at 40 and 5: within the lit program the cylinder batch (its
  // nearest at 5) goes first, and each batch lists its instances nearest first.
  Mesh({0, 0, 30}, PrimitiveShape::Box, Color(0.3f, 0, 0));
  Mesh({0, 0, 10}, PrimitiveShape::Box, Color(0.1f, 0, 0));
  Mesh({0, 0, 20}, PrimitiveShape::Box, Color(0.2f, 0, 0));
  Mesh({0, 0, 40}, PrimitiveShape::Cylinder, Color(0.4f, 0, 0));
  Mesh({0, 0, 5}, PrimitiveShape::Cylinder, Color(0.05f, 0, 0));
  MeshRenderer* unlit = Mesh({0, 0, 2}, PrimitiveShape::Sphere);
  unlit->material.lit = false;
  Build();
  const auto& batches = list.opaqueBatches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].instanceCount, 2) << "the cylinders first";
  EXPECT_EQ(batches[1].instanceCount, 3);
  EXPECT_FALSE(batches[2].lit) << "the unlit program after the lit one, however near";
  const auto red = [&](int i) { return list.instances()[i].color[0]; };
  EXPECT_FLOAT_EQ(red(batches[0].firstInstance), 0.05f);
  EXPECT_FLOAT_EQ(red(batches[0].firstInstance + 1), 0.4f);
  EXPECT_FLOAT_EQ(red(batches[1].firstInstance), 0.1f);
  EXPECT_FLOAT_EQ(red(batches[1].firstInstance + 1), 0.2f);
  EXPECT_FLOAT_EQ(red(batches[1].firstInstance + 2), 0.3f);
}

TEST_F(DrawListTest, CastersOutsideTheViewButInsideTheShadowVolumeAreKeptForTheShadowOnly) {
  // A light looking straight down: its box spans x and z in -20..20 and every height.
  ShadowVolume volume;
  volume.lightView =
      Matrix4x4::TRS(Vector3::zero, Quaternion::LookRotation(Vector3::down, Vector3::forward), Vector3::one)
          .inverse();
  volume.min = {-20, -20, -1000};
  volume.max = {20, 20, 1000};
  Mesh({0, 0, 10});                                              // seen
  Mesh({0, 0, -10});                                             // behind the camera, inside the box: casts
  Mesh({0, 0, -40});                                             // behind, outside the box
  Mesh({0, 0, -12})->castShadows = false;                        // casts nothing
  Mesh({0, 0, -14}, PrimitiveShape::Box, Color(1, 1, 1, 0.5f));  // see-through: casts nothing
  list.Build(ViewSetup::FromCamera(*camera), &volume);
  EXPECT_EQ(list.visibleCount(), 1);
  ASSERT_EQ(list.shadowOnlyBatches().size(), 1u);
  EXPECT_EQ(list.shadowOnlyBatches()[0].instanceCount, 1);
  EXPECT_FLOAT_EQ(list.instances()[list.shadowOnlyBatches()[0].firstInstance].row2[3], -10);
  // Without a volume (no shadows) nothing outside the view is kept.
  Build();
  EXPECT_TRUE(list.shadowOnlyBatches().empty());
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
