#include "platform/input/GestureRecognizer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Handle<GestureRecognizer>>& LiveList() {
  static auto* list = new std::vector<Handle<GestureRecognizer>>();
  return *list;
}

}  // namespace

std::vector<Handle<GestureRecognizer>> GestureRecognizer::Live() {
  auto& list = LiveList();
  std::erase_if(list, [](const Handle<GestureRecognizer>& h) { return !h.IsAlive(); });
  return list;
}

template <class F>
void GestureRecognizer::ForEachLive(F&& f) {
  // A snapshot, since a handler may enable or destroy recognisers; kept in one buffer so that an
  // idle frame allocates nothing. A nested walk (a handler feeding by hand) takes its own copy.
  static std::vector<Handle<GestureRecognizer>> scratch;
  static bool walking = false;
  std::vector<Handle<GestureRecognizer>> nested;
  std::vector<Handle<GestureRecognizer>>& snapshot = walking ? nested : scratch;
  const bool outer = !walking;
  walking = true;
  auto& list = LiveList();
  std::erase_if(list, [](const Handle<GestureRecognizer>& h) { return !h.IsAlive(); });
  snapshot.assign(list.begin(), list.end());
  for (const auto& h : snapshot) {
    // A handler called by an earlier recogniser may have disabled or destroyed this one.
    if (GestureRecognizer* r = h.Get(); r && r->isActiveAndEnabled()) f(*r);
  }
  if (outer) walking = false;
}

void GestureRecognizer::FeedAll(const PointerEvent& event, double now) {
  if (event.type == PointerEventType::Hover) return;
  ForEachLive([&](GestureRecognizer& r) { r.OnPointer(event, now); });
}

void GestureRecognizer::TickAll(double now) {
  ForEachLive([&](GestureRecognizer& r) { r.Tick(now); });
}

void GestureRecognizer::OnEnable() {
  auto& list = LiveList();
  Handle<GestureRecognizer> self(this);
  if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
}

void GestureRecognizer::OnDisable() {
  Cancel();
  auto& list = LiveList();
  const Handle<GestureRecognizer> self(this);
  std::erase_if(list, [&](const Handle<GestureRecognizer>& h) { return h == self; });
}

}  // namespace engine
