#pragma once
// Readable names of C++ types for log lines: the class name without its namespaces ("Car", not
// "game::Car" or a mangled symbol), which is what the error texts of the game name.
#include <string>
#include <typeinfo>

namespace game {

// The demangled name of `info` with leading namespace qualifiers dropped (template arguments kept).
std::string ReadableTypeName(const std::type_info& info);

template <class T>
std::string TypeNameOf() {
  return ReadableTypeName(typeid(T));
}

}  // namespace game
