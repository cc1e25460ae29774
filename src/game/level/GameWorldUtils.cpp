#include "game/level/GameWorldUtils.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Shader.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/PrimitiveMesh.h"

namespace game {

engine::Vector3 GameWorldUtils::CalcMapBlockSize(const engine::GameObject* block) {
  if (!block) return {};
  constexpr float big = std::numeric_limits<float>::max();
  engine::Vector3 lo(big, big, big);
  engine::Vector3 hi(-big, -big, -big);
  bool any = false;
  for (engine::MeshRenderer* renderer : block->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (renderer->name().find("dixing_") == std::string::npos) continue;
    const auto* mesh = renderer->GetComponent<engine::PrimitiveMesh>();
    if (!mesh) continue;
    const engine::Transform* node = renderer->transform();
    for (const engine::Vector3& v : mesh->vertices) {
      const engine::Vector3 w = node->TransformPoint(v);
      lo = engine::Vector3::Min(lo, w);
      hi = engine::Vector3::Max(hi, w);
      any = true;
    }
  }
  if (!any) {
    // The empty union would measure as minus infinity; a block without ground measures nothing.
    engine::Log::Errorf("block \"{}\" has no ground mesh (\"dixing_\")", block->name());
    return {};
  }
  return hi - lo;
}

float GameWorldUtils::CalcMapBlockLength(const engine::GameObject* block) {
  return CalcMapBlockSize(block).z;
}

void GameWorldUtils::SetShadowMap(const engine::Texture2DRef& tex, float width, float height, float offset) {
  // The global holds a shared reference, which keeps the given texture loaded and lets the one it
  // replaces go once nothing else uses it.
  engine::Shader::SetGlobalTexture("_Global_ShadowMap", tex);
  engine::Shader::SetGlobalFloat("_Global_ShadowMap_Width", width);
  engine::Shader::SetGlobalFloat("_Global_ShadowMap_Height", height);
  engine::Shader::SetGlobalFloat("_Global_ShadowMap_Offset", offset);
}

}  // namespace game
