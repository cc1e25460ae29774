#pragma once
// Registers the render component types with the component registry and declares their content
// fields, and hooks the camera render pass into the frame loop. Safe to call more than once.
namespace engine {

void RegisterRenderComponents();

}  // namespace engine
