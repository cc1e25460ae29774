#pragma once
// Writes generated files, leaving files whose text did not change untouched so that the sources
// including them are not rebuilt.
#include <string>
#include <vector>

#include "uibind/BindingEmitter.h"

namespace uibind {

class OutputWriter {
 public:
  // Creates `folder` when needed. False (with `error` set) when a file cannot be written.
  static bool Write(const std::string& folder, const std::vector<GeneratedFile>& files, std::string& error);
};

}  // namespace uibind
