#include "UiTestSupport.h"
#include "platform/ui/UIGraph.h"

namespace engine::ui::testing {
namespace {

constexpr const char* kPkg = R"({"name": "P", "items": [
  {"name": "Tabs", "kind": "component", "width": 300, "height": 200,
   "children": [
     {"name": "panel", "kind": "graph", "x": 10, "y": 10, "width": 50, "height": 50},
     {"name": "badge", "kind": "graph", "x": 0, "y": 0, "width": 10, "height": 10},
     {"name": "carTab", "kind": "button", "controller": "page", "page": "car"}
   ],
   "controllers": [
     {"name": "page", "pages": [
        {"name": "battle", "states": {"panel": {"visible": true, "alpha": 0.5}}},
        {"name": "car", "states": {"panel": {"visible": false}, "badge": {"x": 100, "y": 50}}},
        "shop"]}
   ]},
  {"name": "Frame", "kind": "component", "width": 200, "height": 100,
   "children": [
     {"name": "bg", "kind": "graph", "width": 200, "height": 100},
     {"name": "close", "kind": "graph", "x": 180, "y": 0, "width": 20, "height": 20},
     {"name": "mid", "kind": "graph", "x": 90, "y": 40, "width": 20, "height": 20},
     {"name": "tag", "kind": "graph", "x": 0, "y": 110, "width": 20, "height": 20},
     {"name": "cover", "kind": "graph", "width": 200, "height": 100},
     {"name": "wide", "kind": "graph", "x": 50, "y": 30, "width": 100, "height": 40}
   ],
   "relations": [
     {"owner": "bg", "target": "", "types": ["size"]},
     {"owner": "close", "target": "", "types": ["right"]},
     {"owner": "mid", "target": "", "types": ["centerX", "centerY"]},
     {"owner": "tag", "target": "bg", "types": ["bottom"]},
     {"owner": "cover", "target": "", "types": ["size", "centerX", "centerY"]},
     {"owner": "wide", "target": "", "types": ["width", "centerX", "centerY"]}
   ]}
]})";

TEST_F(UiTest, ControllerPagesApplyChildStatesAndRestoreBuiltValues) {
  Load(kPkg);
  auto tabs = Create("P", "Tabs");
  ASSERT_TRUE(tabs);
  UIController* page = tabs->GetController("page");
  UIObject* panel = tabs->GetChild("panel");
  UIObject* badge = tabs->GetChild("badge");
  EXPECT_EQ(page->selectedPage(), "battle");
  EXPECT_FLOAT_EQ(panel->alpha(), 0.5f);
  std::vector<std::string> changes;
  // Records each event as "previous>selected", so the final comparison proves both the order of
  // the changes and the absence of extra ones.
  page->onChanged().Add([&] { changes.push_back(page->previousPage() + ">" + page->selectedPage()); });

  page->SetSelectedPage("car");
  EXPECT_FALSE(panel->visible());
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);  // alpha is set by "battle" only: back to its built value
  EXPECT_EQ(badge->position(), Vector2(100, 50));
  // Index 2 is "shop". With no states there, visibility and position both return to what the
  // package built.
  page->SetSelectedIndex(2);
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(badge->position(), Vector2(0, 0));
  page->SetSelectedIndex(0, false);  // silent
  page->SetSelectedPage("nope");     // ignored
  page->SetSelectedIndex(7);         // ignored
  page->SetSelectedIndex(0);         // no change, no event
  EXPECT_EQ(changes, (std::vector<std::string>{"battle>car", "car>shop"}));
  EXPECT_EQ(page->selectedIndex(), 0);

  // Code owns what no page sets.
  badge->SetAlpha(0.3f);
  // The silent call left "battle" selected, so this is a real change. "car" sets only x and y on
  // "badge", hence the alpha given by code survives.
  page->SetSelectedPage("car");
  EXPECT_FLOAT_EQ(badge->alpha(), 0.3f);

  // A button bound to a page selects it when clicked.
  page->SetSelectedPage("shop");
  auto* carTab = tabs->GetChildAs<UIButton>("carTab");
  EXPECT_FALSE(carTab->selected());
  carTab->FireClick();
  EXPECT_EQ(page->selectedPage(), "car");
  EXPECT_TRUE(carTab->selected());
}

TEST_F(UiTest, RelationsFollowTheTargetsSizeAndPosition) {
  Load(kPkg);
  auto frame = Create("P", "Frame");
  ASSERT_TRUE(frame);
  frame->SetSize(300, 160);
  EXPECT_EQ(frame->GetChild("bg")->size(), Vector2(300, 160));
  EXPECT_EQ(frame->GetChild("close")->position(), Vector2(280, 0));
  EXPECT_EQ(frame->GetChild("mid")->position(), Vector2(140, 70));
  // Growing with the target and keeping to its centre: the owner grows about its own centre, so a
  // cover stays a cover and a band keeps its margins.
  EXPECT_EQ(frame->GetChild("cover")->position(), Vector2(0, 0));
  EXPECT_EQ(frame->GetChild("cover")->size(), Vector2(300, 160));
  EXPECT_EQ(frame->GetChild("wide")->position(), Vector2(50, 60));
  EXPECT_EQ(frame->GetChild("wide")->size(), Vector2(200, 40));
  // "tag" follows the bottom edge of its sibling, which grew by 60.
  EXPECT_EQ(frame->GetChild("tag")->position(), Vector2(0, 170));
  frame->GetChild("bg")->SetY(10);
  EXPECT_EQ(frame->GetChild("tag")->position(), Vector2(0, 180));

  // Code-made relations, and the owner's disposal ends them.
  auto& root = UIStage::Instance().root();
  auto page = std::make_shared<UIComponent>();
  root.AddChild(page);
  page->MakeFullScreen();
  page->AddRelation(&root, RelationType::Size);
  UIStage::Instance().SetScreenSize(600, 800);
  EXPECT_EQ(page->size(), Vector2(600, 800));
  page->Dispose();
  UIStage::Instance().SetScreenSize(540, 960);  // no use of the disposed owner
  EXPECT_EQ(page->size(), Vector2(600, 800));
}

}  // namespace
}  // namespace engine::ui::testing
