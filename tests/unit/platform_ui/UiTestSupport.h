/*
 * Gives toolkit tests a fixture that puts global state (packages, factory extensions, button click
 * sound, text metrics, stage) back to its defaults both before and after a test.
 */
#pragma once
// Shared set-up of the toolkit tests: a clean stage, no packages, no extensions, default metrics.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override {
    Clean();
    Engine::Reset();
  }
  static void Clean() {
    UIPackage::RemoveAllPackages();
    UIObjectFactory::ClearExtensions();
    UIButton::SetClickSoundHandler(nullptr);
    SetTextMetrics(nullptr);
    UIStage::ResetForTests();
  }
  static UIPackage* Load(std::string_view json) {
    UIPackage* p = UIPackage::AddPackageFromText(json, "test");
    // ASSERT_NE needs a void function, so a failed load is only recorded and null is returned.
    EXPECT_NE(p, nullptr);
    return p;
  }
  template <class T = UIComponent>
  static std::shared_ptr<T> Create(std::string_view package, std::string_view item) {
    // Null also when the item is of another type than T, so assert on the result first.
    return std::dynamic_pointer_cast<T>(UIPackage::CreateObject(package, item));
  }
};

}  // namespace engine::ui::testing
