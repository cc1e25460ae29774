#pragma once
// The start scene as the game ships it: the root object with the start-up component, and the scene
// objects of the services that must exist before start-up runs (analytics, the deep-link session).

namespace game {

class StartScene {
 public:
  // Builds the objects in the active scene. Start-up runs on the next frame.
  static void Build();
};

}  // namespace game
