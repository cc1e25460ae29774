/*
 * Looks up components by type name, lists children, and changes colour or layer on scene objects.
 * The lookups reach no deeper than direct children, while SetChildColor and SetLayer with isCycle
 * share one recursive walk, ForSubtree. Colouring goes through a hook held in a file-level
 * variable, so SetChildColor has no effect until SetRendererColorHook has installed one.
 */
#include "game/core/GameObjectExtension.h"

#include "game/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

GameObjectExtension::RendererColorHook g_rendererColorHook = nullptr;

// Visits the object before its descendants. fn is passed on as an lvalue, not forwarded, so one
// callable serves the whole subtree and is never moved from midway.
template <class Fn>
void ForSubtree(engine::GameObject& obj, Fn&& fn) {
  fn(obj);
  for (engine::Transform* child : obj.transform()->children()) ForSubtree(*child->gameObject(), fn);
}

}  // namespace

engine::GameObject* GameObjectExtension::BodyObjectOf(const engine::Collision& collision) {
  return collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
}

engine::Component* GameObjectExtension::GetOrAddComponent(GameObject* go, std::string_view type) {
  if (go == nullptr) return nullptr;
  // Looking first keeps repeated calls from adding a second component.
  if (Component* c = go->GetComponent(type)) return c;
  return go->AddComponent(type);
}

engine::Component* GameObjectExtension::GetComponentByName(GameObject* go, std::string_view type) {
  return go != nullptr ? go->GetComponent(type) : nullptr;
}

engine::Component* GameObjectExtension::GetComponentInChildByName(GameObject* go, std::string_view type) {
  if (go == nullptr) return nullptr;
  // Neither go itself nor its grandchildren are searched.
  for (engine::Transform* child : go->transform()->children())
    if (Component* c = child->gameObject()->GetComponent(type)) return c;
  return nullptr;
}

std::vector<engine::GameObject*> GameObjectExtension::GetChilds(GameObject* obj) {
  std::vector<GameObject*> out;
  if (obj == nullptr) return out;
  for (engine::Transform* child : obj->transform()->children()) out.push_back(child->gameObject());
  return out;
}

void GameObjectExtension::SetChildColor(GameObject* obj, const engine::Color& color) {
  if (obj == nullptr || g_rendererColorHook == nullptr) return;
  ForSubtree(*obj, [&](GameObject& g) { g_rendererColorHook(g, color); });
}

void GameObjectExtension::SetRendererColorHook(RendererColorHook hook) { g_rendererColorHook = hook; }

void GameObjectExtension::SetLayer(GameObject* obj, std::string_view layerName, bool isCycle) {
  if (obj == nullptr) return;
  const int layer = Layers::NameToLayer(layerName);
  // Layer 0 is valid (Default), so only a negative index, such as the -1 for an unknown name, is
  // rejected.
  if (layer < 0) {
    engine::Log::Error(fmt::format("SetLayer: \"{}\" is not a layer; \"{}\" keeps layer {}", layerName,
                                   obj->name(), obj->layer()));
    return;
  }
  if (!isCycle) {
    obj->SetLayer(layer);
    return;
  }
  ForSubtree(*obj, [layer](GameObject& g) { g.SetLayer(layer); });
}

void GameObjectExtension::LogNotInterface(const std::string& typeName) {
  engine::Log::Error(typeName + ": is not an actual interface!");
}

}  // namespace game
