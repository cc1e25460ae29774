#pragma once
// Helpers shared by the table tests: rows filled with distinct values over their field lists, the list
// of all row types, and a small set of tables that satisfies every cross-check of tablegen.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include "game/data/GameDataManager.h"
#include "game/data/TableJson.h"
#include "platform/core/Log.h"

namespace data_test {

// Every field gets a value derived from seed and its position, so swapped or dropped fields show.
struct FieldFiller {
  int seed;
  int n = 0;

  void operator()(const char*, int& v) { v = (n++ == 0) ? seed : seed * 1000 + n * 7 - 500; }
  void operator()(const char*, float& v) {
    v = static_cast<float>(seed) * 0.25f + static_cast<float>(n++) - 3.5f;
  }
  void operator()(const char*, bool& v) { v = (seed + n++) % 2 == 1; }
  void operator()(const char*, std::string& v) {
    v = "f" + std::to_string(n++) + "é漢" + std::to_string(seed);
  }
  void operator()(const char*, game::IntList& v) { v = {seed, -n++, INT_MAX, INT_MIN}; }
  void operator()(const char*, game::FloatList& v) {
    v = {0.5f * static_cast<float>(seed), -1e-7f, 3e38f};
    ++n;
  }
  void operator()(const char*, game::StringList& v) {
    v = {"", "a" + std::to_string(seed), std::to_string(n++)};
  }
  void operator()(const char*, game::Vec3& v) {
    v = {static_cast<float>(seed), -2.5f, static_cast<float>(n++)};
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char*, E& v) { v = static_cast<E>((seed + n++) % (game::EnumMax<E>::value + 1)); }
};

template <class Bean>
Bean FilledBean(int seed) {
  Bean bean;
  bean.VisitFields(FieldFiller{seed});
  return bean;
}

#define DATA_TEST_BEAN_TYPE(Name) , game::Name##Bean
template <class T>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
  using type = ::testing::Types<Rest...>;
};
using AllBeanTypes = DropFirst<std::tuple<void ROADBRAWL_TABLES(DATA_TEST_BEAN_TYPE)>>::type;
#undef DATA_TEST_BEAN_TYPE

// Keeps expected error lines off the console (LogCapture still sees them).
struct QuietConsole {
  QuietConsole() { engine::Log::SetConsole(false); }
  ~QuietConsole() { engine::Log::SetConsole(true); }
};

// Minimal tables that reference each other correctly, as JSON sources per file name.
std::map<std::string, nlohmann::json> ValidSources();
std::map<std::string, std::string> Dump(const std::map<std::string, nlohmann::json>& sources);

}  // namespace data_test
