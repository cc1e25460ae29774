#include "game/core/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace game {
namespace {

template <class H>
void Add(EventDispatcher::HandlerMap<H>& map, int evtType, H handler) {
  auto& list = map[evtType];
  if (!list) {
    list = std::make_shared<std::vector<H>>();
  } else if (std::find(list->begin(), list->end(), handler) != list->end()) {
    engine::Log::Errorf("多次添加事件:{}", evtType);
    return;
  } else if (list.use_count() > 1) {
    list = std::make_shared<std::vector<H>>(*list);  // a dispatch is walking the old one
  }
  list->push_back(std::move(handler));
}

template <class H>
void Remove(EventDispatcher::HandlerMap<H>& map, int evtType, const H& handler) {
  auto entry = map.find(evtType);
  if (entry == map.end()) return;
  auto& list = entry->second;
  auto last = std::find(list->rbegin(), list->rend(), handler);
  if (last == list->rend()) return;
  if (list.use_count() > 1) {
    auto index = std::distance(list->begin(), last.base()) - 1;
    list = std::make_shared<std::vector<H>>(*list);
    list->erase(list->begin() + index);
  } else {
    list->erase(std::next(last).base());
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
  // Each step holds its own reference to the list, so handlers changing the map cannot disturb it.
  if (auto list = Find(eventHandlers_, evtId)) {
    for (const auto& handler : *list) handler(evtId, parameter);
  }
  if (auto list = Find(eventNoParaHandlers_, evtId)) {
    for (const auto& handler : *list) handler();
  }
  // One-time lists leave the map before they run, so a handler that raises the same event again is
  // not called twice.
  if (auto list = TakeOut(eventOnceHandlers_, evtId)) {
    for (const auto& handler : *list) handler(evtId, parameter);
  }
  if (auto list = TakeOut(eventOnceNoParaHandlers_, evtId)) {
    for (const auto& handler : *list) handler();
  }
}

void EventDispatcher::Clear() {
  eventHandlers_.clear();
  eventOnceHandlers_.clear();
}

}  // namespace game
