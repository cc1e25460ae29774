#pragma once
// Where a window's content comes from: the item `name` of the UI package `package`.
#include <string>

namespace game {

struct PackageComNamePair {
  std::string name;     // item the content is created from
  std::string package;  // UI package holding it
  std::string comName;  // component name; equal to `name`
};

}  // namespace game
