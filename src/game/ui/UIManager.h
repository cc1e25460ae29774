#pragma once
// The window manager's start-up side: the UI packages the game has loaded, the creation hooks
// hooked onto package items, the buttons' global click sound, the current text language and the
// home screen's queue of self-opening windows. Packages are recorded here with their resource path
// ("UI/" + name); the UI toolkit builds objects from them and reports every object it creates from
// an item through NotifyCreated, so the hooks see each instance once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SingletonBase.h"
#include "game/ui/PopupQueue.h"
#include "game/ui/UIObjectRef.h"
#include "platform/audio/AudioClip.h"

namespace game {

class UIManager : public SingletonBase<UIManager> {
 public:
  using CreatedObject = UIObjectRef;
  using CreationHook = std::function<void(const CreatedObject& created)>;
  // One hook object may serve several items.
  using SharedCreationHook = std::shared_ptr<const CreationHook>;
  enum class ExtensionKind { Button, Component };
  struct Extension {
    ExtensionKind kind = ExtensionKind::Component;
    SharedCreationHook hook;
  };

  static constexpr const char* kLanguageKey = "curLanguage";

  // Once; later calls return at once. Reads the saved language, loads the package "Base" and
  // starts listening for the window events that lead to a top-window announcement.
  void Init();

  // "chinese" when the device speaks Chinese or Simplified Chinese, else "english".
  static std::string GetDefaultSysLanguage();
  // Makes `lang` current and saves it, so the next run starts in it.
  void SetLanguage(std::string lang);
  // Texts run right to left for languages whose name starts with "ar".
  bool IsRightToLeft() const { return rightToLeft_; }

  // Unless already loaded.
  void LoadPackage(std::string_view name);
  void UnloadPackage(std::string_view name);
  // Like UnloadPackage; an empty name is logged.
  void RemovePackage(std::string_view name);
  bool IsPackageLoaded(std::string_view name) const;
  // Resource path of a loaded package; empty when it is not loaded.
  std::string GetPackagePath(std::string_view name) const;
  // Loaded packages in load order.
  std::vector<std::string> LoadedPackages() const;

  // "ui://Package/Item", or empty when the package is not loaded (the item then has no URL).
  std::string GetItemUrl(std::string_view package, std::string_view item) const;

  // Items of that URL are built as the manager's extension button or component class, which hands
  // every new instance to `ext` right after it is built. Nothing happens when the item has no URL.
  // One hook may serve several items; a later call for the same item replaces its hook.
  void SetUIButtonExtension(std::string_view package, std::string_view item, SharedCreationHook ext);
  void SetUIComponentExtension(std::string_view package, std::string_view item, SharedCreationHook ext);
  void SetUIButtonExtension(std::string_view package, std::string_view item, CreationHook ext) {
    SetUIButtonExtension(package, item, std::make_shared<const CreationHook>(std::move(ext)));
  }
  void SetUIComponentExtension(std::string_view package, std::string_view item, CreationHook ext) {
    SetUIComponentExtension(package, item, std::make_shared<const CreationHook>(std::move(ext)));
  }
  const Extension* FindExtension(std::string_view itemUrl) const;
  // Called by the toolkit after it has built `object` from an item; runs the item's hook. Returns
  // whether there was one.
  bool NotifyCreated(std::string_view package, std::string_view item, const UIObjectRef& object) const;
  bool NotifyCreated(std::string_view itemUrl, const UIObjectRef& object) const;

  // A clip becomes every button's click sound and enables button sounds; null disables them. The
  // sound is the toolkit's, shared by every button of every package.
  static void SetGlobalButtonAudio(engine::AudioClipRef clip) { buttonAudio_ = std::move(clip); }
  static const engine::AudioClipRef& GetGlobalButtonAudio() { return buttonAudio_; }
  static bool IsButtonSoundEnabled() { return buttonAudio_ != nullptr; }
  static void SetGlobalButtonAudioVolume(float scale) { buttonAudioVolume_ = scale; }
  static float GetGlobalButtonAudioVolume() { return buttonAudioVolume_; }

  // Whether a window is shown. No window exists before the window registry is built, so false.
  bool IsWindowOpen(std::string_view name) const;
  // Name of the window on top; empty when no window qualifies.
  std::string GetTopWindow() const;

  // A top-window announcement (TopWindowUpdate) on the next Update.
  void ForceUpdateWinEvent() { haveNewWinEvent = ProcessNewWinEventDelayFrameCount; }
  // Once per frame, after the input manager: several window events of one frame give one
  // announcement.
  void Update();

  // Back to the state of a fresh process (tests run many sessions in one).
  void Reset();

  static constexpr int ProcessNewWinEventDelayFrameCount = 1;

  bool isInit = false;
  std::string curLanguage = "chinese";
  int haveNewWinEvent = 0;  // frames left before the top window is announced
  // Self-opening windows waiting for the home screen.
  PopupQueue homePopups;

 private:
  friend class SingletonBase<UIManager>;
  UIManager() = default;
  void SetExtension(std::string_view package, std::string_view item, ExtensionKind kind,
                    SharedCreationHook ext);
  void ApplyTextDirection();
  void OnNewWinEvent() { ForceUpdateWinEvent(); }

  std::vector<std::pair<std::string, std::string>> packages_;  // name, resource path
  std::map<std::string, Extension, std::less<>> extensions_;   // by item URL
  bool rightToLeft_ = false;
  static inline engine::AudioClipRef buttonAudio_;
  static inline float buttonAudioVolume_ = 1.0f;
};

}  // namespace game
