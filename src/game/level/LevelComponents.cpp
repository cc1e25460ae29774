/*
 * Makes the level components available to scene content. Each type is registered under a name,
 * then the fields that content may set are declared under the same name, so the strings in the two
 * halves have to match. Plain fields are written straight into the member, while the camera root
 * goes through a setter that turns an object reference into its transform.
 */
#include "game/level/LevelComponents.h"

#include "game/level/FogEnableForCamera.h"
#include "game/level/LevelEditor.h"
#include "game/level/LevelRuntime.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/res/ComponentFields.h"

namespace game {

namespace {

template <class T>
void RegisterOnce(const char* name) {
  // A second registration would replace the first with a log line; a repeated call stays quiet.
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

// Content names scene objects; the runtime keeps the node of the named object.
engine::FieldInfo CameraRootField() {
  return engine::Property<LevelRuntime, engine::Handle<engine::GameObject>>(
      "cameraRoot", [](LevelRuntime& self, engine::Handle<engine::GameObject> ref) {
        // An empty reference gives a null camera root, so content may leave this field unset.
        engine::GameObject* go = ref.Get();
        self.cameraRoot = go ? go->transform() : nullptr;
      });
}

}  // namespace

void RegisterLevelComponents() {
  // Registration is guarded by name, so renaming a type here means renaming it in its Declare call
  // as well.
  RegisterOnce<LevelRuntime>("LevelRuntime");
  RegisterOnce<FogEnableForCamera>("FogEnableForCamera");
  RegisterOnce<LevelEditor>("LevelEditor");

  using engine::Field;
  engine::ComponentFields::Declare(
      "LevelRuntime",
      {Field("ActivateRange", &LevelRuntime::ActivateRange),
       Field("DestroyRange", &LevelRuntime::DestroyRange),
       Field("aiGenerateWidthBlock", &LevelRuntime::aiGenerateWidthBlock),
       Field("aiGenerateWidth", &LevelRuntime::aiGenerateWidth),
       Field("aiGenerateGridHeight", &LevelRuntime::aiGenerateGridHeight),
       Field("aiGenerateOffsetZ", &LevelRuntime::aiGenerateOffsetZ),
       Field("cycleMapViewDistance", &LevelRuntime::cycleMapViewDistance), CameraRootField()});
  engine::ComponentFields::Declare("FogEnableForCamera", {Field("skybox", &FogEnableForCamera::skybox),
                                                          Field("fog", &FogEnableForCamera::fog)});
  engine::ComponentFields::Declare("LevelEditor", {});
}

}  // namespace game
