/*
 * Checks how transforms combine along a parent chain, how reparenting treats the pose, and how
 * children are looked up. Each test builds a small hierarchy of objects, changes it through the
 * transforms and compares world values with ones worked out by hand. Hierarchy queries are tried
 * both from a transform, relative to it, and through the global search by name or path, which
 * treat inactive objects differently.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

using TransformTest = coretest::EngineTest;

// The tolerance is absolute and per component, which suits the small coordinates used here.
void ExpectVec(const Vector3& expected, const Vector3& actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  Transform* p = parent->transform();
  Transform* c = child->transform();
  p->SetPosition({10, 0, 0});
  p->SetRotation(Quaternion::Euler(0, 90, 0));
  p->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 0, 1});
  ExpectVec({12, 0, 0}, c->position());  // forward of the parent is +x, scaled by 2
  ExpectVec(Vector3::right, c->forward());
  ExpectVec({2, 2, 2}, c->lossyScale());

  // Moving the parent moves the cached child pose too.
  p->Translate({0, 5, 0}, Space::World);
  ExpectVec({12, 5, 0}, c->position());

  // A world position has to be taken back through the parent's pose: with the parent at (10, 5,
  // 0), turned 90 degrees and scaled by 2, the local position becomes (0, -2.5, -5).
  c->SetPosition({0, 0, 0});
  ExpectVec({0, 0, 0}, c->position());
  const Vector3 pt(1, 2, 3);
  // The round trips only prove that each pair are inverses; the matrix check after them ties
  // TransformPoint to an independent result.
  ExpectVec(pt, c->InverseTransformPoint(c->TransformPoint(pt)));
  ExpectVec(pt, c->InverseTransformVector(c->TransformVector(pt)));
  ExpectVec(pt, c->InverseTransformDirection(c->TransformDirection(pt)));
  ExpectVec(c->TransformPoint(pt), c->localToWorldMatrix().MultiplyPoint(pt));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform()->SetPosition({5, 0, 0});
  a->transform()->SetEulerAngles({0, 90, 0});
  b->transform()->SetPosition({1, 2, 3});

  b->transform()->SetParent(a->transform());  // world position stays
  ExpectVec({1, 2, 3}, b->transform()->position());
  // Only a is left as a root, since b moved from the root list to its new parent.
  EXPECT_EQ(1, Scene::Active().rootCount());

  // Detaching with false leaves b's local values as they were under a, so its world position
  // changes here and is derived from a again on the next line.
  b->transform()->SetParent(nullptr, false);
  b->transform()->SetParent(a->transform(), false);  // local values stay
  ExpectVec(a->transform()->TransformPoint(b->transform()->localPosition()), b->transform()->position());
}

TEST_F(TransformTest, HierarchyQueries) {
  auto* root = GameObject::Create("root");
  auto* x = GameObject::Create("x", root->transform());
  auto* y = GameObject::Create("y", root->transform());
  auto* deep = GameObject::Create("deep", x->transform());
  Transform* r = root->transform();
  EXPECT_EQ(2, r->childCount());
  // Children keep their creation order, so y comes after x.
  EXPECT_EQ(y->transform(), r->GetChild(1));
  EXPECT_EQ(deep->transform(), r->Find("x/deep"));
  EXPECT_EQ(nullptr, r->Find("deep"));  // only direct children without a path
  EXPECT_EQ(r, deep->transform()->root());
  EXPECT_TRUE(deep->transform()->IsChildOf(r));

  y->transform()->SetAsFirstSibling();
  EXPECT_EQ(0, y->transform()->GetSiblingIndex());
  EXPECT_EQ(y->transform(), r->GetChild(0));

  // Must exist before the call below to catch the error it logs.
  LogCapture cap;
  r->SetParent(deep->transform());  // a cycle
  // The refused call leaves the hierarchy as it was, with r still a root.
  EXPECT_EQ(nullptr, r->parent());
  EXPECT_EQ(1, cap.Errors().size());
  EXPECT_EQ(nullptr, r->GetChild(7));

  // Only x is switched off; deep is hidden from the global search through its parent.
  x->SetActive(false);
  EXPECT_EQ(nullptr, GameObject::Find("deep"));
  EXPECT_EQ(deep->transform(), r->Find("x/deep"));  // inactive children are still found by node
  EXPECT_EQ(y, GameObject::Find("root/y"));
  EXPECT_EQ(y, GameObject::Find("/root/y"));
  // A leading slash anchors the path at the roots, and y is not one.
  EXPECT_EQ(nullptr, GameObject::Find("/y"));
}

}  // namespace
