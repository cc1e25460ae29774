#pragma once
// Tests on the built content: the scene of TestScene.h with the content directory of the build as
// resource root, its layer table, every component type registered and the design tables loaded.
//
//   class MyContentTest : public testcontent::ContentTest {};
//   TEST_F(MyContentTest, ...) { engine::Resources::Instantiate("Entities/Car/Hornet"); }
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "game/data/GameDataManager.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/res/Resources.h"
#include "support/TestScene.h"

namespace testcontent {

// The first error line of a capture, for a failure message.
inline std::string FirstError(const engine::LogCapture& cap) {
  auto errors = cap.Errors();
  return errors.empty() ? std::string() : errors.front();
}

inline int LayerOf(const char* name) { return engine::PhysicsLayers::Instance().NameToLayer(name); }

// The build's content directory as resource root, its layer table and every component type registered.
inline void UseBuiltContent() {
  engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
  ASSERT_TRUE(engine::PhysicsLayers::Instance().LoadFile(std::string(ROADBRAWL_CONTENT_DIR) +
                                                         "/project/layers.json"));
  game::RegisterAllComponents();
}

class ContentTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseBuiltContent());
    std::ifstream in(std::string(ROADBRAWL_CONTENT_DIR) + "/ResEx/data.bytes", std::ios::binary);
    ASSERT_TRUE(in) << "content not built";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    game::GameDataManager::Instance().Clear();
    game::GameDataManager::Instance().loadAll(bytes);
  }
  void TearDown() override {
    SceneTest::TearDown();
    game::GameDataManager::Instance().Clear();
  }
};

}  // namespace testcontent
