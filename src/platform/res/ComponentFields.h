#pragma once
// Fields a registered component type exposes to content, so prefab files can set them by name. A
// type declares its fields once, next to its ComponentRegistry registration:
//   ComponentFields::Declare("Spinner", {Field("speed", &Spinner::speed)});
// Member types map to field kinds; references to other scene objects are Handle<GameObject>.
// Types that keep their state private and react to changes (physics bodies rebuild, animators
// restart) expose setters instead:
//   Property("mass", &Rigidbody::SetMass, AtLeast(0.0f))
//   Property<ParticleSystem, int>("simulationSpace", [](ParticleSystem& p, int v) {...}, IntIn(0, 1))
// A check turns a value away before it is set; the prefab loader logs its text with the file, the
// object and the field, and the component keeps its default.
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
  // Empty when the value is acceptable, else why not (the value is then not set). May be empty.
  std::function<std::string(const FieldValue&)> check;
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
  return FieldInfo{std::move(name),
                   detail::KindOf<V>(),
                   [member](Component& c, FieldValue&& v) {
                     if (auto* self = dynamic_cast<T*>(&c))
                       if (auto* value = std::get_if<V>(&v)) self->*member = std::move(*value);
                   },
                   {}};
}

namespace detail {
template <class T, class V, class F>
FieldInfo MakeProperty(std::string name, F apply, std::function<std::string(const V&)> check) {
  FieldInfo info{std::move(name),
                 KindOf<V>(),
                 [apply](Component& c, FieldValue&& v) {
                   if (auto* self = dynamic_cast<T*>(&c))
                     if (auto* value = std::get_if<V>(&v)) apply(*self, std::move(*value));
                 },
                 {}};
  if (check)
    info.check = [check](const FieldValue& v) -> std::string {
      auto* value = std::get_if<V>(&v);
      return value ? check(*value) : std::string();
    };
  return info;
}
}  // namespace detail

// A field written through a setter such as `void SetSize(const Vector3&)`; `check` may refuse values.
template <class T, class P, class R>
FieldInfo Property(std::string name, R (T::*setter)(P),
                   std::function<std::string(const std::remove_cvref_t<P>&)> check = {}) {
  using V = std::remove_cvref_t<P>;
  return detail::MakeProperty<T, V>(
      std::move(name), [setter](T& self, V&& v) { (self.*setter)(std::move(v)); }, std::move(check));
}

// A field written by `apply(T&, V)`, for values that map onto several members or an enumeration.
template <class T, class V, class F>
FieldInfo Property(std::string name, F apply, std::function<std::string(const V&)> check = {}) {
  return detail::MakeProperty<T, V>(
      std::move(name), [apply](T& self, V&& v) { apply(self, std::move(v)); }, std::move(check));
}

// A data member with a check.
template <class T, class V>
FieldInfo Field(std::string name, V T::*member,
                std::function<std::string(const std::type_identity_t<V>&)> check) {
  FieldInfo info = Field(std::move(name), member);
  info.check = [check](const FieldValue& v) -> std::string {
    auto* value = std::get_if<V>(&v);
    return value && check ? check(*value) : std::string();
  };
  return info;
}

// Common checks.
std::function<std::string(const float&)> AtLeast(float min);
std::function<std::string(const float&)> Above(float min);
std::function<std::string(const int&)> IntIn(int min, int max);
std::function<std::string(const float&)> FloatIn(float min, float max);
// Every component of a Vector3 is 0 or 1 (per-axis switches).
std::function<std::string(const Vector3&)> AxisFlags();

class ComponentFields {
 public:
  // Replaces an earlier declaration of the same type name. Pointers from Find into the replaced
  // list die with it, and a prefab copy being built holds such pointers: declare once (check with
  // Find first) rather than on every registration call.
  static void Declare(std::string_view typeName, std::vector<FieldInfo> fields);
  // Null when the type declared no field of that name.
  static const FieldInfo* Find(std::string_view typeName, std::string_view field);
  static void Undeclare(std::string_view typeName);
};

}  // namespace engine
