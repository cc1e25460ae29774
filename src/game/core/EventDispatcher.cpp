#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace game {
namespace {

// The list to change in place: one a dispatch is walking is copied first.
template <class H>
std::vector<H>& Writable(EventDispatcher::HandlerList<H>& list) {
  if (list.use_count() > 1) list = std::make_shared<std::vector<H>>(*list);
  return *list;
}

// Handlers whose object is gone never run again; they leave the list the next time it changes, so a
// new object at the same address can register the same method.
template <class H>
void DropDead(EventDispatcher::HandlerList<H>& list) {
  auto dead = [](const H& h) { return !h.alive(); };
  if (std::any_of(list->begin(), list->end(), dead)) std::erase_if(Writable(list), dead);
}

template <class H>
void Add(EventDispatcher::HandlerMap<H>& map, int evtType, H handler) {
  auto& list = map[evtType];
  if (!list) {
    list = std::make_shared<std::vector<H>>();
  } else {
    DropDead(list);
    if (std::find(list->begin(), list->end(), handler) != list->end()) {
      engine::Log::Errorf("多次添加事件:{}", evtType);
      return;
    }
  }
  Writable(list).push_back(std::move(handler));
}

template <class H>
void Remove(EventDispatcher::HandlerMap<H>& map, int evtType, const H& handler) {
  auto entry = map.find(evtType);
  if (entry == map.end()) return;
  auto& list = entry->second;
  DropDead(list);
  auto last = std::find(list->rbegin(), list->rend(), handler);
  if (last != list->rend()) {
    const auto index = std::distance(list->begin(), last.base()) - 1;
    std::vector<H>& writable = Writable(list);
    writable.erase(writable.begin() + index);
  }
  if (list->empty()) map.erase(entry);
}

template <class H>
EventDispatcher::HandlerList<H> Find(const EventDispatcher::HandlerMap<H>& map, int evtId) {
  auto entry = map.find(evtId);
  return entry == map.end() ? nullptr : entry->second;
}

template <class H>
EventDispatcher::HandlerList<H> TakeOut(EventDispatcher::HandlerMap<H>& map, int evtId) {
  auto node = map.extract(evtId);
  return node ? std::move(node.mapped()) : nullptr;
}

}  // namespace

void EventDispatcher::AddListener(int evtType, EventAction handler) {
  Add(eventHandlers_, evtType, std::move(handler));
}
void EventDispatcher::AddListener(int evtType, EventNoParaAction handler) {
  Add(eventNoParaHandlers_, evtType, std::move(handler));
}
void EventDispatcher::AddListenerOnce(int evtType, EventAction handler) {
  Add(eventOnceHandlers_, evtType, std::move(handler));
}
void EventDispatcher::AddListenerOnce(int evtType, EventNoParaAction handler) {
  Add(eventOnceNoParaHandlers_, evtType, std::move(handler));
}

void EventDispatcher::RemoveListener(int evtType, const EventAction& handler) {
  Remove(eventHandlers_, evtType, handler);
  Remove(eventOnceHandlers_, evtType, handler);
}
void EventDispatcher::RemoveListener(int evtType, const EventNoParaAction& handler) {
  Remove(eventNoParaHandlers_, evtType, handler);
  Remove(eventOnceNoParaHandlers_, evtType, handler);
}

void EventDispatcher::DispatchEvent(int evtId, const std::any& parameter) {
  // The bus is the border between the raiser and the handlers: nothing a handler throws reaches the
  // code that raised the event.
  try {
    Dispatch(evtId, parameter);
  } catch (const std::exception& e) {
    engine::Log::Errorf("事件处理出错:{} {}", evtId, e.what());
  } catch (...) {
    engine::Log::Errorf("事件处理出错:{}", evtId);
  }
}

void EventDispatcher::Dispatch(int evtId, const std::any& parameter) {
  // Each step holds its own reference to the list, so handlers changing the map cannot disturb it: a
  // handler removed during the step still runs in it. One whose object a previous handler destroyed
  // does not (its object's memory may be gone).
  if (auto list = Find(eventHandlers_, evtId)) {
    for (const auto& handler : *list)
      if (handler.alive()) handler(evtId, parameter);
  }
  if (auto list = Find(eventNoParaHandlers_, evtId)) {
    for (const auto& handler : *list)
      if (handler.alive()) handler();
  }
  // One-time lists leave the map before they run, so a handler that raises the same event again is
  // not called twice.
  if (auto list = TakeOut(eventOnceHandlers_, evtId)) {
    for (const auto& handler : *list)
      if (handler.alive()) handler(evtId, parameter);
  }
  if (auto list = TakeOut(eventOnceNoParaHandlers_, evtId)) {
    for (const auto& handler : *list)
      if (handler.alive()) handler();
  }
}

void EventDispatcher::Clear() {
  eventHandlers_.clear();
  eventOnceHandlers_.clear();
}

}  // namespace game
