/*
 * Checks the path from package JSON to live objects: parsing and validating the text, registering
 * the package by name, and building items with their nested children, controllers and transitions.
 * Errors are checked at three levels. A broken package is refused as a whole, a broken item is
 * left out while its neighbours remain, and a reference to another item is resolved only when an
 * object is created. The tests read the log next to the return value, because a failure shows up
 * as null plus a message. The last tests cover loading from disk, unloading, and replacing the
 * class built for a URL.
 */
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIComboBox.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"

namespace engine::ui::testing {
namespace {

// Nearly every kind of child appears once in "Window", each with fields peculiar to its kind. "ok"
// refers to another item by "src" instead of having a "kind", and "_comment" stands for keys the
// loader has to tolerate.
constexpr const char* kMain = R"({
  "name": "Main",
  "_comment": "ignored",
  "items": [
    { "name": "icon", "kind": "image", "width": 64, "height": 48, "extends": { "texture": "Icons/coin" } },
    { "name": "OkButton", "kind": "button", "width": 120, "height": 40,
      "extends": { "title": "OK" },
      "children": [ { "name": "title", "kind": "text", "width": 120, "height": 40, "fontSize": 20 },
                    { "name": "icon", "kind": "loader", "width": 40, "height": 40 } ] },
    { "name": "Window", "kind": "component", "width": 540, "height": 960,
      "children": [
        { "name": "bg", "kind": "graph", "width": 540, "height": 960, "fillColor": "#00000080", "touchable": false },
        { "name": "ok", "src": "ui://Main/OkButton", "x": 10, "y": 20, "title": "Go", "data": "0.6" },
        { "name": "label", "kind": "text", "x": 5, "y": 6, "text": "Hi", "color": "#ff0000", "align": "center",
          "pivotX": 0.5, "pivotY": 0.5, "scaleX": 2, "rotation": 30, "alpha": 0.5, "visible": false },
        { "name": "bar", "kind": "progress", "value": 30, "max": 60 },
        { "name": "heart", "kind": "image", "fillMethod": "radial360", "fillAmount": 0.25 },
        { "name": "combo", "kind": "combo", "items": ["a", "b"], "values": ["1", "2"], "selectedIndex": 1 },
        { "name": "coin", "kind": "loader", "url": "ui://Main/icon", "width": 32, "height": 32 },
        { "name": "list", "kind": "list", "layout": "row", "columnGap": 4 }
      ],
      "controllers": [ { "name": "page", "pages": ["a", "b"] } ],
      "transitions": [ { "name": "openAni", "tracks": [ { "target": "bg", "keys": [ { "time": 0, "alpha": 0 },
                                                                                    { "time": 0.2, "alpha": 1 } ] } ] } ] }
  ]
})";

// Builds one large item and compares it field by field with the JSON above.
TEST_F(UiTest, BuildsItemsWithChildrenNestedItemsAndKindFields) {
  Load(kMain);
  auto win = Create("Main", "Window");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->resourceURL(), "ui://Main/Window");
  EXPECT_EQ(win->size(), Vector2(540, 960));
  ASSERT_EQ(win->numChildren(), 8);
  EXPECT_EQ(win->GetChildAt(0)->name(), "bg");

  auto* bg = win->GetChildAs<UIGraph>("bg");
  ASSERT_TRUE(bg);
  EXPECT_TRUE(bg->hasShape());
  // The colour is written as red, green, blue, alpha: the final 80 is hexadecimal for 128, about
  // half opaque.
  EXPECT_EQ(bg->fillColor(), Color(0, 0, 0, 128 / 255.0f));
  EXPECT_FALSE(bg->touchable());

  // The child is named "ok" by its parent but keeps the URL of the item it was built from.
  auto* ok = win->GetChildAs<UIButton>("ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->resourceURL(), "ui://Main/OkButton");
  EXPECT_EQ(ok->position(), Vector2(10, 20));
  EXPECT_EQ(ok->size(), Vector2(120, 40));  // the nested item's size
  EXPECT_EQ(ok->title(), "Go");             // the child's value beats the item's extends
  EXPECT_EQ(ok->GetChild("title")->text(), "Go");
  EXPECT_EQ(ok->data(), "0.6");
  // The button passes its text on to its child named "title". A component without such a child,
  // like the window below, reports an empty text.
  ok->SetText("Start");  // code sets texts the same way on every kind
  EXPECT_EQ(ok->GetChild("title")->text(), "Start");
  EXPECT_EQ(win->text(), "");  // no "title" child: nothing to show

  auto* label = win->GetChildAs<UITextField>("label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Hi");
  EXPECT_EQ(label->color(), Color::red);
  EXPECT_EQ(label->align(), AlignType::Center);
  EXPECT_FLOAT_EQ(label->pivotX(), 0.5f);
  EXPECT_FLOAT_EQ(label->scaleX(), 2.0f);
  EXPECT_FLOAT_EQ(label->rotation(), 30.0f);
  EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
  EXPECT_FALSE(label->visible());

  auto* bar = win->GetChildAs<UIProgressBar>("bar");
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->value(), 30);
  EXPECT_FLOAT_EQ(bar->max(), 60);
  auto* heart = win->GetChildAs<UIImage>("heart");
  EXPECT_EQ(heart->fillMethod(), FillMethod::Radial360);
  EXPECT_FLOAT_EQ(heart->fillAmount(), 0.25f);
  auto* combo = win->GetChildAs<UIComboBox>("combo");
  EXPECT_EQ(combo->selectedIndex(), 1);
  // "items" and "values" run in parallel, so index 1 shows "b" and yields "2".
  EXPECT_EQ(combo->value(), "2");
  auto* coin = win->GetChildAs<UILoader>("coin");
  // The loader creates its content from the URL while the window is being built, so no further
  // call is needed.
  ASSERT_TRUE(coin->content());
  EXPECT_EQ(coin->content()->resourceURL(), "ui://Main/icon");
  EXPECT_EQ(dynamic_cast<UIImage*>(coin->content())->texture(), "Icons/coin");
  // The image item is 64 by 48 but takes the 32 by 32 of the loader.
  EXPECT_EQ(coin->content()->size(), Vector2(32, 32));  // images fill their loader
  EXPECT_EQ(win->GetChildAs<UIList>("list")->layout(), ListLayoutType::SingleRow);

  EXPECT_TRUE(win->GetController("page"));
  EXPECT_TRUE(win->GetTransition("openAni"));
  EXPECT_EQ(win->GetTransition("closeAni"), nullptr);
}

TEST_F(UiTest, ItemUrls) {
  Load(kMain);
  EXPECT_EQ(UIPackage::GetItemURL("Main", "Window"), "ui://Main/Window");
  // An unknown item or package gives an empty string, not a URL that leads nowhere.
  EXPECT_EQ(UIPackage::GetItemURL("Main", "Nope"), "");
  EXPECT_EQ(UIPackage::GetItemURL("Nope", "Window"), "");
  std::string p, i;
  EXPECT_TRUE(UIPackage::ParseURL("ui://Main/Window", p, i));
  EXPECT_EQ(p, "Main");
  EXPECT_EQ(i, "Window");
  for (const char* bad : {"", "ui://", "ui://Main", "ui://Main/", "ui:///Item", "http://Main/Window"})
    EXPECT_FALSE(UIPackage::ParseURL(bad, p, i)) << bad;
  auto icon = UIPackage::CreateObjectFromURL("ui://Main/icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->kind(), ObjectKind::Image);
}

TEST_F(UiTest, UnknownPackageItemOrUrlLogsAndCreatesNothing) {
  Load(kMain);
  struct Case {
    const char* url;
    const char* log;
  };
  // Each stage of the lookup has its own message: the URL's form, then the package, then the item.
  for (const Case& c :
       {Case{"ui://Main/Nope", "no item \"Nope\""}, Case{"ui://Other/Window", "\"Other\" is not loaded"},
        Case{"Main/Window", "not a ui://Package/Item URL"}}) {
    LogCapture cap;
    EXPECT_EQ(UIPackage::CreateObjectFromURL(c.url), nullptr) << c.url;
    EXPECT_TRUE(cap.Contains(c.log)) << c.url;
  }
}

TEST_F(UiTest, BadPackagesAreReportedAndSkipped) {
  struct Case {
    const char* name;
    const char* json;
    const char* log;
  };
  // The first two rows fail in the parser, through a bracket that closes too early and through
  // text that stops inside a string. The others are valid JSON that breaks a rule about the
  // package's shape.
  const Case cases[] = {
      {"malformed", R"({"name": "P", "items": [ {"name": "A", "kind": "component" ] })", "not valid JSON"},
      {"truncated", R"({"name": "P", "items": [ {"name": "A", "kind": "comp)", "not valid JSON"},
      {"not an object", R"([1, 2])", "must hold one object"},
      {"no name", R"({"items": []})", "\"name\" is missing"},
      {"no items", R"({"name": "P"})", "\"items\" is missing"},
  };
  for (const Case& c : cases) {
    LogCapture cap;
    EXPECT_EQ(UIPackage::AddPackageFromText(c.json, c.name), nullptr) << c.name;
    // On failure the first captured line is printed, to show what was logged instead.
    EXPECT_TRUE(cap.Contains(c.log)) << c.name << ": " << (cap.Lines().empty() ? "" : cap.Lines()[0]);
  }
  // None of the refused texts may stay registered, not even the last one, whose name "P" could be
  // read.
  EXPECT_TRUE(UIPackage::LoadedPackageNames().empty());
}

TEST_F(UiTest, BadItemsAreLeftOutWithPackageItemAndField) {
  struct Case {
    const char* name;
    const char* item;
    const char* log;
  };
  // Each row holds one broken item and part of the message it must cause. The messages give a path
  // to the field, such as "children[0].x", and most rows check that path as well as the reason.
  const Case cases[] = {
      {"unknown kind", R"({"name": "Bad", "kind": "slider"})", "item \"Bad\": kind: unknown kind \"slider\""},
      {"unknown child kind",
       R"({"name": "Bad", "kind": "component", "children": [{"name": "x", "kind": "knob"}]})",
       "children[0].kind: unknown kind"},
      {"child without kind or src", R"({"name": "Bad", "kind": "component", "children": [{"name": "x"}]})",
       "children[0]: needs exactly one of"},
      {"wrong type",
       R"({"name": "Bad", "kind": "component", "children": [{"name": "x", "kind": "text", "x": "1"}]})",
       "children[0].x: must be a number"},
      {"controller names a missing child",
       R"({"name": "Bad", "kind": "component", "children": [{"name": "a", "kind": "image"}],
           "controllers": [{"name": "c", "pages": [{"name": "p", "states": {"ghost": {"visible": false}}}]}]})",
       "controllers[0] \"c\".pages[0].states.ghost: no child named \"ghost\""},
      {"relation names a missing child",
       R"({"name": "Bad", "kind": "component", "children": [{"name": "a", "kind": "image"}],
           "relations": [{"owner": "a", "target": "ghost", "types": ["width"]}]})",
       "relations[0].target: no child named \"ghost\""},
      {"transition names a missing child",
       R"({"name": "Bad", "kind": "component",
           "transitions": [{"name": "t", "tracks": [{"target": "ghost", "keys": []}]}]})",
       "transitions[0] \"t\".tracks[0].target: no child named \"ghost\""},
      {"button names a missing controller",
       R"({"name": "Bad", "kind": "component",
           "children": [{"name": "b", "kind": "button", "controller": "page", "page": "x"}]})",
       "children[0].controller: no controller named \"page\""},
      {"children on a text", R"({"name": "Bad", "kind": "text", "children": []})",
       "a text item has no children"},
      {"unknown ease",
       R"({"name": "Bad", "kind": "component", "transitions": [{"name": "t", "tracks": [{"keys": [{"time": 1, "ease": "Wobble"}]}]}]})",
       "unknown ease \"Wobble\""},
  };
  for (const Case& c : cases) {
    // Puts a sound item in front of the broken one in the same package, so the checks below can
    // show that the fault of "Bad" does not spread to "Good".
    std::string json =
        std::string(R"({"name": "P", "items": [ {"name": "Good", "kind": "image"}, )") + c.item + "]}";
    LogCapture cap;
    UIPackage* p = UIPackage::AddPackageFromText(json, c.name);
    // Unlike a broken package, a broken item still yields a package. The assertion stops the test
    // here because the pointer is used below.
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_TRUE(cap.Contains("UIPackage \"P\"")) << c.name;
    EXPECT_TRUE(cap.Contains(c.log)) << c.name << ": " << (cap.Lines().empty() ? "" : cap.Lines()[0]);
    // The item is missing from the package itself, so creating it later fails as an ordinary
    // unknown item.
    EXPECT_EQ(p->GetItem("Bad"), nullptr) << c.name;
    EXPECT_TRUE(UIPackage::CreateObject("P", "Good")) << c.name;
    EXPECT_EQ(UIPackage::CreateObject("P", "Bad"), nullptr) << c.name;
  }
}

TEST_F(UiTest, MissingNestedItemOrSelfNestingCreatesNothing) {
  // Loading accepts both items, since a "src" is not followed until something is created from it.
  Load(R"({"name": "P", "items": [
    {"name": "Holder", "kind": "component", "children": [{"name": "x", "src": "ui://Other/Thing"}]},
    {"name": "Loop", "kind": "component", "children": [{"name": "me", "src": "ui://P/Loop"}]}
  ]})");
  {
    LogCapture cap;
    // One child that cannot be built makes the whole creation return null; no half-filled
    // component comes back.
    EXPECT_EQ(UIPackage::CreateObject("P", "Holder"), nullptr);
    EXPECT_TRUE(
        cap.Contains("item \"Holder\": children[0] \"x\": src \"ui://Other/Thing\" names no loaded item"));
  }
  {
    LogCapture cap;
    // "Loop" contains itself, so building it would never end. The depth limit turns that into a
    // logged failure.
    EXPECT_EQ(UIPackage::CreateObject("P", "Loop"), nullptr);
    EXPECT_TRUE(cap.Contains("nested more than 32 levels"));
  }
  // Once the other package is there, the same item builds.
  Load(R"({"name": "Other", "items": [{"name": "Thing", "kind": "graph"}]})");
  EXPECT_TRUE(UIPackage::CreateObject("P", "Holder"));
}

// Writes packages into a temporary folder and makes it the content root, because resource paths
// such as "UI/Main" are resolved against that root and get ".json" added.
TEST_F(UiTest, LoadsByResourcePathOnceAndUnloads) {
  auto dir = std::filesystem::temp_directory_path() / "uikit_pkg_test";
  std::filesystem::create_directories(dir / "UI");
  std::ofstream(dir / "UI" / "Main.json") << kMain;
  // Declares the name "Main" inside a file called "Wrong", which is the mismatch the loader must
  // refuse.
  std::ofstream(dir / "UI" / "Wrong.json") << R"({"name": "Main", "items": []})";
  // The content root is shared state, so the old value is kept and put back at the end for
  // whatever runs next.
  auto oldRoot = Resources::ContentRoot();
  Resources::SetContentRoot(dir);

  UIPackage* p = UIPackage::AddPackage("UI/Main");
  ASSERT_TRUE(p);
  // Asking for a loaded path again returns the same package object instead of a second copy.
  EXPECT_EQ(UIPackage::AddPackage("UI/Main"), p);
  EXPECT_TRUE(UIPackage::CreateObject("Main", "Window"));
  {
    LogCapture cap;
    EXPECT_EQ(UIPackage::AddPackage("UI/Missing"), nullptr);
    EXPECT_TRUE(cap.Contains("cannot read \"UI/Missing.json\""));
    EXPECT_EQ(UIPackage::AddPackage("UI/Wrong"), nullptr);
    EXPECT_TRUE(cap.Contains("does not match the file name"));
  }
  // Objects built before the unload keep working.
  auto win = Create("Main", "Window");
  // The first call unloads the package; the second finds nothing and returns false.
  EXPECT_TRUE(UIPackage::RemovePackage("Main"));
  EXPECT_FALSE(UIPackage::RemovePackage("Main"));
  EXPECT_EQ(UIPackage::GetByName("Main"), nullptr);
  // The window can still read its item description after the package has gone from the registry.
  EXPECT_EQ(win->packageItem()->name, "Window");

  Resources::SetContentRoot(oldRoot);
  std::filesystem::remove_all(dir);
}

// Registers a class for one item URL, watches it being built through a callback, then swaps in a
// class that does not fit the item's kind.
TEST_F(UiTest, ExtensionClassAndCreationCallbackPerUrl) {
  Load(kMain);
  struct MyButton : UIButton {};
  struct NotAButton : UIComponent {};
  UIObjectFactory::SetPackageItemExtension("ui://Main/OkButton", [] { return std::make_shared<MyButton>(); });
  std::vector<std::string> created;
  int id =
      UIObjectFactory::AddCreationCallback("ui://Main/OkButton", [&](const std::shared_ptr<UIObject>& o) {
        // The cast tells whether the registered class was used. The name is logged because it
        // shows the moment of the call: "OkButton" is still the item's name, not the "ok" given by
        // the parent.
        created.push_back(o->name() + ":" + (dynamic_cast<MyButton*>(o.get()) ? "mine" : "plain"));
        EXPECT_TRUE(dynamic_cast<UIButton*>(o.get())->GetChild("title"));  // already built
      });

  auto win = Create("Main", "Window");
  EXPECT_TRUE(dynamic_cast<MyButton*>(win->GetChild("ok")));
  // The window holds one such button, so there is exactly one entry.
  EXPECT_EQ(created, std::vector<std::string>{"OkButton:mine"});  // before the parent names it

  // A class of the wrong kind is refused (logged) and the item still builds.
  UIObjectFactory::SetPackageItemExtension("ui://Main/OkButton",
                                           [] { return std::make_shared<NotAButton>(); });
  // Once the callback is removed, the button built below adds no entry, which the size check at
  // the end confirms.
  UIObjectFactory::RemoveCreationCallback(id);
  LogCapture cap;
  auto button = Create<UIButton>("Main", "OkButton");
  ASSERT_TRUE(button);
  EXPECT_TRUE(cap.Contains("is not a button"));
  EXPECT_EQ(created.size(), 1u);
}

}  // namespace
}  // namespace engine::ui::testing
