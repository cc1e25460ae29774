/*
 * Ties cameras into the frame loop and exposes their public members to content by name, with range
 * checks on the numeric ones that feed the view.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/res/ComponentFields.h"

namespace engine {

void RegisterRenderComponents() {
  Camera::InstallRenderPass();
  // Guarded separately from the fields below, so either step still runs if the other was already
  // done.
  if (!ComponentRegistry::IsRegistered("Camera")) ComponentRegistry::Register<Camera>("Camera");
  // Declared once: prefab copies keep pointers into the field table.
  if (ComponentFields::Find("Camera", "fieldOfView")) return;
  // A zero orthographicSize would make WorldToViewportPoint divide by zero.
  ComponentFields::Declare(
      "Camera",
      {Field("fieldOfView", &Camera::fieldOfView, FloatIn(1, 179)),
       Field("nearClipPlane", &Camera::nearClipPlane, Above(0)),
       Field("farClipPlane", &Camera::farClipPlane, Above(0)), Field("orthographic", &Camera::orthographic),
       Field("orthographicSize", &Camera::orthographicSize, Above(0)), Field("depth", &Camera::depth)});
}

}  // namespace engine
