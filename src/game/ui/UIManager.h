#pragma once
// The game's window manager. Windows are BaseWindow classes known by their class name: the manager
// builds one when it is opened, parks it on one of nine stacked layers, hides, shows and closes it,
// routes messages to it and tells other code which window is on top (TopWindowUpdate, one
// announcement per frame however many windows changed). It also loads UI packages, keeps the
// current language, hooks creation callbacks onto package items and owns the buttons' click sound.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/EventListener.h"
#include "game/core/SingletonBase.h"
#include "game/core/TypeName.h"
#include "game/ui/PopupQueue.h"
#include "game/ui/UILayer.h"
#include "game/ui/UIObjectRef.h"
#include "game/ui/WindowInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIRef.h"
#include "platform/ui/UITypes.h"

namespace engine::ui {
class UIButton;
class UIController;
class UIObject;
}  // namespace engine::ui

namespace game {

class BaseWindow;
struct ExternalTexture;

class UIManager : public SingletonBase<UIManager>, public EventListener {
 public:
  // Objects handed to creation hooks are stored as engine::ui::UIObject:
  // `created.Lock<engine::ui::UIObject>()`.
  using CreatedObject = UIObjectRef;
  using CreationHook = std::function<void(const CreatedObject& created)>;
  // One hook object may serve several items.
  using SharedCreationHook = std::shared_ptr<const CreationHook>;
  enum class ExtensionKind { Button, Component };
  struct Extension {
    ExtensionKind kind = ExtensionKind::Component;
    SharedCreationHook hook;
    int callbackId = 0;  // the toolkit's registration
  };
  // Loads an external image for a loader: calls exactly one of the two callbacks, now or later.
  using LoaderLoadFunc = std::function<void(const std::string& url,
                                            std::function<void(std::shared_ptr<ExternalTexture>)> onSuccess,
                                            std::function<void(const std::string& error)> onFail)>;

  static constexpr const char* kLanguageKey = "curLanguage";
  static constexpr int ProcessNewWinEventDelayFrameCount = 1;
  static constexpr const char* kTopSafeAreaBar = "topNotSafeAreaGraph";
  static constexpr const char* kBottomSafeAreaBar = "bottomNotSafeAreaGraph";
  static constexpr const char* kAlwaysOnTopShader = "ImageAlwaysOnTop";

  // ---- set-up and resources ----
  // Once; later calls return at once. Language, loader class, package "Base", the window registry,
  // the layer root with its nine layers, the back key, the safe area.
  void Init();

  // "chinese" when the device speaks Chinese or Simplified Chinese, else "english".
  static std::string GetDefaultSysLanguage();
  // Makes `lang` current (and saves it, so the next run starts in it), sets the text direction and
  // tells every live, not closed window.
  void SetLanguage(std::string lang);
  // Registers the font file at `fontPath` (a resource path below the content directory, e.g.
  // "Fonts/Title.ttf") under `name` and makes it the default font: text is measured with it, with the
  // system faces behind it for the glyphs it lacks. A font that cannot be opened is logged and the
  // default stays as it was. Returns whether the font became the default.
  bool SetFont(const std::string& name, std::string_view fontPath);
  // The name of the font set last, empty while the system fonts serve.
  const std::string& defaultFontName() const { return defaultFontName_; }
  // Texts run right to left for languages whose name starts with "ar".
  bool IsRightToLeft() const { return rightToLeft_; }

  // From resource path "UI/" + name, unless loaded.
  void LoadPackage(std::string_view name);
  void UnloadPackage(std::string_view name);
  // Like UnloadPackage; an empty name is logged.
  void RemovePackage(std::string_view name);
  bool IsPackageLoaded(std::string_view name) const;
  // Resource path of a package loaded through LoadPackage; empty when it is not loaded.
  std::string GetPackagePath(std::string_view name) const;
  // Packages loaded through LoadPackage, in load order.
  std::vector<std::string> LoadedPackages() const;
  void SetPermanentPackage(std::string_view name) { permanentPackages.insert(std::string(name)); }
  // Unloads the window's package unless it is permanent or one of its windows is live and not closed.
  void TryUnloadPackageWithWinName(std::string_view winName);

  // Loads the package and builds the item as a component; with `resize` it fills the UI root and
  // follows its size. Null (logged) when the item is missing or not a component.
  std::shared_ptr<engine::ui::UIComponent> CreateUIPage(std::string_view package, std::string_view item,
                                                        bool resize);
  std::shared_ptr<engine::ui::UIObject> CreateObject(std::string_view package, std::string_view item);
  // "ui://Package/Item", or empty when the package is not loaded or has no such item.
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
  // Runs the item's hook with `object`; returns whether there was one. The toolkit calls the hooks
  // itself for objects it builds; this is for objects made elsewhere.
  bool NotifyCreated(std::string_view package, std::string_view item, const UIObjectRef& object) const;
  bool NotifyCreated(std::string_view itemUrl, const UIObjectRef& object) const;

  // A clip becomes every button's click sound and enables button sounds; null disables them. Clicks
  // play it through the sound pool, so the sound switch silences them too.
  static void SetGlobalButtonAudio(engine::AudioClipRef clip);
  static const engine::AudioClipRef& GetGlobalButtonAudio() { return buttonAudio_; }
  static bool IsButtonSoundEnabled() { return buttonAudio_ != nullptr; }
  static void SetGlobalButtonAudioVolume(float scale) { buttonAudioVolume_ = scale; }
  static float GetGlobalButtonAudioVolume() { return buttonAudioVolume_; }

  void SetLoaderExtensionLoadFunc(LoaderLoadFunc f) { loaderLoadFunc_ = std::move(f); }
  const LoaderLoadFunc& loaderLoadFunc() const { return loaderLoadFunc_; }

  // Sizes the two unsafe-area bars; `rect` in screen pixels, origin bottom left.
  void SetSafeArea(const engine::ui::Rect& rect);

  // Registers or updates a window class; the registration order is the close-all order.
  void ReqisterWindowType(WindowInfo::Factory type, std::string name, std::string package,
                          bool invalidTopJudge, bool invalidTopJudge2, bool ingoreSceneOprWhenOpen);
  template <class T>
  void ReqisterWindowType(std::string package, bool invalidTopJudge, bool invalidTopJudge2,
                          bool ingoreSceneOprWhenOpen);

  // ---- windows ----
  // Opens or re-shows; null (logged) for an unregistered name.
  BaseWindow* OpenWindow(std::string_view name, UILayer layer, bool isCloseOnCloseAll);
  template <class T>
  T* OpenWindow(UILayer layer, bool isCloseOnCloseAll);
  BaseWindow* OpenWindowWithMsg(std::string_view name, UILayer layer, int msgId, const std::any& para);
  template <class T>
  T* OpenWindowWithMsg(UILayer layer, int msgId, const std::any& para) {
    return dynamic_cast<T*>(OpenWindowWithMsg(TypeNameOf<T>(), layer, msgId, para));
  }
  void HideWindow(std::string_view name);
  void CloseWindow(std::string_view name, bool notTriggerTopWinEvent = false);
  template <class T>
  void CloseWindow();
  // Every window marked isCloseOnCloseAll (every window with `force`), in registration order.
  void CloseAllWindow(bool force);
  void SendWindowMessage(std::string_view name, int msgId, const std::any& data);
  // The live, not closed instance; null otherwise.
  BaseWindow* GetWindow(std::string_view name) const;
  // Live, not closed and not hidden.
  bool IsWindowOpen(std::string_view name) const;
  bool IsWindowOpenAnimationCmp(std::string_view name) const;
  // Name of the window on top (God is never considered); empty when no window qualifies.
  std::string GetTopWindow() const;
  std::string GetTopWindow(UILayer layer) const;
  std::string GetBackOpenWindow(UILayer layer, int curIndex) const;
  int GetOpenWindowCount() const;
  int GetOpenWindowIndexInAllLayer(std::string_view name) const;
  int GetOpenWindowIndexInCurLayer(std::string_view name) const;
  void SetWindowIndexInCurLayer(std::string_view name, int order);
  UILayer GetOpenWindowLayer(std::string_view name) const;
  UILayer GetWinLayer(std::string_view name) const;
  engine::ui::UIComponent* GetLayerRoot(UILayer layer) const;
  bool CanOprScene() const;
  bool IsTouchUI() const;
  // The window's primary button (marked "primary" in its package) while it can be pressed: shown,
  // touchable, not grayed; null otherwise or for a window that is not open.
  engine::ui::UIButton* GetPrimaryButton(std::string_view name) const;
  // The device back key: the top window's OnSystemBackKey once its open animation has finished.
  void OnSystemBackKey();
  // The top window's primary button once the window's open animation has finished; null otherwise.
  engine::ui::UIButton* GetTopPrimaryButton() const;
  static bool IsNull(const engine::ui::UIObject* obj);
  const WindowInfo* FindWindowInfo(std::string_view name) const;
  const std::deque<WindowInfo>& windowInfos() const { return winInfos; }

  // ---- paths ("WinName/child/@3/icon": a window, then children; "@n" is the n-th item of a list) ----
  std::string GetUIObjPath(const engine::ui::UIObject* obj) const;
  engine::ui::UIObject* GetUIObjectByPath(std::string_view path) const;
  engine::ui::UIObject* GetWindowChildByPath(std::string_view path) const;
  engine::ui::UIController* GetWindowController(std::string_view winName, std::string_view path,
                                                std::string_view ctrName) const;

  // A top-window announcement (TopWindowUpdate) on the next Update.
  void ForceUpdateWinEvent() { haveNewWinEvent = ProcessNewWinEventDelayFrameCount; }
  // Once per frame, after the input manager.
  void Update();

  // Back to the state of a fresh process (tests run many sessions in one).
  void Reset();

  bool isInit = false;
  std::string curLanguage = "chinese";
  int haveNewWinEvent = 0;  // frames left before the top window is announced
  // In registration order; a deque, so records stay put when a window registers another while it opens.
  std::deque<WindowInfo> winInfos;
  std::map<int, engine::ui::UIRef<engine::ui::UIComponent>> layerRoots;
  std::map<std::string, std::vector<std::string>, std::less<>> packageWins;
  std::set<std::string, std::less<>> permanentPackages;
  engine::ui::UIRef<engine::ui::UIComponent> uiRootCom;
  // Self-opening windows that arrived while the home screen was not live; the home screen takes
  // them over when it opens.
  PopupQueue homePopups;

 private:
  friend class SingletonBase<UIManager>;
  UIManager() = default;
  WindowInfo* FindInfo(std::string_view name);
  void SetExtension(std::string_view package, std::string_view item, ExtensionKind kind,
                    SharedCreationHook ext);
  void ApplyTextDirection();
  void BuildLayers();
  void OnNewWinEvent() { ForceUpdateWinEvent(); }
  void NotifyTopWindow(const WindowInfo& changed);
  void RaiseWindowEvent(int eventId, int hudEventId, const std::string& name, UILayer layer);
  bool IsTopCandidate(const engine::ui::UIObject* child) const;

  std::vector<std::pair<std::string, std::string>> packages_;  // name, resource path
  std::map<std::string, Extension, std::less<>> extensions_;   // by item URL
  bool rightToLeft_ = false;
  LoaderLoadFunc loaderLoadFunc_;
  std::string defaultFontName_;
  static inline engine::AudioClipRef buttonAudio_;
  static inline float buttonAudioVolume_ = 1.0f;
};

}  // namespace game

#include "game/ui/BaseWindow.h"

namespace game {

template <class T>
void UIManager::ReqisterWindowType(std::string package, bool invalidTopJudge, bool invalidTopJudge2,
                                   bool ingoreSceneOprWhenOpen) {
  ReqisterWindowType([] { return std::shared_ptr<BaseWindow>(std::make_shared<T>()); }, TypeNameOf<T>(),
                     std::move(package), invalidTopJudge, invalidTopJudge2, ingoreSceneOprWhenOpen);
}

template <class T>
T* UIManager::OpenWindow(UILayer layer, bool isCloseOnCloseAll) {
  return dynamic_cast<T*>(OpenWindow(TypeNameOf<T>(), layer, isCloseOnCloseAll));
}

template <class T>
void UIManager::CloseWindow() {
  CloseWindow(TypeNameOf<T>(), false);
}

}  // namespace game
