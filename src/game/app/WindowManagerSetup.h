#pragma once
// The window manager as the game runs it: initialised, every window class of the game registered,
// the keyboard's and the pad's back and confirm going to the top window, the input told whether a
// touch lands on the UI, and the sound switch reaching the button click. Start-up calls it; so do
// tests that open the game's own windows. Calling it again while the manager is up does nothing.
namespace game {

void InitWindowManager();

// The sound switch gives every button its click sound and takes it away (part of the above).
void ConnectButtonSound();

}  // namespace game
