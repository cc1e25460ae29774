#pragma once
// Fields a registered component type exposes to content, so prefab files can set them by name. A
// type declares its fields once, next to its ComponentRegistry registration:
//   ComponentFields::Declare("Spinner", {Field("speed", &Spinner::speed)});
// Member types map to field kinds; references to other scene objects are Handle<GameObject>.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector3,
  Color,
  Ref,
  BoolList,
  IntList,
  FloatList,
  StringList,
  Vector3List,
  ColorList,
  RefList,
};

// "bool", "float list", "object reference"... for log lines.
std::string_view FieldKindName(FieldKind kind);

using FieldValue =
    std::variant<bool, int, float, std::string, Vector3, Color, Handle<GameObject>, std::vector<bool>,
                 std::vector<int>, std::vector<float>, std::vector<std::string>, std::vector<Vector3>,
                 std::vector<Color>, std::vector<Handle<GameObject>>>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // Called with a value whose alternative matches `kind`.
  std::function<void(Component&, FieldValue&&)> set;
};

namespace detail {
template <class V>
constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<V, int>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<V, Vector3>)
    return FieldKind::Vector3;
  else if constexpr (std::is_same_v<V, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<V, Handle<GameObject>>)
    return FieldKind::Ref;
  else if constexpr (std::is_same_v<V, std::vector<bool>>)
    return FieldKind::BoolList;
  else if constexpr (std::is_same_v<V, std::vector<int>>)
    return FieldKind::IntList;
  else if constexpr (std::is_same_v<V, std::vector<float>>)
    return FieldKind::FloatList;
  else if constexpr (std::is_same_v<V, std::vector<std::string>>)
    return FieldKind::StringList;
  else if constexpr (std::is_same_v<V, std::vector<Vector3>>)
    return FieldKind::Vector3List;
  else if constexpr (std::is_same_v<V, std::vector<Color>>)
    return FieldKind::ColorList;
  else {
    static_assert(std::is_same_v<V, std::vector<Handle<GameObject>>>, "unsupported field type");
    return FieldKind::RefList;
  }
}
}  // namespace detail

// A field bound to a data member of T.
template <class T, class V>
FieldInfo Field(std::string name, V T::*member) {
  return FieldInfo{std::move(name), detail::KindOf<V>(), [member](Component& c, FieldValue&& v) {
                     if (auto* self = dynamic_cast<T*>(&c))
                       if (auto* value = std::get_if<V>(&v)) self->*member = std::move(*value);
                   }};
}

class ComponentFields {
 public:
  // Replaces an earlier declaration of the same type name.
  static void Declare(std::string_view typeName, std::vector<FieldInfo> fields);
  // Null when the type declared no field of that name.
  static const FieldInfo* Find(std::string_view typeName, std::string_view field);
  static void Undeclare(std::string_view typeName);
};

}  // namespace engine
