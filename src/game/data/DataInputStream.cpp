/*
 * Decodes big-endian values from a byte span that is viewed, not copied, so the bytes must outlive
 * the reader. Values are fetched through Take, which calls Require before it moves position_, so a
 * fetch that fails leaves the position where it was. Strings and lists start with an unsigned
 * 16-bit count, and the list readers check the data left against that count before they allocate.
 * Once closed, fetching a value throws, while Available, Skip and Seek quietly do nothing.
 */
#include "game/data/DataInputStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "game/data/DataStreamError.h"
#include "platform/core/Utf8.h"

namespace game {
namespace {

constexpr size_t kInitialStringScratch = 5120;

// One scratch buffer for string bytes instead of one allocation per string. Per thread, so that
// readers on different threads (tools, tests) cannot race on it.
std::vector<uint8_t>& StringScratch() {
  thread_local std::vector<uint8_t> scratch(kInitialStringScratch);
  return scratch;
}

uint32_t BigEndian32(const uint8_t* p) {
  // Bytes are widened to unsigned before shifting, so a top byte of 128 or more never passes
  // through the sign bit of int. Bytes 00 00 01 02 give 258.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t BigEndian64(const uint8_t* p) { return (uint64_t{BigEndian32(p)} << 32) | BigEndian32(p + 4); }

}  // namespace

DataInputStream::DataInputStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

// position_ never passes the end, because Take, Skip and Seek all stop there, so the subtraction
// cannot wrap. With 10 bytes and position 8, asking for 4 compares 2 < 4 and throws.
void DataInputStream::Require(size_t count) const {
  if (closed_) throw DataStreamError("Stream is null");
  if (bytes_.size() - position_ < count) throw EndOfStreamError();
}

const uint8_t* DataInputStream::Take(size_t count) {
  Require(count);
  const uint8_t* p = bytes_.data() + position_;
  position_ += count;
  return p;
}

int32_t DataInputStream::ReadInt() { return static_cast<int32_t>(BigEndian32(Take(4))); }

float DataInputStream::ReadFloat() { return std::bit_cast<float>(BigEndian32(Take(4))); }

bool DataInputStream::ReadBoolean() { return *Take(1) != 0; }

std::string DataInputStream::ReadUTF() {
  size_t n = ReadUnsignedShort();
  if (n == 0) return {};
  const uint8_t* p = Take(n);
  std::vector<uint8_t>& scratch = StringScratch();
  // The buffer grows only for strings longer than its current size and never shrinks; the 16-bit
  // count caps it at 65535 bytes.
  if (scratch.size() < n) scratch.assign(n, 0);
  std::memcpy(scratch.data(), p, n);
  return engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(scratch.data()), n));
}

std::vector<int> DataInputStream::ReadListInt() {
  size_t n = ReadUnsignedShort();
  // Checked before the vector is allocated: a count of 65535 needs 262140 bytes, and a shorter
  // stream throws here. After this the loop cannot run out of data.
  Require(n * 4);
  std::vector<int> out(n);
  for (auto& v : out) v = ReadInt();
  return out;
}

std::vector<float> DataInputStream::ReadListFloat() {
  size_t n = ReadUnsignedShort();
  Require(n * 4);
  std::vector<float> out(n);
  for (auto& v : out) v = ReadFloat();
  return out;
}

std::vector<std::string> DataInputStream::ReadListString() {
  size_t n = ReadUnsignedShort();
  // This is only a lower bound, so a later ReadUTF can still throw part-way, leaving the position
  // inside the list.
  Require(n * 2);  // every string has at least its byte count
  std::vector<std::string> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(ReadUTF());
  return out;
}

std::vector<bool> DataInputStream::ReadListBool() {
  size_t n = ReadUnsignedShort();
  Require(n);
  std::vector<bool> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = ReadBoolean();
  return out;
}

std::vector<int64_t> DataInputStream::ReadListLong() {
  size_t n = ReadUnsignedShort();
  Require(n * 8);
  std::vector<int64_t> out(n);
  for (auto& v : out) v = ReadLong();
  return out;
}

Vec3 DataInputStream::ReadVec3() {
  Vec3 v;
  // Separate statements fix the read order as x, y, z.
  v.x = ReadFloat();
  v.y = ReadFloat();
  v.z = ReadFloat();
  return v;
}

int64_t DataInputStream::ReadLong() { return static_cast<int64_t>(BigEndian64(Take(8))); }

int16_t DataInputStream::ReadShort() { return static_cast<int16_t>(ReadUnsignedShort()); }

uint16_t DataInputStream::ReadUnsignedShort() {
  const uint8_t* p = Take(2);
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

char16_t DataInputStream::ReadChar() { return static_cast<char16_t>(ReadUnsignedShort()); }

int8_t DataInputStream::ReadByte() { return static_cast<int8_t>(*Take(1)); }

uint8_t DataInputStream::ReadUnsignedByte() { return *Take(1); }

double DataInputStream::ReadDouble() { return std::bit_cast<double>(BigEndian64(Take(8))); }

void DataInputStream::ReadFully(uint8_t* buffer, size_t bufferSize, int offset, int length) {
  if (closed_) throw DataStreamError("Stream is null");
  if (buffer == nullptr) throw DataStreamError("buffer is null");
  // The offset is tested first so that bufferSize - offset cannot wrap. For a buffer of 8, offset
  // 6 and length 3 fail because 3 > 2.
  if (offset < 0 || length < 0 || static_cast<size_t>(offset) > bufferSize ||
      static_cast<size_t>(length) > bufferSize - static_cast<size_t>(offset)) {
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the size of the buffer.");
  }
  if (length == 0) return;
  std::memcpy(buffer + offset, Take(static_cast<size_t>(length)), static_cast<size_t>(length));
}

int64_t DataInputStream::Available() const {
  if (closed_) return 0;
  return static_cast<int64_t>(bytes_.size() - position_);
}

int64_t DataInputStream::Skip(int64_t count) {
  // Never moves backwards: a zero or negative count is ignored.
  if (count <= 0) return 0;
  int64_t skipped = std::min(count, Available());
  position_ += static_cast<size_t>(skipped);
  return skipped;
}

void DataInputStream::Close() {
  closed_ = true;
  bytes_ = {};
  position_ = 0;
}

void DataInputStream::Seek(size_t position) {
  if (closed_) return;
  // May move either way; a target past the end becomes the end, which keeps the subtraction in
  // Require valid.
  position_ = std::min(position, bytes_.size());
}

size_t DataInputStream::StringScratchCapacity() { return StringScratch().size(); }

}  // namespace game
