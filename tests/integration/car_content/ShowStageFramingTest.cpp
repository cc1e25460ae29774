// The turntable stages' cameras frame the display car in both its forms: on the try-out offer's
// stage every part of every car's body, and of its robot's with the arms raised, is inside the picture.
#include <gtest/gtest.h>

#include <memory>

#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/ShowCarStage.h"
#include "game/vehicles/CarShow.h"
#include "game/weapons/Bullet.h"
#include "integration/car_content/ContentCars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/res/MeshRenderer.h"

namespace {

class ShowStageFramingTest : public contentcars::ContentCarsTest {};

// Parts of the shown form's body outside the camera's view (by their pivots), named for the message.
// Its shots are left out: a beam or a tracer may well leave the picture.
std::string OutOfView(const engine::Camera& camera, const game::CarShow& car) {
  std::string out;
  engine::Transform* body = car.isRobot() ? car.robotTruck() : car.carTruck();
  if (!body) return "(no body)";
  for (engine::MeshRenderer* mesh :
       body->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false)) {
    if (mesh->GetComponentInParent<game::Bullet>()) continue;
    const engine::Vector3 p = camera.WorldToViewportPoint(mesh->transform()->position());
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1 || p.z <= 0) out += " " + mesh->gameObject()->name();
  }
  return out;
}

TEST_F(ShowStageFramingTest, TheTryOutPictureHoldsTheCarAndItsRobot) {
  engine::GameObject* stage = game::ResHelper::Instantiate("TryOutSceneRoot");
  ASSERT_NE(stage, nullptr);
  stage->transform()->SetPosition({1000, -500, -500});
  engine::Transform* cameraNode = stage->transform()->Find("MainCamera");
  ASSERT_NE(cameraNode, nullptr);
  auto* camera = cameraNode->gameObject()->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  camera->targetTexture = std::make_shared<engine::RenderTexture>(288, 200);  // the window's picture
  cameraNode->gameObject()->SetActive(true);
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    game::CarShow* car =
        game::ShowCarStage::Place(cfg, stage->transform(), stage->transform()->Find("CarRoot"));
    ASSERT_NE(car, nullptr);
    Seconds(2);
    EXPECT_EQ(OutOfView(*camera, *car), "") << "the car";
    Seconds(game::CarShow::kFirstChangeDelay + 1);
    ASSERT_TRUE(car->isRobot());
    EXPECT_EQ(OutOfView(*camera, *car), "") << "the robot";
    engine::DestroyImmediate(car->gameObject());
  }
}

}  // namespace
