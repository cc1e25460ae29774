#pragma once
// Big-endian reader of the table image. Reads past the end throw EndOfStreamError; those never leave
// the data layer (the table owner catches them per table).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/data/TableEnums.h"
#include "game/data/Vec3.h"

namespace game {

class DataInputStream {
 public:
  explicit DataInputStream(std::span<const uint8_t> bytes);

  int32_t ReadInt();
  float ReadFloat();
  bool ReadBoolean();
  // Unsigned 16-bit byte count, then UTF-8. Ill-formed sequences become U+FFFD so that later text
  // handling only ever sees valid UTF-8.
  std::string ReadUTF();

  std::vector<int> ReadListInt();
  std::vector<float> ReadListFloat();
  std::vector<std::string> ReadListString();
  std::vector<bool> ReadListBool();
  std::vector<int64_t> ReadListLong();

  Vec3 ReadVec3();
  VehicleType ReadVehicleType() { return static_cast<VehicleType>(ReadInt()); }
  WeaponType ReadWeaponType() { return static_cast<WeaponType>(ReadInt()); }
  BulletType ReadBulletType() { return static_cast<BulletType>(ReadInt()); }
  LevelType ReadLevelType() { return static_cast<LevelType>(ReadInt()); }
  CarUnlockWay ReadCarUnlockWay() { return static_cast<CarUnlockWay>(ReadInt()); }

  int64_t ReadLong();
  int16_t ReadShort();
  uint16_t ReadUnsignedShort();
  char16_t ReadChar();
  int8_t ReadByte();
  uint8_t ReadUnsignedByte();
  double ReadDouble();

  // Fills buffer[offset, offset + length). A null buffer, a closed stream, or a range outside the
  // buffer fail with DataStreamError / std::out_of_range before anything is read.
  void ReadFully(uint8_t* buffer, size_t bufferSize, int offset, int length);

  // Bytes left; 0 once closed.
  int64_t Available() const;
  // Skips at most count bytes and returns how many were skipped (fewer at the end of the data).
  int64_t Skip(int64_t count);
  void Close();

  // Used by the table owner to step over the rest of a block after a failure.
  size_t Position() const { return position_; }
  void Seek(size_t position);

  // Capacity of the string scratch buffer shared by every reader of this thread.
  static size_t StringScratchCapacity();

 private:
  const uint8_t* Take(size_t count);
  void Require(size_t count) const;

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool closed_ = false;
};

}  // namespace game
