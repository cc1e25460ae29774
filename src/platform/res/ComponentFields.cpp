#include "platform/res/ComponentFields.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::vector<FieldInfo>, std::less<>>& Table() {
  static std::map<std::string, std::vector<FieldInfo>, std::less<>> table;
  return table;
}
}  // namespace

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vector3:
      return "Vector3";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Ref:
      return "object reference";
    case FieldKind::BoolList:
      return "bool list";
    case FieldKind::IntList:
      return "int list";
    case FieldKind::FloatList:
      return "float list";
    case FieldKind::StringList:
      return "string list";
    case FieldKind::Vector3List:
      return "Vector3 list";
    case FieldKind::ColorList:
      return "Color list";
    case FieldKind::RefList:
      return "object reference list";
  }
  return "?";
}

void ComponentFields::Declare(std::string_view typeName, std::vector<FieldInfo> fields) {
  Table()[std::string(typeName)] = std::move(fields);
}

const FieldInfo* ComponentFields::Find(std::string_view typeName, std::string_view field) {
  auto it = Table().find(typeName);
  if (it == Table().end()) return nullptr;
  for (const auto& f : it->second)
    if (f.name == field) return &f;
  return nullptr;
}

void ComponentFields::Undeclare(std::string_view typeName) {
  if (auto it = Table().find(typeName); it != Table().end()) Table().erase(it);
}

}  // namespace engine
