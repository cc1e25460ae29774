// The generated bindings of package "Main" at run time: they bind what the package builds, report a
// missing or mistyped child by item and name (never crashing), and set the language texts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "game/data/GameDataManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UITextField.h"
#include "ui/Main_Uis.h"

namespace {

using engine::LogCapture;
using engine::ui::UIComponent;
using engine::ui::UIObject;
using engine::ui::UIPackage;

// Makes a toolkit object of the wanted type with only its name set, so a component can be put
// together by hand without loading a package.
template <class T>
std::shared_ptr<T> Named(const std::string& name) {
  auto object = std::make_shared<T>();
  object->SetName(name);
  return object;
}

TEST(UiBindBinding, MissingChildrenMakeTheBindingInvalidAndAreNamed) {
  auto component = std::make_shared<UIComponent>();
  // RewardItem also expects countTxt. Leaving it out gives a component that is only partly
  // bindable.
  component->AddChild(Named<engine::ui::UILoader>("iconLoader"));
  LogCapture cap;
  game::Main_RewardItemUis uis(component.get());
  EXPECT_FALSE(uis.valid());
  EXPECT_TRUE(cap.Contains("RewardItem: missing child countTxt"));
  EXPECT_FALSE(cap.Contains("missing child iconLoader"));
  // One missing child does not undo the others: valid() turns false, but the fields that were
  // found keep their pointers.
  EXPECT_EQ(uis.iconLoader, component->GetChild("iconLoader")) << "what was found is still bound";
  EXPECT_EQ(uis.countTxt, nullptr);
  // countTxt is null here, so this call would crash if SetLanguage used its fields unchecked.
  uis.SetLanguage("english");  // skips what is missing
}

TEST(UiBindBinding, AChildOfTheWrongKindIsRefused) {
  auto component = std::make_shared<UIComponent>();
  // The name is right but the type is a text field, which separates the type check from the name
  // lookup.
  component->AddChild(Named<engine::ui::UITextField>("iconLoader"));
  component->AddChild(Named<engine::ui::UITextField>("countTxt"));
  LogCapture cap;
  game::Main_RewardItemUis uis(component.get());
  EXPECT_FALSE(uis.valid());
  EXPECT_TRUE(cap.Contains("RewardItem: child iconLoader is not a loader"));
  // A mistyped child is left null instead of being cast, so code that tests the pointer never
  // works on an object of another type.
  EXPECT_EQ(uis.iconLoader, nullptr);
  EXPECT_NE(uis.countTxt, nullptr);
}

TEST(UiBindBinding, MissingControllerAndNoComponent) {
  auto component = std::make_shared<UIComponent>();
  // The loader is there but no controller was added, so the controller is what the log is checked
  // for. The inner block ends the first log capture before the second one starts.
  component->AddChild(Named<engine::ui::UILoader>("iconLoader"));
  {
    LogCapture cap;
    game::Main_FlyComponentUis uis(component.get());
    EXPECT_FALSE(uis.valid());
    EXPECT_TRUE(cap.Contains("FlyComponent: missing controller icon"));
  }
  LogCapture cap;
  // Binding to null must be reported, not followed, and the resulting object must still accept
  // SetLanguage. A default-constructed binding counts as invalid as well.
  game::Main_FlyComponentUis none(nullptr);
  EXPECT_FALSE(none.valid());
  EXPECT_TRUE(cap.Contains("FlyComponent: no component to bind"));
  none.SetLanguage("english");
  EXPECT_FALSE(game::Main_FlyComponentUis().valid());
}

// Loads the shipped "Main" package for each test. Packages and language tables are shared by the
// whole process, so TearDown removes both; otherwise rows added by one test would be seen by the
// next.
class UiBindMainPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(ROADBRAWL_CONTENT_DIR) + "/UI/Main.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can rely on the
    // package being registered.
    ASSERT_NE(UIPackage::AddPackageFromText(text, "Main.json"), nullptr);
  }
  void TearDown() override {
    UIPackage::RemovePackage("Main");
    game::GameDataManager::Instance().Clear();
  }
  // Gives null when the item is not a component, which callers check before they bind.
  static std::shared_ptr<UIComponent> Create(const std::string& item) {
    return std::dynamic_pointer_cast<UIComponent>(UIPackage::CreateObject("Main", item));
  }
};

// Every bound item of the package binds on what the toolkit builds from it, so the windows and the
// start-up hooks find their children.
TEST_F(UiBindMainPackage, EveryBoundItemBindsOnItsOwnObject) {
// Builds one list entry from an item name: BIND(RankCom) becomes the string "RankCom" with a
// function that constructs game::Main_RankComUis and returns valid(). "Button6(1)" cannot be
// pasted into a class name, so its entry is written out by hand.
#define BIND(Item)                                                           \
  {                                                                          \
#Item, [](UIComponent * c) { return game::Main_##Item##Uis(c).valid(); } \
  }
  // The list is kept by hand: an item that gains a binding is checked here only after it gets its
  // own entry.
  const std::pair<const char*, std::function<bool(UIComponent*)>> items[] = {
      BIND(Button17),
      BIND(Button6),
      {"Button6(1)", [](UIComponent* c) { return game::Main_Button6_1Uis(c).valid(); }},
      BIND(Button8),
      BIND(Button19),
      BIND(FlyComponent),
      BIND(RewardItem),
      BIND(CommonReward),
      BIND(CloseButton),
      BIND(PrimaryButton),
      BIND(SecondaryButton),
      BIND(RankCom),
      BIND(MileageCom),
      BIND(MainWindow),
      BIND(EndWindow),
      BIND(BattleWindow),
      BIND(FailWindow),
      BIND(SettingWindow),
      BIND(PauseWindow),
      BIND(CarAttributeWindow),
      BIND(CarComponentWindow),
      BIND(TipsWindow),
      BIND(RewardWindow),
      BIND(DuanWeiWindow),
      BIND(PackWindow),
      BIND(TryOutWindow),
      BIND(VersionUpdateWindow),
      BIND(IDFAWindow),
      BIND(SignWindow),
      BIND(OfflineRewardWindow),
      BIND(WatchAdRewardWindow),
      BIND(ItemFlyWindow),
      BIND(OpenBaoXiangWindow),
  };
#undef BIND
  // Started before the first object is created, so errors logged while building count as well as
  // those from binding.
  LogCapture cap;
  for (const auto& [item, bind] : items) {
    std::shared_ptr<UIComponent> object = Create(item);
    ASSERT_NE(object, nullptr) << item;
    // EXPECT rather than ASSERT, so one broken binding does not hide the results of the items
    // after it.
    EXPECT_TRUE(bind(object.get())) << item;
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
}

TEST_F(UiBindMainPackage, SetLanguageFillsTextsAndButtonTitles) {
  auto& tables = game::GameDataManager::Instance();
  // The rows are added before SetLanguage runs, as that is when the texts are looked up. The
  // expectations below tie id 1101 to n20 and id 1103 to contineBtn.
  tables.LanguageContainer.Add({.m_id = 1101, .m_chinese = "暂停", .m_english = "Paused"});
  tables.LanguageContainer.Add({.m_id = 1103, .m_chinese = "继续", .m_english = "Continue"});
  std::shared_ptr<UIComponent> window = Create("PauseWindow");
  ASSERT_NE(window, nullptr);
  game::Main_PauseWindowUis uis(window.get());
  ASSERT_TRUE(uis.valid());
  uis.SetLanguage("chinese");
  EXPECT_EQ(uis.n20->text(), "暂停");
  EXPECT_EQ(uis.contineBtn->title(), "继续");
  // The second call must overwrite the texts of the first, so a language change works on a window
  // that is already bound.
  uis.SetLanguage("english");
  EXPECT_EQ(uis.n20->text(), "Paused");
  EXPECT_EQ(uis.contineBtn->title(), "Continue");
  // The button shows its title in its own "title" child.
  EXPECT_EQ(game::Main_PrimaryButtonUis(uis.contineBtn).titleTxt->text(), "Continue");
}

TEST_F(UiBindMainPackage, NestedBindingsBindTheirChildAndTakePartInTheLanguage) {
  auto& tables = game::GameDataManager::Instance();
  tables.LanguageContainer.Add({.m_id = 801, .m_chinese = "排名", .m_english = "Rank"});
  tables.LanguageContainer.Add({.m_id = 802, .m_chinese = "里程", .m_english = "Distance"});
  std::shared_ptr<UIComponent> window = Create("BattleWindow");
  ASSERT_NE(window, nullptr);
  game::Main_BattleWindowUis uis(window.get());
  ASSERT_TRUE(uis.valid());
  // The nested binding refers to the window's own child, so changes made through it show in the
  // window.
  EXPECT_EQ(uis.selfRank.root, window->GetChild("selfRank"));
  uis.SetLanguage("chinese");
  // SetLanguage was called only on the outer binding; it has to pass the language on to both
  // nested ones.
  EXPECT_EQ(uis.selfRank.titleTxt->text(), "排名");
  EXPECT_EQ(uis.selfMileage.titleTxt->text(), "里程");

  // A nested component that lacks a child makes the outer binding invalid too.
  auto* rank = static_cast<UIComponent*>(window->GetChild("selfRank"));
  // The child is taken out after uis was bound, so uis may hold a stale pointer and is not used
  // from here on. A new binding is made from the same window instead.
  rank->RemoveChild(rank->GetChild("totalCarTxt"), true);
  LogCapture cap;
  game::Main_BattleWindowUis broken(window.get());
  EXPECT_FALSE(broken.valid());
  // The message names the nested item, RankCom, and not the field selfRank through which it was
  // reached.
  EXPECT_TRUE(cap.Contains("RankCom: missing child totalCarTxt"));
}

}  // namespace
