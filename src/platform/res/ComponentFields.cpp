/*
 * Holds the table of declared fields per component type, and builds the checks that vet a value
 * before it is set. Declare fills a type's list and Find hands out pointers into it, so a list
 * must stay put while such pointers are in use. A check returns an empty string to accept a value,
 * or the reason for refusing it.
 */
#include "platform/res/ComponentFields.h"

#include <fmt/format.h>

#include <map>

namespace engine {
namespace {
// std::less<> lets Find search by string_view without building a string. Map nodes do not move, so
// declaring another type leaves earlier Find results valid.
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

std::function<std::string(const float&)> AtLeast(float min) {
  // The limit is captured by value because the check outlives this call. NaN fails the comparison
  // and is refused.
  return [min](const float& v) { return v >= min ? std::string() : fmt::format("must be at least {}", min); };
}

std::function<std::string(const float&)> Above(float min) {
  // Strict, unlike AtLeast: Above(0) refuses 0.
  return [min](const float& v) { return v > min ? std::string() : fmt::format("must be above {}", min); };
}

std::function<std::string(const int&)> IntIn(int min, int max) {
  return [min, max](const int& v) {
    // Both ends are accepted: IntIn(0, 1) takes 0 and 1 but refuses 2.
    return v >= min && v <= max ? std::string() : fmt::format("must be in {}..{}", min, max);
  };
}

std::function<std::string(const float&)> FloatIn(float min, float max) {
  return [min, max](const float& v) {
    return v >= min && v <= max ? std::string() : fmt::format("must be in {}..{}", min, max);
  };
}

std::function<std::string(const Vector3&)> AxisFlags() {
  return [](const Vector3& v) {
    auto flag = [](float f) { return f == 0.0f || f == 1.0f; };
    return flag(v.x) && flag(v.y) && flag(v.z) ? std::string() : std::string("each axis must be 0 or 1");
  };
}

void ComponentFields::Declare(std::string_view typeName, std::vector<FieldInfo> fields) {
  Table()[std::string(typeName)] = std::move(fields);
}

const FieldInfo* ComponentFields::Find(std::string_view typeName, std::string_view field) {
  auto it = Table().find(typeName);
  if (it == Table().end()) return nullptr;
  // With duplicate names, the first declared wins.
  for (const auto& f : it->second)
    if (f.name == field) return &f;
  return nullptr;
}

void ComponentFields::Undeclare(std::string_view typeName) {
  // Erases by iterator, since erasing by a string_view key needs C++23. Pointers from Find for
  // this type dangle afterwards.
  if (auto it = Table().find(typeName); it != Table().end()) Table().erase(it);
}

}  // namespace engine
