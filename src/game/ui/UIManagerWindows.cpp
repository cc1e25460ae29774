// The window side of the window manager: registration, open, hide, close, messages, queries and
// the top window.
#include <algorithm>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"

namespace game {

using engine::ui::UIComponent;
using engine::ui::UIObject;

// Registering a known name again overwrites its row in place and leaves the row's live instance
// and layer alone, so the new factory is used from the next time the window has to be built.
void UIManager::ReqisterWindowType(WindowInfo::Factory type, std::string name, std::string package,
                                   bool invalidTopJudge, bool invalidTopJudge2, bool ingoreSceneOprWhenOpen) {
  WindowInfo* info = FindInfo(name);
  if (!info) {
    winInfos.emplace_back();
    info = &winInfos.back();
    info->scptName = name;
  }
  // Keeps a name listed under its latest package only: registered with "A" and then "B", it leaves
  // A's list here and joins B's below. With an empty package it joins none.
  if (info->packageName != package && !info->packageName.empty()) {
    auto old = packageWins.find(info->packageName);
    if (old != packageWins.end()) std::erase(old->second, name);
  }
  info->type = std::move(type);
  info->invalidTopJudge = invalidTopJudge;
  info->invalidTopJudge2 = invalidTopJudge2;
  info->ingoreSceneOprWhenOpen = ingoreSceneOprWhenOpen;
  info->packageName = package;
  if (!package.empty()) {
    auto& names = packageWins[package];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

WindowInfo* UIManager::FindInfo(std::string_view name) {
  for (WindowInfo& info : winInfos) {
    if (info.scptName == name) return &info;
  }
  return nullptr;
}

const WindowInfo* UIManager::FindWindowInfo(std::string_view name) const {
  for (const WindowInfo& info : winInfos) {
    if (info.scptName == name) return &info;
  }
  return nullptr;
}

// A window on HUD1 raises two events, the general one first. The payload is a std::string inside
// the std::any, so listeners must cast to exactly that type.
void UIManager::RaiseWindowEvent(int eventId, int hudEventId, const std::string& name, UILayer layer) {
  EventDispatcher::Singleton().DispatchEvent(eventId, std::any(name));
  if (layer == UILayer::HUD1) EventDispatcher::Singleton().DispatchEvent(hudEventId, std::any(name));
}

// Calls OnBecomeTop on the window that is on top now, after `changed` was opened, hidden or
// closed. Nothing happens when `changed` is itself the top or has invalidTopJudge2 set.
void UIManager::NotifyTopWindow(const WindowInfo& changed) {
  const std::string top = GetTopWindow();
  if (top.empty() || top == changed.scptName) return;
  if (changed.invalidTopJudge2) return;
  if (BaseWindow* window = GetWindow(top)) window->OnBecomeTop();
}

// Builds the window when there is no live instance, shows it again when it is hidden, and
// otherwise only moves it to the layer and to the front. The result is null when the name is not
// registered, the layer has no root, the factory gives nothing, or the window was closed again
// while opening.
BaseWindow* UIManager::OpenWindow(std::string_view name, UILayer layer, bool isCloseOnCloseAll) {
  WindowInfo* info = FindInfo(name);
  if (!info) {
    engine::Log::Error("窗口类没有注册:" + std::string(name));
    return nullptr;
  }
  UIComponent* root = GetLayerRoot(layer);
  if (!root) {
    engine::Log::Errorf("UIManager: no layer {} to open {} on (Init has not run)", UILayerName(layer), name);
    return nullptr;
  }
  info->isCloseOnCloseAll = isCloseOnCloseAll;
  info->layer = layer;
  const std::string windowName = info->scptName;
  BaseWindow* window = info->ins.Get();
  // An instance already marked isClose counts as gone, so a new one is built beside it.
  if (!window || window->isClose) {
    std::shared_ptr<BaseWindow> created = info->type ? info->type() : nullptr;
    if (!created) {
      engine::Log::Errorf("UIManager: window class {} built nothing", windowName);
      return nullptr;
    }
    // `created` keeps the object alive to the end of this block, so the calls below stay valid
    // even if OnInit closes the window.
    window = created.get();
    // Set before SetRoot so that code run from OnInit can find the window by name, and so that a
    // close from there clears the reference tested below.
    info->ins = window;
    // The layer takes ownership; OnInit runs as the window reaches the stage.
    window->SetRoot(root, layer);
    // The flag keeps Init from running a second time when SetRoot has already led to it.
    if (!window->inited) window->Init();
    if (!info->ins) return nullptr;  // closed from inside its own OnInit
    window->BringToFront();
    window->Show();
  } else {
    // Read before SetRoot, which can move the window to another layer and so change the answer.
    const std::string previousTop = GetTopWindow();
    window->SetRoot(root, layer);
    if (window->isHide) {
      window->Show();
    } else if (!info->invalidTopJudge && !previousTop.empty() && previousTop != windowName) {
      NotifyTopWindow(*info);
    }
    window->BringToFront();
  }
  // Also raised when the window was already showing, so a listener cannot take it as proof that
  // the window was closed before.
  RaiseWindowEvent(EventID::WindowOpen, EventID::HUD1WindowOpen, windowName, layer);
  // A handler may have closed it again.
  return info->ins.Get();
}

// Opens with isCloseOnCloseAll false, so CloseAllWindow passes the window over unless forced. The
// window is looked up again at the end because handling the message may have closed it.
BaseWindow* UIManager::OpenWindowWithMsg(std::string_view name, UILayer layer, int msgId,
                                         const std::any& para) {
  BaseWindow* window = OpenWindow(name, layer, false);
  SendWindowMessage(name, msgId, para);
  return window ? GetWindow(name) : nullptr;
}

// The instance stays in its row, so OpenWindow can show it again without building it. Listeners
// still receive WindowClose, just as for a real close.
void UIManager::HideWindow(std::string_view name) {
  WindowInfo* info = FindInfo(name);
  if (!info) return;
  BaseWindow* window = info->ins.Get();
  if (!window || window->isClose || window->isHide) return;
  // Name and layer are copied before Hide, which may run code that closes the window or changes
  // its row.
  const std::string windowName = info->scptName;
  const UILayer windowLayer = window->layer;
  window->Hide(false);
  RaiseWindowEvent(EventID::WindowClose, EventID::HUD1WindowClose, windowName, windowLayer);
  if (WindowInfo* again = FindInfo(windowName); again && !again->invalidTopJudge) NotifyTopWindow(*again);
}

// `notTriggerTopWinEvent` suppresses only the OnBecomeTop call; WindowClose is still raised.
void UIManager::CloseWindow(std::string_view name, bool notTriggerTopWinEvent) {
  WindowInfo* info = FindInfo(name);
  if (!info || !info->ins) return;
  // Held: the close may dispose the window before this returns.
  std::shared_ptr<UIObject> keep = info->ins.Lock();
  BaseWindow* window = info->ins.Get();
  // Cleared first, so code run by Hide or by the event handlers already sees the window as gone:
  // GetWindow gives null, a nested CloseWindow returns at once, and OpenWindow builds a new
  // instance.
  info->ins.Reset();
  const std::string windowName = info->scptName;
  const bool invalidTopJudge = info->invalidTopJudge;
  // A window that is not showing is closed without an event or a top window notice.
  if (window->IsShow()) {
    window->Hide(true);
    RaiseWindowEvent(EventID::WindowClose, EventID::HUD1WindowClose, windowName, window->layer);
    if (!invalidTopJudge && !notTriggerTopWinEvent) {
      if (const WindowInfo* again = FindWindowInfo(windowName)) NotifyTopWindow(*again);
    }
  }
  // Hide or a handler may have closed it already.
  if (!window->isClose) window->Close();
}

// Names are collected before the first close because closing runs handlers that can change the
// rows. The `true` passed to CloseWindow avoids calling OnBecomeTop on windows that are about to
// close themselves; windows that stay open get no notice from these closes either.
void UIManager::CloseAllWindow(bool force) {
  std::vector<std::string> names;
  for (const WindowInfo& info : winInfos) {
    if (info.ins && (force || info.isCloseOnCloseAll)) names.push_back(info.scptName);
  }
  for (const std::string& name : names) {
    const WindowInfo* info = FindWindowInfo(name);
    // Closing one window may have closed or reopened another meanwhile.
    if (info && info->ins && (force || info->isCloseOnCloseAll)) CloseWindow(name, true);
  }
}

// Hidden windows receive messages too. A message to a window without a live instance is dropped
// silently.
void UIManager::SendWindowMessage(std::string_view name, int msgId, const std::any& data) {
  if (BaseWindow* window = GetWindow(name)) window->HandleMessage(msgId, data);
}

// Hidden windows are returned as well; use IsWindowOpen to ask whether one is showing. Null covers
// names not registered, windows not built and windows already marked isClose.
BaseWindow* UIManager::GetWindow(std::string_view name) const {
  const WindowInfo* info = FindWindowInfo(name);
  if (!info) return nullptr;
  BaseWindow* window = info->ins.Get();
  return window && !window->isClose ? window : nullptr;
}

bool UIManager::IsWindowOpen(std::string_view name) const {
  const BaseWindow* window = GetWindow(name);
  return window && !window->isHide;
}

bool UIManager::IsWindowOpenAnimationCmp(std::string_view name) const {
  const BaseWindow* window = GetWindow(name);
  return window && !window->isHide && window->isOpenAnimationCmp;
}

// The row is found by the object's own name. A window without a row still counts as a candidate,
// since only a row can carry invalidTopJudge.
bool UIManager::IsTopCandidate(const UIObject* child) const {
  const auto* window = dynamic_cast<const BaseWindow*>(child);
  if (!window || window->isClose || window->isHide || !window->contentPane()) return false;
  const WindowInfo* info = FindWindowInfo(window->name());
  return !(info && info->invalidTopJudge);
}

std::string UIManager::GetTopWindow(UILayer layer) const {
  const UIComponent* root = GetLayerRoot(layer);
  if (!root) return {};
  // Runs from the last child, the frontmost, down to the first.
  for (int i = root->numChildren() - 1; i >= 0; --i) {
    const UIObject* child = root->GetChildAt(i);
    if (IsTopCandidate(child)) return child->name();
  }
  return {};
}

std::string UIManager::GetTopWindow() const {
  // God holds overlays that never count as a window the player is looking at.
  for (int value = static_cast<int>(UILayer::Loading); value >= 0; --value) {
    std::string top = GetTopWindow(static_cast<UILayer>(value));
    if (!top.empty()) return top;
  }
  return {};
}

// `curIndex` itself is excluded: 3 looks at children 2, 1 and 0. A value past the end is cut to
// the child count. Windows with invalidTopJudge are returned here, unlike in GetTopWindow.
std::string UIManager::GetBackOpenWindow(UILayer layer, int curIndex) const {
  const UIComponent* root = GetLayerRoot(layer);
  if (!root) return {};
  for (int i = std::min(curIndex, root->numChildren()) - 1; i >= 0; --i) {
    const auto* window = dynamic_cast<const BaseWindow*>(root->GetChildAt(i));
    if (window && !window->isClose && !window->isHide) return window->name();
  }
  return {};
}

namespace {
// Counts showing windows among the first `endIndex` children; hidden windows and other objects are
// skipped.
int CountOpen(const UIComponent* root, int endIndex) {
  if (!root) return 0;
  int count = 0;
  for (int i = 0; i < endIndex && i < root->numChildren(); ++i) {
    const auto* window = dynamic_cast<const BaseWindow*>(root->GetChildAt(i));
    if (window && !window->isClose && !window->isHide) ++count;
  }
  return count;
}
}  // namespace

int UIManager::GetOpenWindowCount() const {
  int count = 0;
  for (int value = 0; value < kUILayerCount; ++value) {
    const UIComponent* root = GetLayerRoot(static_cast<UILayer>(value));
    if (root) count += CountOpen(root, root->numChildren());
  }
  return count;
}

// Rank from the bottom across all layers, starting at 1; 0 means no such window. With two windows
// open on lower layers and one open below it on its own layer, the result is 2 + 2 = 4. A hidden
// window does not count itself, so it gets the number of open windows beneath it.
int UIManager::GetOpenWindowIndexInAllLayer(std::string_view name) const {
  const BaseWindow* window = GetWindow(name);
  if (!window || !window->parent()) return 0;
  int rank = 0;
  const int own = static_cast<int>(window->layer);
  for (int value = 0; value < own; ++value) {
    const UIComponent* root = GetLayerRoot(static_cast<UILayer>(value));
    if (root) rank += CountOpen(root, root->numChildren());
  }
  const UIComponent* parent = window->parent();
  return rank + CountOpen(parent, parent->GetChildIndex(window) + 1);
}

// A raw child index starting at 0, which counts hidden windows and other children, so it is not
// comparable with the rank above. It is the index SetWindowIndexInCurLayer takes.
int UIManager::GetOpenWindowIndexInCurLayer(std::string_view name) const {
  const BaseWindow* window = GetWindow(name);
  if (!window || !window->parent()) return -1;
  return window->parent()->GetChildIndex(window);
}

void UIManager::SetWindowIndexInCurLayer(std::string_view name, int order) {
  BaseWindow* window = GetWindow(name);
  if (!window || !window->parent()) return;
  UIComponent* parent = window->parent();
  // -1 means the front: with 4 children the window goes to index 3.
  parent->SetChildIndex(window, order == -1 ? parent->numChildren() - 1 : order);
}

// Reads the row, which keeps the layer of the last open request even after the window closes.
UILayer UIManager::GetOpenWindowLayer(std::string_view name) const {
  const WindowInfo* info = FindWindowInfo(name);
  return info ? info->layer : UILayer::MainUI;
}

// Asks the live window instead of the row, and its fallback is Bottom where GetOpenWindowLayer
// gives MainUI.
UILayer UIManager::GetWinLayer(std::string_view name) const {
  const BaseWindow* window = GetWindow(name);
  return window ? window->layer : UILayer::Bottom;
}

UIComponent* UIManager::GetLayerRoot(UILayer layer) const {
  auto it = layerRoots.find(static_cast<int>(layer));
  return it == layerRoots.end() ? nullptr : it->second.Get();
}

// One showing window with ingoreSceneOprWhenOpen set is enough to refuse scene input; a hidden one
// does not block it.
bool UIManager::CanOprScene() const {
  for (const WindowInfo& info : winInfos) {
    const BaseWindow* window = info.ins.Get();
    if (info.ingoreSceneOprWhenOpen && window && window->IsShow()) return false;
  }
  return true;
}

}  // namespace game
