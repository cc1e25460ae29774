// The packages the window manager relies on by name: "Base" with its layers and safe-area bars, and
// "Editor" with the scene editor window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIPackage.h"

namespace {

using engine::ui::UIComponent;
using engine::ui::UIPackage;

// Registers a shipped package and creates one of its items. The result is null if the package does
// not load or the object is not a component. The package stays registered for the whole process,
// so the caller removes it when done.
std::shared_ptr<UIComponent> Build(const std::string& package, const std::string& item) {
  std::ifstream in(std::string(ROADBRAWL_CONTENT_DIR) + "/UI/" + package + ".json", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!UIPackage::AddPackageFromText(text, package + ".json")) return nullptr;
  return std::dynamic_pointer_cast<UIComponent>(UIPackage::CreateObject(package, item));
}

TEST(UiPackages, BaseHasTheNineLayersInOrderAndTheSafeAreaBars) {
  // Starts before Build, so errors from loading the package are caught as well.
  engine::LogCapture cap;
  std::shared_ptr<UIComponent> root = Build("Base", "UILayer");
  ASSERT_NE(root, nullptr);
  const char* layers[] = {"Bottom", "MainUI", "HUD1", "HUD3", "Popup", "Notice", "Guide", "Loading", "God"};
  // Starting at -1 lets the first layer sit at child index 0.
  int previous = -1;
  for (const char* name : layers) {
    auto* layer = root->GetChildAs<UIComponent>(name);
    ASSERT_NE(layer, nullptr) << name;
    // Indices only have to rise, not follow each other directly, so other children may lie between
    // the layers.
    EXPECT_GT(root->GetChildIndex(layer), previous) << name << " is drawn above the layer before it";
    previous = root->GetChildIndex(layer);
    // Each layer covers the whole root from the start; the resize below checks that this also
    // holds afterwards.
    EXPECT_EQ(layer->size(), root->size()) << name;
  }
  auto* top = root->GetChildAs<engine::ui::UIGraph>("topNotSafeAreaGraph");
  auto* bottom = root->GetChildAs<engine::ui::UIGraph>("bottomNotSafeAreaGraph");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top->height(), 0.0f) << "no inset until the manager sets the safe area";
  EXPECT_EQ(bottom->height(), 0.0f);

  // Layers follow the screen.
  root->SetSize(600, 1300);
  // The last layer of the list stands in for the others here. The top bar is checked for its width
  // only, as its height depends on the safe area.
  EXPECT_EQ(root->GetChild("God")->size(), root->size());
  EXPECT_EQ(top->width(), 600.0f);
  EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
  UIPackage::RemovePackage("Base");
}

TEST(UiPackages, EditorWindowHasItsTitleListAndCloseButton) {
  engine::LogCapture cap;
  std::shared_ptr<UIComponent> window = Build("Editor", "SceneEditorWindow");
  ASSERT_NE(window, nullptr);
  // Only the presence of the three names is checked, not the types behind them.
  EXPECT_NE(window->GetChild("title"), nullptr);
  EXPECT_NE(window->GetChild("objectList"), nullptr);
  EXPECT_NE(window->GetChild("closeBtn"), nullptr);
  // The log is checked last, so it covers loading, creation and the lookups.
  EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
  UIPackage::RemovePackage("Editor");
}

}  // namespace
