#pragma once
// What the binding generator needs to know of a UI package: its items, and for each item the named
// children (with their kind and, for instances of other items, the item they show), the controllers,
// the transitions and the language texts. Filled by PackageReader, consumed by BindingEmitter.
#include <optional>
#include <string>
#include <vector>

namespace uibind {

enum class ChildKind { Component, Button, Text, Image, Loader, List, ProgressBar, ComboBox, Graph };

struct ChildInfo {
  std::string name;
  ChildKind kind = ChildKind::Component;
  // For a child that is an instance of another item of the same package: that item's name.
  std::string itemName;
  // Row of the language table the child's text (or button title) comes from.
  std::optional<int> langId;
};

struct ItemInfo {
  std::string name;
  // The item's own kind: components and buttons have children; images and the rest are leaves.
  ChildKind kind = ChildKind::Component;
  std::vector<ChildInfo> children;
  std::vector<std::string> controllers;
  std::vector<std::string> transitions;
};

struct PackageInfo {
  std::string name;
  std::vector<ItemInfo> items;
};

}  // namespace uibind
