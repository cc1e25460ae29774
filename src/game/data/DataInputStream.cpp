#include "game/data/DataInputStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "game/data/DataStreamError.h"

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
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t BigEndian64(const uint8_t* p) { return (uint64_t{BigEndian32(p)} << 32) | BigEndian32(p + 4); }

// Length of the well-formed UTF-8 sequence at p, or 0 when it is ill-formed (overlong forms,
// surrogates and values above U+10FFFF included).
size_t Utf8SequenceLength(const uint8_t* p, size_t left) {
  uint8_t b0 = p[0];
  if (b0 < 0x80) return 1;
  auto cont = [&](size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;
    if (b0 == 0xED && p[1] > 0x9F) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b0 == 0xF0 && p[1] < 0x90) return 0;
    if (b0 == 0xF4 && p[1] > 0x8F) return 0;
    return 4;
  }
  return 0;
}

std::string DecodeUtf8(const uint8_t* p, size_t n) {
  size_t valid = 0;
  while (valid < n) {
    size_t len = Utf8SequenceLength(p + valid, n - valid);
    if (len == 0) break;
    valid += len;
  }
  if (valid == n) return std::string(reinterpret_cast<const char*>(p), n);
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    }
  }
  return out;
}

}  // namespace

DataInputStream::DataInputStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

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
  if (scratch.size() < n) scratch.assign(n, 0);
  std::memcpy(scratch.data(), p, n);
  return DecodeUtf8(scratch.data(), n);
}

std::vector<int> DataInputStream::ReadListInt() {
  size_t n = ReadUnsignedShort();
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
  position_ = std::min(position, bytes_.size());
}

size_t DataInputStream::StringScratchCapacity() { return StringScratch().size(); }

}  // namespace game
