#pragma once
// UI packages: files of items (content/ui/<Package>.json, loaded by resource path "UI/<Package>"),
// the registry of loaded packages, and object creation by package and item or by URL
// "ui://Package/Item". Bad package data is logged (package, item, field) and nothing is built.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UIPackageItem.h"

namespace engine::ui {

class UIObject;

class UIPackage {
 public:
  // Loads "<resPath>.json" through the resource store ("UI/Main" → UI/Main.json) unless a package
  // of that file's name is loaded; returns it, or null (logged) when missing or malformed.
  static UIPackage* AddPackage(std::string_view resPath);
  // Parses package text (tests, tools); `source` names it in log lines. Replaces a loaded package of
  // the same name.
  static UIPackage* AddPackageFromText(std::string_view text, std::string_view source = "text");
  static UIPackage* GetByName(std::string_view name);
  static bool RemovePackage(std::string_view name);
  static void RemoveAllPackages();
  static std::vector<std::string> LoadedPackageNames();

  // "ui://Package/Item"; "" when the package is not loaded or has no such item.
  static std::string GetItemURL(std::string_view package, std::string_view item);
  // Splits "ui://Package/Item"; false for anything else.
  static bool ParseURL(std::string_view url, std::string& package, std::string& item);
  static std::shared_ptr<const UIPackageItem> GetItemByURL(std::string_view url);

  // Builds the item; null (logged) when the package or item is missing or a nested URL is unknown.
  static std::shared_ptr<UIObject> CreateObject(std::string_view package, std::string_view item);
  static std::shared_ptr<UIObject> CreateObjectFromURL(std::string_view url);

  const std::string& name() const { return name_; }
  const std::string& source() const { return source_; }
  const std::vector<std::shared_ptr<UIPackageItem>>& items() const { return items_; }
  std::shared_ptr<const UIPackageItem> GetItem(std::string_view item) const;
  std::string ItemURL(std::string_view item) const;
  std::shared_ptr<UIObject> CreateObject(std::string_view item) const;

  // Parses without registering; null (logged) on bad input.
  static std::unique_ptr<UIPackage> Parse(std::string_view text, std::string_view source);

 private:
  std::string name_, source_;
  std::vector<std::shared_ptr<UIPackageItem>> items_;
};

}  // namespace engine::ui
