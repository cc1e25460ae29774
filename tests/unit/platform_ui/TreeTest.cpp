/*
 * Checks the object tree under the stage: the order and ownership of children, disposal,
 * conversion between coordinate spaces, hit testing, and the events for entering and leaving the
 * stage. Parents own their children through shared pointers, while UIRef only observes and turns
 * null on disposal, so several tests drop their own pointer to see who still holds an object. A
 * child's index doubles as its depth, with the last one on top, and hit testing relies on that.
 */
#include "UiTestSupport.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIGraph.h"

namespace engine::ui::testing {
namespace {

// The box gets a size but no fill; the tests that hit it need only its rectangle.
std::shared_ptr<UIGraph> Box(const char* name, float x, float y, float w, float h) {
  auto g = std::make_shared<UIGraph>();
  g->SetName(name);
  g->SetXY(x, y);
  g->SetSize(w, h);
  return g;
}

// Lists names from the bottom of the stack to the top.
std::vector<std::string> Names(const UIComponent& c) {
  std::vector<std::string> out;
  for (auto& child : c.children()) out.push_back(child->name());
  return out;
}

TEST_F(UiTest, ChildrenKeepZOrderAndMoveBetweenParents) {
  auto parent = std::make_shared<UIComponent>();
  parent->AddChild(Box("a", 0, 0, 1, 1));
  parent->AddChild(Box("b", 0, 0, 1, 1));
  // Inserting at 0 puts "c" beneath the two boxes already there.
  parent->AddChildAt(Box("c", 0, 0, 1, 1), 0);
  parent->AddChildAt(Box("d", 0, 0, 1, 1), 99);  // clamped to the top
  EXPECT_EQ(Names(*parent), (std::vector<std::string>{"c", "a", "b", "d"}));

  parent->SetChildIndex(parent->GetChild("d"), 0);
  EXPECT_EQ(Names(*parent), (std::vector<std::string>{"d", "c", "a", "b"}));
  parent->AddChild(parent->GetChild("d"));  // re-adding brings to the top
  EXPECT_EQ(Names(*parent), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(parent->GetChildIndex(parent->GetChild("b")), 2);

  auto other = std::make_shared<UIComponent>();
  UIObject* a = parent->GetChild("a");
  // Adding a child that has a parent moves it: it leaves the old parent's list, so it is never in
  // two trees.
  other->AddChild(a);
  EXPECT_EQ(a->parent(), other.get());
  EXPECT_EQ(Names(*parent), (std::vector<std::string>{"c", "b", "d"}));

  // No cycles.
  auto inner = std::make_shared<UIComponent>();
  parent->AddChild(inner);
  // "inner" is already inside "parent", so accepting this would make each an ancestor of the
  // other. The call returns null and changes nothing.
  EXPECT_EQ(inner->AddChild(parent), nullptr);
  EXPECT_EQ(parent->AddChild(parent), nullptr);

  // A positive sorting order keeps a child above the plain ones.
  parent->GetChild("c")->SetSortingOrder(5);
  // Adding normally puts a child on top, but "c" has a sorting order of 5, so "e" lands just
  // beneath it.
  parent->AddChild(Box("e", 0, 0, 1, 1));
  EXPECT_EQ(Names(*parent).back(), "c");
  EXPECT_EQ(Names(*parent)[parent->numChildren() - 2], "e");
  parent->GetChild("c")->SetSortingOrder(0);

  // Paths step through components.
  inner->SetName("inner");
  inner->AddChild(Box("deep", 0, 0, 1, 1));
  EXPECT_EQ(parent->GetChildByPath("inner.deep"), inner->GetChild("deep"));
  EXPECT_EQ(parent->GetChildByPath("inner.nope"), nullptr);
  EXPECT_EQ(parent->GetChildByPath("b.deep"), nullptr);  // "b" is no component
  // Removal hands the object back to the caller, detached yet still usable, since disposal was not
  // asked for.
  auto removed = parent->RemoveChild(parent->GetChild("c"));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->parent(), nullptr);
  EXPECT_FALSE(removed->IsDisposed());
}

TEST_F(UiTest, DisposeMakesRefsNullForTheWholeSubtree) {
  auto root = std::make_shared<UIComponent>();
  auto panel = std::make_shared<UIComponent>();
  root->AddChild(panel);
  panel->AddChild(Box("leaf", 0, 0, 1, 1));
  UIRef<UIComponent> panelRef = panel.get();
  UIRef<UIObject> leafRef = panel->GetChild("leaf");
  int disposed = 0;
  panel->onDispose().Add([&] { ++disposed; });
  bool tweenRan = false;
  // Ties the delayed call to the panel, so that disposing the panel should cancel it.
  Tweens::DelayedCall(panel->tweenOwner(), 0.1f, [&] { tweenRan = true; });
  // Leaves the root as the panel's owner. The reference staying valid right after this shows that
  // the tree keeps it alive.
  panel.reset();

  ASSERT_TRUE(panelRef);
  panelRef->Dispose();
  EXPECT_FALSE(panelRef);
  EXPECT_FALSE(leafRef);
  EXPECT_EQ(panelRef.Get(), nullptr);
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(root->numChildren(), 0);
  // Twenty frames make about 0.33 seconds, well past the delay of 0.1, so a call that was still
  // pending would have run.
  for (int i = 0; i < 20; ++i) Engine::RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(tweenRan);

  // A ref to an object someone still holds reads null once disposed, too.
  auto held = Box("held", 0, 0, 1, 1);
  UIRef<UIGraph> heldRef = held;
  // "held" keeps the memory alive, so the reference turns null because of the disposal and not
  // because the object is gone.
  held->Dispose();
  EXPECT_FALSE(heldRef);
  // Removing with dispose.
  root->AddChild(Box("x", 0, 0, 1, 1));
  UIRef<UIObject> x = root->GetChild("x");
  // The root was empty after the panel left, so index 0 is the box just added.
  root->RemoveChildAt(0, true);
  EXPECT_FALSE(x);
}

TEST_F(UiTest, LocalGlobalCoordinatesApplyPositionScalePivotAndRotation) {
  auto& root = UIStage::Instance().root();
  auto panel = std::make_shared<UIComponent>();
  panel->SetXY(100, 200);
  panel->SetSize(100, 50);
  root.AddChild(panel);
  auto child = Box("c", 10, 20, 40, 40);
  panel->AddChild(child);

  EXPECT_EQ(child->LocalToGlobal({0, 0}), Vector2(110, 220));
  panel->SetScale(2, 2);  // about the top-left corner (pivot 0, 0)
  // The point (1, 1) is (11, 21) in the panel, because the child's own offset is added before the
  // panel's scale applies.
  EXPECT_EQ(child->LocalToGlobal({1, 1}), Vector2(100 + 11 * 2, 200 + 21 * 2));
  panel->SetScale(1, 1);
  // The pivot is a fraction of the size: half of 100 by 50 is (50, 25), which lies at (150, 225)
  // on the stage.
  panel->SetPivot(0.5f, 0.5f);
  panel->SetRotation(90);                    // clockwise about (150, 225)
  Vector2 g = child->LocalToGlobal({0, 0});  // panel-local (10, 20) is (-40, -5) from the pivot
  // With y pointing down, a clockwise quarter turn maps (x, y) to (-y, x), so (-40, -5) becomes
  // (5, -40). The tolerance absorbs the rounding of the rotation.
  EXPECT_NEAR(g.x, 150 + 5, 1e-3);
  EXPECT_NEAR(g.y, 225 - 40, 1e-3);
  Vector2 back = child->GlobalToLocal(g);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  // Converting to the direct parent involves only the child's offset, so the panel's rotation has
  // no effect: 10 + 5 and 20 + 5.
  Vector2 inPanel = child->TransformPoint({5, 5}, panel.get());
  EXPECT_NEAR(inPanel.x, 15, 1e-3);
  EXPECT_NEAR(inPanel.y, 25, 1e-3);
}

TEST_F(UiTest, HitTestFindsTheTopMostVisibleTouchableObject) {
  auto& stage = UIStage::Instance();
  auto panel = std::make_shared<UIComponent>();
  panel->SetSize(200, 200);
  stage.root().AddChild(panel);
  auto back = Box("back", 0, 0, 100, 100);
  // Overlaps "back" from 50 to 100 on both axes, so (75, 75) lies in both and the order decides.
  auto front = Box("front", 50, 50, 100, 100);
  panel->AddChild(back);
  panel->AddChild(front);

  EXPECT_EQ(stage.HitTest({75, 75}), front.get());
  EXPECT_EQ(stage.HitTest({25, 25}), back.get());
  EXPECT_EQ(stage.HitTest({190, 190}), nullptr);  // a plain component is not opaque
  panel->SetOpaque(true);
  EXPECT_EQ(stage.HitTest({190, 190}), panel.get());
  panel->SetOpaque(false);

  // Raises "back" above "front". The steps after it disqualify the top candidate in different
  // ways, restoring the state in between so that each cause is tested alone.
  panel->SetChildIndex(back.get(), 1);
  EXPECT_EQ(stage.HitTest({75, 75}), back.get());
  back->SetTouchable(false);
  EXPECT_EQ(stage.HitTest({75, 75}), front.get());
  front->SetVisible(false);
  EXPECT_EQ(stage.HitTest({75, 75}), nullptr);
  front->SetVisible(true);
  front->SetActive(false);
  EXPECT_EQ(stage.HitTest({75, 75}), nullptr);
  front->SetActive(true);
  panel->SetTouchable(false);  // switches off the whole subtree
  EXPECT_EQ(stage.HitTest({75, 75}), nullptr);
  panel->SetTouchable(true);

  // Screen pixels have their origin at the bottom left.
  EXPECT_TRUE(stage.IsTouchUI({75, 960 - 75}));
  // Screen y 75 is UI y 960 - 75 = 885, far below the boxes.
  EXPECT_FALSE(stage.IsTouchUI({75, 75}));
  stage.SetScreenSize(1080, 1920);
  // Two pixels per UI unit halve the root to 540 by 960, and points are scaled as well as flipped.
  stage.SetContentScale(2);
  EXPECT_EQ(stage.root().size(), Vector2(540, 960));
  EXPECT_EQ(stage.ScreenToUI({150, 1920 - 150}), Vector2(75, 75));
  EXPECT_EQ(stage.UIToScreen({75, 75}), Vector2(150, 1920 - 150));
}

TEST_F(UiTest, AddedAndRemovedFromStageReachTheSubtree) {
  auto panel = std::make_shared<UIComponent>();
  auto leaf = Box("leaf", 0, 0, 1, 1);
  panel->AddChild(leaf);
  std::vector<std::string> events;
  panel->onAddedToStage().Add([&] { events.push_back("panel+"); });
  leaf->onAddedToStage().Add([&] { events.push_back("leaf+"); });
  leaf->onRemovedFromStage().Add([&] { events.push_back("leaf-"); });
  // Only the panel is added, yet the leaf hears of it too, after its parent.
  UIStage::Instance().root().AddChild(panel);
  EXPECT_TRUE(leaf->onStage());
  panel->RemoveFromParent();
  EXPECT_FALSE(leaf->onStage());
  // No "panel-" is expected, because the panel has no listener for removal.
  EXPECT_EQ(events, (std::vector<std::string>{"panel+", "leaf+", "leaf-"}));
}

}  // namespace
}  // namespace engine::ui::testing
