#pragma once
// Turns a UI package into the source of its binding classes: one class <Package>_<Item>Uis per item
// that has named children, controllers or transitions, with typed fields for them, a constructor that
// looks them up (and reports the first missing one of each by name), and SetLanguage for the children
// whose text comes from the language table.
#include <string>
#include <vector>

#include "uibind/PackageModel.h"

namespace uibind {

struct GeneratedFile {
  std::string name;  // file name inside the output folder
  std::string text;
};

struct EmitResult {
  std::vector<GeneratedFile> files;
  std::vector<std::string> errors;  // empty when the package could be bound
  bool ok() const { return errors.empty(); }
};

class BindingEmitter {
 public:
  // `includePrefix` is the folder the generated headers are included by ("ui/" gives
  // #include "ui/Main_TipsWindowUis.h").
  static EmitResult Emit(const PackageInfo& package, const std::string& includePrefix);

  // The C++ name an item or child gets: characters that cannot appear in a name become '_', a
  // leading digit or a keyword gets an extra '_'.
  static std::string Identifier(const std::string& name);
  // Field name of a child: a text named "title" is `titleTxt`; everything else keeps its name.
  static std::string FieldName(const ChildInfo& child);
  static std::string ControllerField(const std::string& controller) { return Identifier(controller) + "Ctr"; }
  static std::string ClassName(const std::string& package, const std::string& item);
  // Children called n<digits> carry the editor's automatic names; code does not know them, so they are
  // bound only when the package gives them a language text.
  static bool IsAutomaticName(const std::string& name);
  // Whether the item gets a binding class at all.
  static bool HasBinding(const ItemInfo& item);
};

}  // namespace uibind
