// What the renderer puts on the screen, checked by structure (which colour is where), not by exact
// pixels: Mesa versions differ in the last bits.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/level/LevelRuntime.h"
#include "integration/render_gl/GlTestContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"
#include "support/TestDir.h"

using namespace engine;
using gltest::kHeight;
using gltest::kWidth;

namespace {

GameObject* Mesh(const char* name, PrimitiveShape shape, Vector3 position, Vector3 size, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  PrimitiveParams params;
  params.size = size;
  go->AddComponent<PrimitiveMesh>()->Build(shape, params);
  go->AddComponent<MeshRenderer>()->material.color = color;
  return go;
}

Camera* MakeCamera(Vector3 position, Vector3 euler = {}) {
  GameObject* go = GameObject::Create("Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(euler);
  auto* cam = go->AddComponent<Camera>();
  cam->farClipPlane = 300;
  return cam;
}

std::shared_ptr<Material> SkyMaterial(Color color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->lit = false;
  return m;
}

class SceneRenderTest : public gltest::GlTest {};

// A red box before a grey floor under a blue sky, in fog.
TEST_F(SceneRenderTest, BoxFloorSkyAndFogLandWhereTheyShould) {
  const Color red(0.9f, 0.1f, 0.1f), grey(0.5f, 0.5f, 0.5f), sky(0.2f, 0.4f, 0.9f), fog(0.85f, 0.75f, 0.6f);
  Mesh("Floor", PrimitiveShape::Plane, {0, 0, 150}, {400, 0, 400}, grey);
  Mesh("Box", PrimitiveShape::Box, {0, 1, 0}, {2, 2, 2}, red);
  MakeCamera({0, 1, -8});
  RenderSettings::SetSkybox(SkyMaterial(sky));
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor(fog);
  RenderSettings::SetFogDistances(20, 120);
  Frame();

  const Color center = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(center.r, 0.3f);
  EXPECT_LT(center.g, center.r * 0.5f) << "the box's red, lit";
  EXPECT_LT(center.b, center.r * 0.5f);
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), sky)) << "the sky overhead";
  // The floor far away, just below the horizon at the side of the box: all fog.
  EXPECT_TRUE(Near(Pixel(20, kHeight / 2 - 2), fog, 0.08f));
  // The floor near the camera is the floor's own grey, lit (not fog, not sky).
  const Color nearFloor = Pixel(kWidth / 2, 3);
  EXPECT_FALSE(Near(nearFloor, fog, 0.08f));
  EXPECT_NEAR(nearFloor.r, nearFloor.b, 0.12f);

  // Without fog the far floor is grey again.
  RenderSettings::SetFog(false);
  Frame();
  EXPECT_FALSE(Near(Pixel(20, kHeight / 2 - 2), fog, 0.08f));
}

TEST_F(SceneRenderTest, HiddenAndDisabledRenderersAreNotDrawnAndColourChangesShow) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* box = Mesh("Box", PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
  box->transform()->SetParent(parent->transform());
  Camera* cam = MakeCamera({0, 0, -6});
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black;
  const int cx = kWidth / 2, cy = kHeight / 2;

  Frame();
  EXPECT_GT(Pixel(cx, cy).r, 0.3f);
  parent->SetActive(false);
  Frame();
  EXPECT_TRUE(Near(Pixel(cx, cy), Color::black)) << "under an inactive parent";
  parent->SetActive(true);
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Pixel(cx, cy), Color::black)) << "renderer disabled";
  box->GetComponent<MeshRenderer>()->SetEnabled(true);
  box->GetComponent<MeshRenderer>()->material.color = Color(0.1f, 0.9f, 0.1f);
  Frame();
  const Color c = Pixel(cx, cy);
  EXPECT_GT(c.g, c.r * 2) << "a colour set at run time shows in the next frame";
}

// The vertex shader bends the world as the level runtime does on the CPU: a label placed with
// ConvertToCurvePos sits on its object.
TEST_F(SceneRenderTest, BentMarkerAppearsWhereConvertToCurvePosProjects) {
  Camera* cam = MakeCamera({0, 3, -5}, {10, 0, 0});
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black;
  const Vector3 p(3, 0.5f, 45);
  Mesh("Marker", PrimitiveShape::Box, p, {1.5f, 1.5f, 1.5f}, Color(0.9f, 0.1f, 0.1f));
  Shader::SetGlobalFloat("_Global_WorldCurved_X", 0.8f);
  Shader::SetGlobalFloat("_Global_WorldCurved_Y", -3.0f);
  Shader::SetGlobalFloat("_Global_WorldCurved_Z", 0.15f);

  GameObject* level = GameObject::Create("Level");
  auto* runtime = level->AddComponent<game::LevelRuntime>();
  runtime->mainCameraTransform = cam->transform();
  runtime->curCurveValue = {0.8f, -3.0f, 0.15f};
  const Vector3 bent = runtime->ConvertToCurvePos(p);
  ASSERT_GT((bent - p).magnitude(), 1.0f)
      << "the bend must move the marker visibly for the test to mean anything";
  const Vector3 screen = cam->WorldToScreenPoint(bent);
  const Vector3 unbent = cam->WorldToScreenPoint(p);
  ASSERT_GT((Vector2(screen.x, screen.y) - Vector2(unbent.x, unbent.y)).magnitude(), 10.0f);

  Frame();
  const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
  ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight);
  EXPECT_GT(Pixel(x, y).r, 0.3f) << "marker at the bent position";
  EXPECT_TRUE(Near(Pixel(static_cast<int>(unbent.x), static_cast<int>(unbent.y)), Color::black))
      << "nothing where the unbent position projects";
  // The CPU copy of the shader formula agrees with the game's.
  EXPECT_LT((BendWorldPoint(p, runtime->curCurveValue, cam->transform()->position().z) - bent).magnitude(),
            1e-4f);
}

TEST_F(SceneRenderTest, CamerasDrawByDepthIntoTheirViewportsAndTextures) {
  Mesh("Box", PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
  Camera* left = MakeCamera({0, 0, -6});
  left->clearFlags = CameraClearFlags::SolidColor;
  left->backgroundColor = Color(0, 0, 1);
  left->rect = {0, 0, 0.5f, 1};
  Camera* right = MakeCamera({0, 0, -6});
  right->clearFlags = CameraClearFlags::SolidColor;
  right->backgroundColor = Color(0, 1, 0);
  right->rect = {0.5f, 0, 0.5f, 1};
  right->depth = 1;
  auto picture = std::make_shared<RenderTexture>(64, 64);
  Camera* offscreen = MakeCamera({0, 0, -6});
  offscreen->targetTexture = picture;
  offscreen->clearFlags = CameraClearFlags::SolidColor;
  offscreen->backgroundColor = Color(1, 1, 0);
  Frame();
  EXPECT_TRUE(Near(Pixel(5, 5), Color(0, 0, 1)));
  EXPECT_TRUE(Near(Pixel(kWidth - 5, 5), Color(0, 1, 0)));
  EXPECT_GT(Pixel(kWidth / 4, kHeight / 2).r, 0.3f) << "the box in the centre of the left viewport";
  EXPECT_GT(Pixel(3 * kWidth / 4, kHeight / 2).r, 0.3f);
  EXPECT_NE(picture->nativeTexture(), 0u) << "the texture camera drew into GPU storage";
  EXPECT_EQ(renderer->frameStats().cameras, 3);
}

TEST_F(SceneRenderTest, RepeatedMeshesAreDrawnInstanced) {
  for (int i = 0; i < 50; ++i)
    Mesh("Crate", PrimitiveShape::Box, {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 10},
         {0.5f, 0.5f, 0.5f}, Color(0.2f + 0.01f * i, 0.5f, 0.5f));
  MakeCamera({0, 0, -6})->clearFlags = CameraClearFlags::SolidColor;
  Frame();
  EXPECT_EQ(renderer->frameStats().meshesDrawn, 50);
  // One instanced call for the crates, whatever their colours; the UI pass may add its own.
  EXPECT_LE(renderer->frameStats().drawCalls, 2);
}

TEST_F(SceneRenderTest, ShaderThatFailsGivesTheMagentaFallbackAndALogLine) {
  const auto dir = testsupport::FreshTestDir("roadbrawl-broken-shaders");
  std::filesystem::create_directories(dir / "shaders");
  for (const auto& f :
       std::filesystem::directory_iterator(std::filesystem::path(ROADBRAWL_CONTENT_DIR) / "shaders"))
    std::filesystem::copy_file(f.path(), dir / "shaders" / f.path().filename());
  std::ofstream(dir / "shaders" / "mesh.frag", std::ios::app) << "\nthis is not GLSL;\n";
  std::vector<std::string> errors;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Resources::SetContentRoot(dir);
  RenderBackend::SetActive(nullptr);
  renderer = std::make_unique<GlRenderer>();
  RenderBackend::SetActive(renderer.get());
  Log::RemoveListener(listener);

  bool named = false;
  for (const auto& e : errors)
    named = named ||
            (e.find("mesh.frag") != std::string::npos && e.find("does not compile") != std::string::npos);
  EXPECT_TRUE(named) << "a log line names the file and carries the compiler's message";

  Mesh("Box", PrimitiveShape::Box, {0, 0, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
  MakeCamera({0, 0, -6})->clearFlags = CameraClearFlags::SolidColor;
  Frame();
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::magenta));
  std::filesystem::remove_all(dir);
}

// The low setting draws a large window's scene at a whole fraction of its size and stretches it
// back: every scene pixel becomes a block of equal window pixels. The window is smaller than the
// drawable the frame is given, so only its lower left part is read.
TEST_F(SceneRenderTest, LowSettingStretchesAHalfSizeSceneOverALargeWindow) {
  constexpr int kDrawableWidth = 1280, kDrawableHeight = 720;
  ASSERT_EQ(GraphicsQuality::sceneDivisor(kDrawableWidth, kDrawableHeight), 2);
  ui::UIStage::Instance().SetScreenSize(kDrawableWidth, kDrawableHeight);
  // Boxes at odd angles and distances: edges everywhere in the picture.
  for (int i = 0; i < 120; ++i) {
    GameObject* box =
        Mesh("Box", PrimitiveShape::Box,
             {static_cast<float>(i % 12) * 1.7f - 10, static_cast<float>(i / 12) * 1.3f - 6, 12}, {1, 1, 1},
             Color(0.2f + 0.006f * i, 0.3f, 0.8f - 0.005f * i));
    box->transform()->SetEulerAngles({static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 90), 0});
  }
  Camera* cam = MakeCamera({0, 0, -4});
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black;

  // Pairs of window pixels that one scene pixel covers, and pairs that straddle two.
  const auto pairs = [&](bool sameBlock) {
    const std::vector<std::uint8_t> p = renderer->ReadPixels();
    int differing = 0;
    for (int y = 0; y < kHeight; y += 2)
      for (int x = sameBlock ? 0 : 1; x + 1 < kWidth; x += 2) {
        const size_t a = (static_cast<size_t>(y) * kDrawableWidth + x) * 4, b = a + 4;
        if (p[a] != p[b] || p[a + 1] != p[b + 1] || p[a + 2] != p[b + 2]) ++differing;
      }
    return differing;
  };
  const auto frame = [&] {
    renderer->BeginFrame(kDrawableWidth, kDrawableHeight);
    Engine::RunFrame(1.0f / 60.0f);
    renderer->EndFrame({});
  };
  frame();
  EXPECT_EQ(pairs(true), 0) << "each scene pixel covers two window pixels across";
  EXPECT_GT(pairs(false), 100) << "and the picture has edges between them";
  GraphicsQuality::Set(GraphicsQualityLevel::High);
  frame();
  EXPECT_GT(pairs(true), 100) << "the high setting draws every window pixel";
}

// The shadow tests: high setting, the sun travelling towards +x at 45 degrees, a grey road under a
// camera 12 m up looking straight down (about 5.8 m of road to each side of the picture's centre).
class ShadowRenderTest : public SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    GraphicsQuality::Set(GraphicsQualityLevel::High);
    RenderSettings::SetSunDirection(Vector3(1, -1, 0).normalized());
    Mesh("Road", PrimitiveShape::Plane, {0, 0, 20}, {200, 0, 200}, Color(0.6f, 0.6f, 0.6f));
    camera = MakeCamera({0, 12, 0}, {90, 0, 0});
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->fieldOfView = 40;
  }
  // The road's red at a point on it with the caster there, over the same without it.
  float ShadedOverLit(GameObject* caster, Vector3 onRoad) {
    const Vector3 p = camera->WorldToScreenPoint(onRoad);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    EXPECT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << "the point must lie in the picture";
    Frame();
    const float shaded = Pixel(x, y).r;
    caster->SetActive(false);
    Frame();
    return shaded / std::max(Pixel(x, y).r, 1e-3f);
  }
  Camera* camera = nullptr;
};

// A tower just outside the picture, towards the sun, still throws its shadow onto the road the
// camera sees.
TEST_F(ShadowRenderTest, ACasterJustOffThePictureStillShadowsTheRoad) {
  // The tower stands at x = -12, well outside even with its bounding sphere, and its shadow reaches
  // 10 m towards +x, into the left of the picture.
  GameObject* tower = Mesh("Tower", PrimitiveShape::Box, {-12, 5, 0}, {1, 10, 1}, Color(0.6f, 0.6f, 0.6f));
  ASSERT_LT(camera->WorldToScreenPoint({-11.5f, 10, 0}).x, 0.0f) << "the tower must lie outside the picture";
  EXPECT_LT(ShadedOverLit(tower, {-4, 0, 0}), 0.85f) << "the road under the tower's shadow is darker";
  EXPECT_EQ(renderer->frameStats().meshesDrawn, 1) << "only the road is in the picture";
}

// Solids cast with their sun-facing sides only, but a board is open: turned upside down, with its
// face away from the sun, it still throws its shadow.
TEST_F(ShadowRenderTest, ABoardFacingAwayFromTheSunStillCastsItsShadow) {
  // Three metres up, so its shadow falls three metres towards +x, beside the board.
  GameObject* board = Mesh("Board", PrimitiveShape::Plane, {-1, 3, 0}, {2, 0, 2}, Color(0.6f, 0.6f, 0.6f));
  board->transform()->SetEulerAngles({180, 0, 0});
  EXPECT_LT(ShadedOverLit(board, {2, 0, 0}), 0.85f) << "the road under the board's shadow is darker";
}

}  // namespace
