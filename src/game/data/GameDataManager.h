#pragma once
// Owner of the 21 design tables, filled once from the table image at start-up.
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "game/data/Container.h"
#include "game/data/TableList.h"

namespace game {

ROADBRAWL_TABLES(ROADBRAWL_CONTAINER_ALIAS)

class GameDataManager {
 public:
  static GameDataManager& Instance();

  GameDataManager() = default;
  GameDataManager(const GameDataManager&) = delete;
  GameDataManager& operator=(const GameDataManager&) = delete;

  // Reads every block of the image. Problems inside it are logged; loading always returns normally.
  // True when the image was read whole and held every table; otherwise `problem` (when given) says
  // what was wrong first, and the tables hold whatever could be read.
  bool loadAll(std::span<const uint8_t> bytes, std::string* problem = nullptr);
  // Empties every table (as before the first load).
  void Clear();

  // The container of a row type: manager.Table<CarBean>() is manager.CarContainer.
  template <class Bean>
  ::game::Container<Bean>& Table() {
#define ROADBRAWL_TABLE_OF(Name)                  \
  if constexpr (std::is_same_v<Bean, Name##Bean>) \
    return Name##Container;                       \
  else
    ROADBRAWL_TABLES(ROADBRAWL_TABLE_OF) { static_assert(sizeof(Bean) == 0, "not a row type"); }
#undef ROADBRAWL_TABLE_OF
  }
  template <class Bean>
  const ::game::Container<Bean>& Table() const {
    return const_cast<GameDataManager*>(this)->Table<Bean>();
  }

  // Calls f(container) for each of the 21 containers in declaration order.
  template <class F>
  void ForEachContainer(F&& f) {
#define ROADBRAWL_VISIT_CONTAINER(Name) f(Name##Container);
    ROADBRAWL_TABLES(ROADBRAWL_VISIT_CONTAINER)
#undef ROADBRAWL_VISIT_CONTAINER
  }
  template <class F>
  void ForEachContainer(F&& f) const {
#define ROADBRAWL_VISIT_CONTAINER(Name) f(Name##Container);
    ROADBRAWL_TABLES(ROADBRAWL_VISIT_CONTAINER)
#undef ROADBRAWL_VISIT_CONTAINER
  }

#define ROADBRAWL_CONTAINER_MEMBER(Name) ::game::Name##Container Name##Container;
  ROADBRAWL_TABLES(ROADBRAWL_CONTAINER_MEMBER)
#undef ROADBRAWL_CONTAINER_MEMBER
};

}  // namespace game
