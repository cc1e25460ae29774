/*
 * Converts rows to and from JSON through one codec per field type, chosen at compile time from the
 * type VisitFields hands over. Enumerations, lists and vectors delegate to the codecs of their
 * parts and prefix the error text, so a nested problem says where it sits. A codec writes its
 * output only after its checks pass. A row is filled field by field, however, so one that fails
 * midway keeps the fields already read.
 */
#pragma once
// JSON form of the rows, walked over the same field lists as the binary reader and writer: an object
// per row, keys are the field names without "m_", keys starting with "_" are comments, enumerations
// are ints, Vec3 is {"x":..,"y":..,"z":..}, lists are arrays.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "game/data/BeanDefinition.h"

namespace game {

// Each Parse returns an error text ("expected int", ...) or nothing, and stores the value on success.
template <class T>
struct JsonFieldCodec;

template <>
struct JsonFieldCodec<int> {
  static std::optional<std::string> Parse(const nlohmann::json& j, int& out) {
    // A number written with a decimal point, such as 3.0, is a float to the JSON library and is
    // refused here.
    if (!j.is_number_integer()) return "expected an integer";
    // Unsigned values are tested in their own type first: read as int64_t, 18446744073709551615
    // would become -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t{INT32_MAX}
                               : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)) {
      return "integer out of the 32-bit range";
    }
    out = static_cast<int>(j.get<int64_t>());
    return std::nullopt;
  }
  static nlohmann::json ToJson(int v) { return v; }
};

template <>
struct JsonFieldCodec<float> {
  static std::optional<std::string> Parse(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return "expected a number";
    double d = j.get<double>();
    // The range is checked while the value is still a double, since converting a double beyond
    // float range is undefined; 1e40 stops here. Integers are accepted, so 2 reads as 2.0f.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return "number out of float range";
    out = static_cast<float>(d);
    return std::nullopt;
  }
  // Widening to the stored double is exact, so parsing it back restores the same float, though
  // 0.1f may be printed as 0.10000000149011612.
  static nlohmann::json ToJson(float v) { return v; }
};

template <>
struct JsonFieldCodec<bool> {
  static std::optional<std::string> Parse(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return std::nullopt;
  }
  static nlohmann::json ToJson(bool v) { return v; }
};

template <>
struct JsonFieldCodec<std::string> {
  static std::optional<std::string> Parse(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return "expected a string";
    const auto& s = j.get_ref<const std::string&>();
    // Counts bytes, not characters, matching the 16-bit length that TableWriter::WriteUTF puts
    // before a string.
    if (s.size() > 0xFFFF) return "string longer than 65535 bytes";
    out = s;
    return std::nullopt;
  }
  static nlohmann::json ToJson(const std::string& v) { return v; }
};

template <class E>
requires std::is_enum_v<E>
struct JsonFieldCodec<E> {
  static std::optional<std::string> Parse(const nlohmann::json& j, E& out) {
    int v = 0;
    if (auto error = JsonFieldCodec<int>::Parse(j, v)) return error;
    // Assumes enumerators run from 0 to EnumMax without gaps. For LevelType the maximum is 1, so 2
    // is refused with "outside 0..1". An enumeration without an EnumMax specialization does not
    // compile here.
    if (v < 0 || v > EnumMax<E>::value) {
      return "enumeration value " + std::to_string(v) + " outside 0.." + std::to_string(EnumMax<E>::value);
    }
    out = static_cast<E>(v);
    return std::nullopt;
  }
  static nlohmann::json ToJson(E v) { return static_cast<int>(v); }
};

template <class T>
struct JsonFieldCodec<std::vector<T>> {
  static std::optional<std::string> Parse(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) return "expected an array";
    if (j.size() > 0xFFFF) return "list longer than 65535 elements";
    // Elements go into a local list first, so a bad element leaves out unchanged. If the third
    // integer of a list is a string, the error reads "element 2: expected an integer".
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (auto error = JsonFieldCodec<T>::Parse(j[i], values[i])) {
        return "element " + std::to_string(i) + ": " + *error;
      }
    }
    out = std::move(values);
    return std::nullopt;
  }
  static nlohmann::json ToJson(const std::vector<T>& v) {
    // Created explicitly as an array so that an empty list is written as [] and not as null, which
    // Parse would refuse.
    nlohmann::json a = nlohmann::json::array();
    for (const T& x : v) a.push_back(JsonFieldCodec<T>::ToJson(x));
    return a;
  }
};

template <>
struct JsonFieldCodec<Vec3> {
  static std::optional<std::string> Parse(const nlohmann::json& j, Vec3& out) {
    if (!j.is_object()) return "expected an object {\"x\", \"y\", \"z\"}";
    // Extra keys are refused before the components are read, so a misspelled component is reported
    // under the name that was written, not as a missing one.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "x" && it.key() != "y" && it.key() != "z")
        return "unknown key \"" + it.key() + "\" in a vector";
    }
    Vec3 v;
    float* parts[] = {&v.x, &v.y, &v.z};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      if (!j.contains(names[i])) return std::string("missing \"") + names[i] + "\" in a vector";
      if (auto error = JsonFieldCodec<float>::Parse(j[names[i]], *parts[i])) {
        return std::string(names[i]) + ": " + *error;
      }
    }
    out = v;
    return std::nullopt;
  }
  static nlohmann::json ToJson(const Vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};

// Fills row from object. On a problem returns the offending field and what is wrong with it (the field
// is empty when the value is not an object at all).
struct JsonRowError {
  std::string field;
  std::string message;
};

// Stops at the first problem. Unknown keys are looked for before any field is stored, so a
// misspelled name is reported as unknown rather than missing, and the row is then still untouched.
template <class Bean>
std::optional<JsonRowError> ReadBeanFromJson(const nlohmann::json& object, Bean& row) {
  if (!object.is_object()) return JsonRowError{"", "a row must be a JSON object"};
  std::optional<JsonRowError> error;
  bool known = true;
  for (auto it = object.begin(); it != object.end() && !error; ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '_') continue;
    known = false;
    // VisitFields cannot be left early, so the result is accumulated over all the field names.
    row.VisitFields([&](const char* name, const auto&) { known = known || key == name; });
    if (!known) error = JsonRowError{key, "unknown field"};
  }
  row.VisitFields([&](const char* name, auto& field) {
    // The visit goes on after a failure; this guard keeps the first error and leaves the later
    // fields alone.
    if (error) return;
    auto it = object.find(name);
    if (it == object.end()) {
      error = JsonRowError{name, "missing field"};
      return;
    }
    if (auto message = JsonFieldCodec<std::remove_cvref_t<decltype(field)>>::Parse(*it, field)) {
      error = JsonRowError{name, *message};
    }
  });
  return error;
}

template <class Bean>
nlohmann::json BeanToJson(const Bean& row) {
  // Starts as an object so that a row without fields would still give {} instead of null.
  nlohmann::json object = nlohmann::json::object();
  row.VisitFields([&](const char* name, const auto& field) {
    object[name] = JsonFieldCodec<std::remove_cvref_t<decltype(field)>>::ToJson(field);
  });
  return object;
}

}  // namespace game
