#pragma once
// Reads the part of a UI package file that the binding generator needs (items, their named
// children with kind and item reference, controllers, transitions, language ids).
#include <string>
#include <string_view>
#include <vector>

#include "uibind/PackageModel.h"

namespace uibind {

struct ReadResult {
  PackageInfo package;
  std::vector<std::string> errors;  // empty when the file could be read
  bool ok() const { return errors.empty(); }
};

class PackageReader {
 public:
  static ReadResult ReadFile(const std::string& path);
  static ReadResult ReadText(std::string_view json);
};

}  // namespace uibind
