#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UITextField.h"

namespace engine::ui::testing {
namespace {

// "numItems" is 3, so a freshly built list already holds three cells before a test touches it.
constexpr const char* kPkg = R"({"name": "L", "items": [
  {"name": "Cell", "kind": "component", "width": 40, "height": 20,
   "children": [{"name": "label", "kind": "text"}]},
  {"name": "Panel", "kind": "component", "width": 200, "height": 100,
   "children": [{"name": "list", "kind": "list", "width": 100, "height": 50, "defaultItem": "ui://L/Cell",
                 "layout": "flowHorizontal", "columns": 2, "lineGap": 5, "columnGap": 10, "numItems": 3}]}
]})";

// Reads positions in child order, so a comparison checks which item sits where and not only the
// set of places.
std::vector<Vector2> Positions(const UIList& list) {
  std::vector<Vector2> out;
  for (auto& c : list.children()) out.push_back(c->position());
  return out;
}

TEST_F(UiTest, ListLaysItemsOutInRowsAndColumns) {
  Load(kPkg);
  auto panel = Create("L", "Panel");
  ASSERT_TRUE(panel);
  auto* list = panel->GetChildAs<UIList>("list");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->numItems(), 3);
  list->SetNumItems(5);
  struct Case {
    ListLayoutType layout;
    int columns;
    std::vector<Vector2> expected;
  };
  // One list runs through all the cases, so each row also checks that a changed layout moves items
  // that were already placed. With three per column, for example, item 3 starts the second column
  // at (50, 0).
  const Case cases[] = {
      {ListLayoutType::SingleColumn, 0, {{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}}},
      {ListLayoutType::SingleRow, 0, {{0, 0}, {50, 0}, {100, 0}, {150, 0}, {200, 0}}},
      {ListLayoutType::FlowHorizontal, 2, {{0, 0}, {50, 0}, {0, 25}, {50, 25}, {0, 50}}},
      // As many as fit the list's width (100): two of 40 with a gap of 10.
      {ListLayoutType::FlowHorizontal, 0, {{0, 0}, {50, 0}, {0, 25}, {50, 25}, {0, 50}}},
      {ListLayoutType::FlowVertical, 3, {{0, 0}, {0, 25}, {0, 50}, {50, 0}, {50, 25}}},
      // As many as fit the list's height (50): two of 20 with a gap of 5.
      {ListLayoutType::FlowVertical, 0, {{0, 0}, {0, 25}, {50, 0}, {50, 25}, {100, 0}}},
  };
  for (const Case& c : cases) {
    list->SetLayout(c.layout);
    list->SetColumns(c.columns);
    EXPECT_EQ(Positions(*list), c.expected) << static_cast<int>(c.layout) << "/" << c.columns;
  }
}

TEST_F(UiTest, ListPoolsItemsAndRendersThem) {
  Load(kPkg);
  auto panel = Create("L", "Panel");
  auto* list = panel->GetChildAs<UIList>("list");
  // Kept as a plain pointer to recognise the cell later. That works because pooling keeps the
  // object alive instead of disposing it.
  UIObject* first = list->GetChildAt(0);
  list->RemoveChildrenToPool();
  EXPECT_EQ(list->numItems(), 0);
  EXPECT_EQ(list->poolCount(), 3);
  EXPECT_FALSE(first->IsDisposed());

  list->itemRenderer = [](int i, UIObject* item) {
    static_cast<UIComponent*>(item)->GetChild("label")->SetText("#" + std::to_string(i));
  };
  // Three cells come out of the pool and a fourth has to be created, which leaves the pool empty.
  // The renderer is set beforehand so that it runs for each of the four.
  list->SetNumItems(4);
  EXPECT_EQ(list->poolCount(), 0);
  EXPECT_EQ(list->GetChildAt(3)->resourceURL(), "ui://L/Cell");
  EXPECT_EQ(static_cast<UIComponent*>(list->GetChildAt(3))->GetChild("label")->text(), "#3");
  int reused = 0;
  // Adds one for each child that is the remembered object: exactly 1 means it was reused and
  // appears only once.
  for (auto& c : list->children()) reused += c.get() == first;
  EXPECT_EQ(reused, 1);

  LogCapture cap;
  // A failed request returns null and adds no child, so the count stays at 4.
  EXPECT_EQ(list->AddItemFromPool("ui://L/Missing"), nullptr);
  EXPECT_TRUE(cap.Contains("no item \"Missing\""));
  EXPECT_EQ(list->numItems(), 4);
}

TEST_F(UiTest, ListScrollsToViewClipsAndReportsItemClicks) {
  Load(kPkg);
  auto panel = Create("L", "Panel");
  UIStage::Instance().root().AddChild(panel);
  auto* list = panel->GetChildAs<UIList>("list");
  list->SetLayout(ListLayoutType::SingleColumn);
  list->SetNumItems(6);  // items at y 0, 25 ... 125; content 145 high, view 50
  EXPECT_FLOAT_EQ(list->contentHeight(), 145);
  int scrolls = 0;
  list->onScroll().Add([&] { ++scrolls; });
  list->ScrollToView(4);
  list->ScrollToView(4);  // already there: no scroll event
  EXPECT_EQ(scrolls, 1);
  EXPECT_FLOAT_EQ(list->scrollY(), 100 + 20 - 50);
  list->ScrollToView(1);
  EXPECT_FLOAT_EQ(list->scrollY(), 25);
  list->ScrollToView(5, true);
  EXPECT_FLOAT_EQ(list->scrollY(), 95);  // clamped to content - view
  list->SetScrollPosition(0, -10);
  EXPECT_FLOAT_EQ(list->scrollY(), 0);

  list->SetScrollPosition(0, 25);
  int clicked = -1;
  list->onClickItem().Add([&](EventContext& c) { clicked = list->ItemIndexOf(c.item); });
  // UI point (5, 10) is content y 35: the second item (25..45); its label is the hit object.
  UIStage::Instance().TapUI({5, 10});
  EXPECT_EQ(clicked, 2 - 1);
  EXPECT_EQ(list->selectedIndex(), 1);
  list->FireClickItem(3);  // what a window does to select an item by code
  EXPECT_EQ(clicked, 3);
  EXPECT_EQ(list->selectedIndex(), 3);
  list->RemoveChildToPoolAt(3);
  EXPECT_EQ(list->selectedIndex(), -1);
  // Below the list's rectangle the scrolled-out items are not hit.
  EXPECT_EQ(UIStage::Instance().HitTest({5, 70}), nullptr);
}

TEST_F(UiTest, AListTakenDownScrollsNoMore) {
  // Its owner goes with it, so a scroll handler must not run while the items are disposed.
  Load(kPkg);
  auto panel = Create("L", "Panel");
  UIStage::Instance().root().AddChild(panel);
  auto* list = panel->GetChildAs<UIList>("list");
  list->SetLayout(ListLayoutType::SingleColumn);
  list->SetNumItems(6);
  list->ScrollToView(5, true);
  int scrolls = 0;
  list->onScroll().Add([&] { ++scrolls; });
  panel->Dispose();
  EXPECT_EQ(scrolls, 0);
}

TEST_F(UiTest, DraggingAListScrollsItAndIsNoClick) {
  Load(kPkg);
  auto panel = Create("L", "Panel");
  UIStage::Instance().root().AddChild(panel);
  auto* list = panel->GetChildAs<UIList>("list");
  list->SetLayout(ListLayoutType::SingleColumn);
  list->SetNumItems(6);
  int clicks = 0;
  list->onClickItem().Add([&] { ++clicks; });
  auto& stage = UIStage::Instance();
  stage.TouchBeginUI({5, 40});
  stage.TouchMoveUI({5, 37});  // below the drag threshold
  EXPECT_FLOAT_EQ(list->scrollY(), 0);
  // The scroll is measured from where the touch began, 40 - 10 = 30, so the 3 units held back by
  // the threshold are not lost.
  stage.TouchMoveUI({5, 10});
  EXPECT_FLOAT_EQ(list->scrollY(), 30);
  stage.TouchEndUI({5, 40});  // back over the same item, but it was a drag
  EXPECT_EQ(clicks, 0);
  // A new touch clicks again, so the drag suppresses only its own click.
  stage.TapUI({5, 10});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::testing
