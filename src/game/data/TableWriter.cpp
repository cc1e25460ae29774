/*
 * Appends values to a byte buffer, most significant byte first, and joins table blocks into an
 * image. Wider types are reduced to WriteInt or WriteUnsignedShort, which fix the byte order. The
 * builder keeps each block's rows in a separate writer because the header before them needs their
 * final length and count, and it adds the headers only when Bytes is called.
 */
#include "game/data/TableWriter.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace game {

void TableWriter::WriteInt(int32_t v) {
  // Shifting the unsigned form keeps the bit pattern: 258 becomes 00 00 01 02 and -2 becomes FF FF
  // FF FE.
  auto u = static_cast<uint32_t>(v);
  bytes_.push_back(static_cast<uint8_t>(u >> 24));
  bytes_.push_back(static_cast<uint8_t>(u >> 16));
  bytes_.push_back(static_cast<uint8_t>(u >> 8));
  bytes_.push_back(static_cast<uint8_t>(u));
}

// Stores the bit pattern, not a rounded number: 1.0f becomes 3F 80 00 00.
void TableWriter::WriteFloat(float v) { WriteInt(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }

void TableWriter::WriteBoolean(bool v) { bytes_.push_back(v ? 1 : 0); }

void TableWriter::WriteListCount(size_t count) {
  // Throws before the count is written; a plain cast would wrap 65536 to 0 and leave the elements
  // unaccounted for.
  if (count > 0xFFFF)
    throw std::length_error("list of " + std::to_string(count) + " elements (at most 65535)");
  WriteUnsignedShort(static_cast<uint16_t>(count));
}

void TableWriter::WriteUTF(std::string_view v) {
  if (v.size() > 0xFFFF)
    throw std::length_error("string of " + std::to_string(v.size()) + " bytes (at most 65535)");
  WriteUnsignedShort(static_cast<uint16_t>(v.size()));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

void TableWriter::WriteListInt(const std::vector<int>& v) {
  WriteListCount(v.size());
  for (int x : v) WriteInt(x);
}

void TableWriter::WriteListFloat(const std::vector<float>& v) {
  WriteListCount(v.size());
  for (float x : v) WriteFloat(x);
}

void TableWriter::WriteListString(const std::vector<std::string>& v) {
  WriteListCount(v.size());
  // An overlong string throws after the count and the earlier strings are in the buffer, so the
  // buffer then holds a partial list.
  for (const auto& x : v) WriteUTF(x);
}

void TableWriter::WriteListBool(const std::vector<bool>& v) {
  WriteListCount(v.size());
  for (bool x : v) WriteBoolean(x);
}

void TableWriter::WriteListLong(const std::vector<int64_t>& v) {
  WriteListCount(v.size());
  for (int64_t x : v) WriteLong(x);
}

void TableWriter::WriteVec3(const Vec3& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
}

void TableWriter::WriteLong(int64_t v) {
  auto u = static_cast<uint64_t>(v);
  // High half first: 4294967298 is written as the ints 1 and 2.
  WriteInt(static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
  WriteInt(static_cast<int32_t>(static_cast<uint32_t>(u)));
}

void TableWriter::WriteShort(int16_t v) { WriteUnsignedShort(static_cast<uint16_t>(v)); }

void TableWriter::WriteUnsignedShort(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  bytes_.push_back(static_cast<uint8_t>(v));
}

void TableWriter::WriteByte(uint8_t v) { bytes_.push_back(v); }

void TableWriter::WriteDouble(double v) { WriteLong(static_cast<int64_t>(std::bit_cast<uint64_t>(v))); }

void TableWriter::WriteBytes(std::span<const uint8_t> v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }

void TableWriter::WriteRawBlock(int tableId, int rowCount, std::span<const uint8_t> rowBytes) {
  WriteInt(tableId);
  // Covers the rows only, not the 12 header bytes.
  WriteInt(static_cast<int32_t>(rowBytes.size()));
  WriteInt(rowCount);
  WriteBytes(rowBytes);
}

// At most one unsealed block exists per table, since a new one is made only when the search fails.
// The pointer is good only until blocks_ grows again, so callers must use it at once.
TableImageBuilder::Block* TableImageBuilder::OpenBlock(int tableId) {
  for (Block& block : blocks_) {
    // Sealed blocks take no more rows. An open block that precedes a sealed one still collects
    // later rows at its earlier place in the image.
    if (block.tableId == tableId && !block.sealed) return &block;
  }
  Block& block = blocks_.emplace_back();
  block.tableId = tableId;
  return &block;
}

TableImageBuilder& TableImageBuilder::AddRawBlock(int tableId, int rowCount,
                                                  std::span<const uint8_t> rowBytes, int byteLength) {
  Block& block = blocks_.emplace_back();
  block.tableId = tableId;
  // The row count and length are kept as given, without comparison to rowBytes, so the header may
  // disagree with the content.
  block.rowCount = rowCount;
  block.byteLength = byteLength;
  block.sealed = true;
  block.rows.WriteBytes(rowBytes);
  return *this;
}

std::vector<uint8_t> TableImageBuilder::Bytes() const {
  TableWriter out;
  for (const Block& block : blocks_) {
    const auto& rows = block.rows.Bytes();
    out.WriteInt(block.tableId);
    // Only a negative length is replaced by the real one; an explicit 0 is written as 0.
    out.WriteInt(block.byteLength >= 0 ? block.byteLength : static_cast<int32_t>(rows.size()));
    out.WriteInt(block.rowCount);
    out.WriteBytes(rows);
  }
  return out.Take();
}

void TableImageBuilder::LoadInto(GameDataManager& manager) const {
  manager.Clear();
  manager.loadAll(Bytes());
}

}  // namespace game
