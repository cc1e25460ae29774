// UI object paths: "WinName/child/@3/icon". The first segment names a window; the others step
// through the children below its content pane, into the content of loaders, and "@n" picks the
// n-th child (the items of a list). Tutorials and tests name UI objects this way.
#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIStage.h"

namespace game {

using engine::ui::UIComponent;
using engine::ui::UIObject;

namespace {

// Cuts at each slash and keeps empty pieces, so "Win/a//b" gives "Win", "a", "" and "b". Even an
// empty path yields one (empty) segment, which is why callers may take front() without a check.
// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    segments.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return segments;
}

// Takes "@" plus a whole number that runs to the end of the segment: "@3" gives 3, while "@",
// "@3x" and "@-1" are refused. A number too large for int is refused through ec.
bool ParseIndex(std::string_view segment, int& index) {
  if (segment.size() < 2 || segment[0] != '@') return false;
  const char* begin = segment.data() + 1;
  const char* end = segment.data() + segment.size();
  const auto [ptr, ec] = std::from_chars(begin, end, index);
  return ec == std::errc() && ptr == end && index >= 0;
}

// The component to look the next segment up in: loaders stand for their content.
UIComponent* StepInto(UIObject* object) {
  // The loader test comes before the plain cast, so that a loader leads to its content and never
  // to itself.
  if (auto* loader = dynamic_cast<engine::ui::UILoader*>(object)) return loader->component();
  return dynamic_cast<UIComponent*>(object);
}

// Why a step gave null. GetUIObjectByPath picks its log text by it; the other two walkers look
// only at the null result.
enum class StepError { None, NotContainer, Missing, BadIndex };

// Writes error only on failure, so callers set it to None before each step. A segment that starts
// with "@" is read as an index and never tried as a name.
UIObject* Step(UIObject* current, std::string_view segment, StepError& error) {
  UIComponent* container = StepInto(current);
  if (!container) {
    error = StepError::NotContainer;
    return nullptr;
  }
  if (!segment.empty() && segment[0] == '@') {
    int index = 0;
    if (!ParseIndex(segment, index)) {
      error = StepError::BadIndex;
      return nullptr;
    }
    UIObject* child = container->GetChildAt(index);
    if (!child) error = StepError::Missing;
    return child;
  }
  UIObject* child = container->GetChild(segment);
  if (!child) error = StepError::Missing;
  return child;
}

}  // namespace

// Climbs from the object to its window, gathering segments from the leaf up, then joins them in
// reverse. An icon in item 3 of a list gathers "icon", "@3", "list" and gives
// "MainWindow/list/@3/icon". Null or a window itself gives an empty string.
std::string UIManager::GetUIObjPath(const UIObject* obj) const {
  if (!obj || dynamic_cast<const BaseWindow*>(obj)) return {};
  std::vector<std::string> segments;
  const UIObject* current = obj;
  const BaseWindow* window = nullptr;
  const UIComponent* stageRoot = &engine::ui::UIStage::Instance().root();
  while (current && current != stageRoot) {
    const UIComponent* parent = current->parent();
    if (auto* asWindow = dynamic_cast<const BaseWindow*>(parent)) {
      window = asWindow;
      // The content pane itself has no segment: paths start below it.
      if (current != asWindow->contentPane()) segments.push_back(current->name());
      break;
    }
    if (parent && dynamic_cast<const engine::ui::UILoader*>(parent)) {
      // A loader's content: the loader's own segment leads into it.
    } else if (parent && dynamic_cast<const engine::ui::UIList*>(parent)) {
      segments.push_back(fmt::format("@{}", parent->GetChildIndex(current)));
    } else {
      segments.push_back(current->name());
    }
    current = parent;
  }
  std::string path = window ? window->name() : std::string();
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    // No slash is put in front of the first part, which matters when no window was met and the
    // path starts with a plain segment.
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

// An unknown window or a missing content pane returns null without a log line; a failed step logs
// its reason. The window name alone returns the content pane.
UIObject* UIManager::GetUIObjectByPath(std::string_view path) const {
  const std::vector<std::string_view> segments = SplitPath(path);
  BaseWindow* window = GetWindow(segments.front());
  if (!window) return nullptr;
  UIObject* current = window->contentPane();
  if (!current) return nullptr;
  const std::string winName(segments.front());
  for (size_t i = 1; i < segments.size(); ++i) {
    StepError error = StepError::None;
    UIObject* next = Step(current, segments[i], error);
    const std::string tail = winName + ",:" + std::string(path) + "  " + std::string(segments[i]);
    switch (error) {
      case StepError::NotContainer:
        engine::Log::Error("ret 不是组件或者loader,win name:" + tail);
        return nullptr;
      case StepError::Missing:
        engine::Log::Error("不能找到ui对象,win name:" + tail);
        return nullptr;
      case StepError::BadIndex:
        engine::Log::Error("get win path error," + std::string(path) + " " + std::string(segments[i]));
        return nullptr;
      case StepError::None:
        break;
    }
    current = next;
  }
  return current;
}

// The same walk as GetUIObjectByPath, but a missing window or pane is logged too. The number
// logged for a failed step is the segment's place: in "MainWindow/a/b" a failure at "b" logs 2.
UIObject* UIManager::GetWindowChildByPath(std::string_view path) const {
  const std::vector<std::string_view> segments = SplitPath(path);
  BaseWindow* window = GetWindow(segments.front());
  if (!window) {
    engine::Log::Error("win is null");
    return nullptr;
  }
  UIObject* current = window->contentPane();
  if (!current) {
    engine::Log::Error("1 tempobj is null");
    return nullptr;
  }
  for (size_t i = 1; i < segments.size(); ++i) {
    StepError error = StepError::None;
    UIObject* next = Step(current, segments[i], error);
    if (!next) {
      engine::Log::Error("2 tempobj is null " + std::string(segments[i]) + " " + std::to_string(i));
      return nullptr;
    }
    current = next;
  }
  return current;
}

engine::ui::UIController* UIManager::GetWindowController(std::string_view winName, std::string_view path,
                                                         std::string_view ctrName) const {
  BaseWindow* window = GetWindow(winName);
  if (!window || !window->contentPane()) return nullptr;
  UIObject* current = window->contentPane();
  // An empty path means the content pane itself. It must bypass SplitPath, whose single empty
  // segment would be looked up as a child's name.
  if (!path.empty()) {
    for (std::string_view segment : SplitPath(path)) {
      StepError error = StepError::None;
      current = Step(current, segment, error);
      if (!current) return nullptr;
    }
  }
  auto* component = dynamic_cast<UIComponent*>(current);
  return component ? component->GetController(ctrName) : nullptr;
}

}  // namespace game
