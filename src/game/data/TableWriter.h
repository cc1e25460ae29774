#pragma once
// Writes the big-endian table image: TableWriter holds the primitive encodings (the inverse of
// DataInputStream), TableImageBuilder assembles whole images from rows, e.g. for tests:
//
//   game::TableImageBuilder builder;
//   builder.Add(game::AnythingBean{.m_id = 11, .m_intValue = 1}).Add(theme).Add(level);
//   builder.LoadInto(game::GameDataManager::Instance());  // Clear(), then loadAll(builder.Bytes())
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/data/Vec3.h"

namespace game {

class TableWriter {
 public:
  void WriteInt(int32_t v);
  void WriteFloat(float v);
  void WriteBoolean(bool v);
  // Throws std::length_error above 65535 bytes (the count is 16 bits).
  void WriteUTF(std::string_view v);
  // Lists throw std::length_error above 65535 elements.
  void WriteListInt(const std::vector<int>& v);
  void WriteListFloat(const std::vector<float>& v);
  void WriteListString(const std::vector<std::string>& v);
  void WriteListBool(const std::vector<bool>& v);
  void WriteListLong(const std::vector<int64_t>& v);
  void WriteVec3(const Vec3& v);
  void WriteLong(int64_t v);
  void WriteShort(int16_t v);
  void WriteUnsignedShort(uint16_t v);
  void WriteByte(uint8_t v);
  void WriteDouble(double v);
  void WriteBytes(std::span<const uint8_t> v);

  // One table block: table id, byte length of the rows, row count, rows.
  template <class Bean>
  void WriteBlock(const std::vector<Bean>& rows) {
    TableWriter body;
    for (const Bean& row : rows) row.WriteData(body);
    WriteRawBlock(Bean::kTableId, static_cast<int>(rows.size()), body.Bytes());
  }
  void WriteRawBlock(int tableId, int rowCount, std::span<const uint8_t> rowBytes);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void WriteListCount(size_t count);
  std::vector<uint8_t> bytes_;
};

class TableImageBuilder {
 public:
  // Appends a row to this table's block (one block per table, in order of first use).
  template <class Bean>
  TableImageBuilder& Add(const Bean& row) {
    Block* block = OpenBlock(Bean::kTableId);
    row.WriteData(block->rows);
    ++block->rowCount;
    return *this;
  }
  template <class Bean>
  TableImageBuilder& AddAll(const std::vector<Bean>& rows) {
    for (const Bean& row : rows) Add(row);
    return *this;
  }
  // Appends a block of its own, even when the table already has one (a later block replaces an
  // earlier one on loading).
  template <class Bean>
  TableImageBuilder& AddBlock(const std::vector<Bean>& rows) {
    Block& block = blocks_.emplace_back();
    block.tableId = Bean::kTableId;
    block.sealed = true;
    for (const Bean& row : rows) row.WriteData(block.rows);
    block.rowCount = static_cast<int>(rows.size());
    return *this;
  }
  // Appends a hand-made block; byteLength < 0 means the real length of rowBytes.
  TableImageBuilder& AddRawBlock(int tableId, int rowCount, std::span<const uint8_t> rowBytes,
                                 int byteLength = -1);

  std::vector<uint8_t> Bytes() const;
  // Clears the manager, then loads the image into it.
  void LoadInto(GameDataManager& manager) const;

 private:
  struct Block {
    int tableId = 0;
    int rowCount = 0;
    int byteLength = -1;
    bool sealed = false;
    TableWriter rows;
  };
  Block* OpenBlock(int tableId);
  std::vector<Block> blocks_;
};

}  // namespace game
