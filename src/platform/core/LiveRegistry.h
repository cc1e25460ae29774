#pragma once
// The components of one type that are enabled on active objects, for the systems that visit all of
// them every frame (the renderer walks mesh renderers, particles, lines and texts through it). A
// component joins in OnEnable and leaves in OnDisable, which always runs before it is destroyed, so
// the list never holds a dead pointer. Order is not kept: leaving swaps the last member into the gap.
#include <vector>

namespace engine {

template <class T>
class LiveRegistry {
 public:
  static const std::vector<T*>& items() { return List(); }

  // `slot` is the member's own index field, -1 while it is not listed.
  static void Add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(List().size());
    List().push_back(item);
  }
  static void Remove(int& slot, int T::*slotMember) {
    auto& list = List();
    if (slot < 0 || slot >= static_cast<int>(list.size())) return;
    T* last = list.back();
    list[slot] = last;
    last->*slotMember = slot;
    list.pop_back();
    slot = -1;
  }

 private:
  static std::vector<T*>& List() {
    static auto* list = new std::vector<T*>();
    return *list;
  }
};

}  // namespace engine
