#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string ReadableTypeName(const std::type_info& info) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(info.name());
  // Only qualifiers before the first template argument belong to the type itself.
  const size_t open = name.find('<');
  const size_t scope = name.rfind("::", open);
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

}  // namespace game
