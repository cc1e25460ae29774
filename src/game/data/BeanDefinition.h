#pragma once
// Every row type is declared once, as a field list:
//
//   #define CAR_BEAN_FIELDS(F) F(int, id) F(std::string, icon) ...
//   ROADBRAWL_DECLARE_BEAN(CarBean, 808695297, CAR_BEAN_FIELDS)
//
// From that list come the struct (public `m_<name>` fields so tests can build rows, const accessors
// `<name>()`), the binary reader `LoadData`, the binary writer `WriteData` and a field visitor that
// the JSON reader of tablegen and the tests walk. Reader and writer therefore cannot drift apart.
// Types with commas (lists) go through the aliases below so they survive the macro.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/DataInputStream.h"
#include "game/data/TableEnums.h"
#include "game/data/Vec3.h"

namespace game {

using IntList = std::vector<int>;
using FloatList = std::vector<float>;
using StringList = std::vector<std::string>;

// Binary encoding of one field type. The writer is a template parameter so this header does not need
// the writer's definition (TableWriter.h needs the row types).
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<int> {
  static int Read(DataInputStream& in) { return in.ReadInt(); }
  template <class W>
  static void Write(W& out, int v) {
    out.WriteInt(v);
  }
};
template <>
struct FieldCodec<float> {
  static float Read(DataInputStream& in) { return in.ReadFloat(); }
  template <class W>
  static void Write(W& out, float v) {
    out.WriteFloat(v);
  }
};
template <>
struct FieldCodec<bool> {
  static bool Read(DataInputStream& in) { return in.ReadBoolean(); }
  template <class W>
  static void Write(W& out, bool v) {
    out.WriteBoolean(v);
  }
};
template <>
struct FieldCodec<std::string> {
  static std::string Read(DataInputStream& in) { return in.ReadUTF(); }
  template <class W>
  static void Write(W& out, const std::string& v) {
    out.WriteUTF(v);
  }
};
template <>
struct FieldCodec<IntList> {
  static IntList Read(DataInputStream& in) { return in.ReadListInt(); }
  template <class W>
  static void Write(W& out, const IntList& v) {
    out.WriteListInt(v);
  }
};
template <>
struct FieldCodec<FloatList> {
  static FloatList Read(DataInputStream& in) { return in.ReadListFloat(); }
  template <class W>
  static void Write(W& out, const FloatList& v) {
    out.WriteListFloat(v);
  }
};
template <>
struct FieldCodec<StringList> {
  static StringList Read(DataInputStream& in) { return in.ReadListString(); }
  template <class W>
  static void Write(W& out, const StringList& v) {
    out.WriteListString(v);
  }
};
template <>
struct FieldCodec<Vec3> {
  static Vec3 Read(DataInputStream& in) { return in.ReadVec3(); }
  template <class W>
  static void Write(W& out, const Vec3& v) {
    out.WriteVec3(v);
  }
};

#define ROADBRAWL_ENUM_CODEC(Enum)                                    \
  template <>                                                         \
  struct FieldCodec<Enum> {                                           \
    static Enum Read(DataInputStream& in) { return in.Read##Enum(); } \
    template <class W>                                                \
    static void Write(W& out, Enum v) {                               \
      out.WriteInt(static_cast<int>(v));                              \
    }                                                                 \
  };
ROADBRAWL_ENUM_CODEC(VehicleType)
ROADBRAWL_ENUM_CODEC(WeaponType)
ROADBRAWL_ENUM_CODEC(BulletType)
ROADBRAWL_ENUM_CODEC(LevelType)
ROADBRAWL_ENUM_CODEC(CarUnlockWay)
#undef ROADBRAWL_ENUM_CODEC

// Scalars and enumerations are returned by value, everything else by const reference.
template <class T>
using BeanAccessorType = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

}  // namespace game

#define ROADBRAWL_BEAN_MEMBER(type, name) type m_##name{};
#define ROADBRAWL_BEAN_ACCESSOR(type, name) \
  ::game::BeanAccessorType<type> name() const { return m_##name; }
#define ROADBRAWL_BEAN_VISIT(type, name) visit(#name, m_##name);
#define ROADBRAWL_BEAN_COUNT(type, name) +1

// Declares row type `Name`, stored in table `TableId`. Its rows are read field by field in list order.
#define ROADBRAWL_DECLARE_BEAN(Name, TableId, FIELDS)                                \
  struct Name {                                                                      \
    static constexpr int kTableId = TableId;                                         \
    static constexpr std::string_view kRowType = #Name;                              \
    static constexpr int kFieldCount = 0 FIELDS(ROADBRAWL_BEAN_COUNT);               \
                                                                                     \
    FIELDS(ROADBRAWL_BEAN_MEMBER)                                                    \
    FIELDS(ROADBRAWL_BEAN_ACCESSOR)                                                  \
                                                                                     \
    /* Calls visit(fieldName, field) for every field, in file order. */              \
    template <class Visitor>                                                         \
    void VisitFields(Visitor&& visit) {                                              \
      FIELDS(ROADBRAWL_BEAN_VISIT)                                                   \
    }                                                                                \
    template <class Visitor>                                                         \
    void VisitFields(Visitor&& visit) const {                                        \
      FIELDS(ROADBRAWL_BEAN_VISIT)                                                   \
    }                                                                                \
    void LoadData(::game::DataInputStream& in) {                                     \
      VisitFields([&in](const char*, auto& field) {                                  \
        field = ::game::FieldCodec<std::remove_cvref_t<decltype(field)>>::Read(in);  \
      });                                                                            \
    }                                                                                \
    template <class Writer>                                                          \
    void WriteData(Writer& out) const {                                              \
      VisitFields([&out](const char*, const auto& field) {                           \
        ::game::FieldCodec<std::remove_cvref_t<decltype(field)>>::Write(out, field); \
      });                                                                            \
    }                                                                                \
    bool operator==(const Name&) const = default;                                    \
  };
