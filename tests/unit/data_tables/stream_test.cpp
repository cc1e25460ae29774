// The big-endian reader against hand-written bytes, and the writer as its inverse.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "game/data/DataInputStream.h"
#include "game/data/DataStreamError.h"
#include "game/data/TableWriter.h"

namespace {

using game::DataInputStream;
using Bytes = std::vector<uint8_t>;

TEST(DataInputStream, DecodesBigEndianPrimitives) {
  Bytes b = {0xFF, 0xFF, 0xFF, 0xFE,                          // int -2
             0x3F, 0x80, 0x00, 0x00,                          // float 1.0
             0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,  // long, high word first
             0xFF, 0xFE,                                      // short -2
             0xFF, 0xFE,                                      // unsigned short 65534
             0x4E, 0x2D,                                      // char U+4E2D
             0xFF,                                            // byte -1
             0xFF,                                            // unsigned byte 255
             0x3F, 0xF8, 0,    0,    0,    0,    0,    0,     // double 1.5
             0x02, 0x00,                                      // bools: nonzero is true
             0xC1, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x3F, 0x00, 0x00, 0x00,  // Vec3 -10, ~0, 0.5
             0x00, 0x00, 0x00, 0x03};                                                 // enum value 3
  // The data carries no type tags, so the reads must follow the order of the bytes above. One read
  // of the wrong width would shift all later values.
  DataInputStream in(b);
  EXPECT_EQ(in.ReadInt(), -2);
  EXPECT_EQ(in.ReadFloat(), 1.0f);
  // The high word is 1 and the low word 2, so the value is 2^32 + 2. Swapped words would give 2 *
  // 2^32 + 1.
  EXPECT_EQ(in.ReadLong(), (int64_t{1} << 32) + 2);
  EXPECT_EQ(in.ReadShort(), -2);
  // The same two bytes as the short before it, FF FE, now read without a sign: 65534 instead of
  // -2.
  EXPECT_EQ(in.ReadUnsignedShort(), 65534);
  EXPECT_EQ(in.ReadChar(), u'\u4E2D');
  EXPECT_EQ(in.ReadByte(), -1);
  EXPECT_EQ(in.ReadUnsignedByte(), 255);
  EXPECT_EQ(in.ReadDouble(), 1.5);
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_FALSE(in.ReadBoolean());
  game::Vec3 v = in.ReadVec3();
  EXPECT_EQ(v.x, -10.0f);
  // The bit pattern 00000001 is the smallest positive float, about 1.4e-45, so it has to be
  // compared with zero, not with a rounded decimal.
  EXPECT_GT(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.5f);
  // The enum is stored as a 4-byte integer, here 3.
  EXPECT_EQ(in.ReadCarUnlockWay(), game::CarUnlockWay::Diamond);
  // Nothing is left over, which confirms that the widths of all the reads add up to the input.
  EXPECT_EQ(in.Available(), 0);
}

TEST(DataInputStream, ReadsStrings) {
  // Each repetition adds 20 bytes, nine for the three Chinese characters and eleven for the rest,
  // so the text ends at 9000 bytes. That still fits the 16-bit length in front of a string.
  std::string longText;
  while (longText.size() < 9000) longText += "长文本 long text ";
  game::TableWriter w;
  w.WriteUTF("");
  w.WriteUTF("é漢");
  w.WriteUTF(longText);
  // The count and bytes are written one by one to get a string that is not valid UTF-8. The count
  // covers the three raw bytes, not the decoded text.
  w.WriteUnsignedShort(3);  // ill-formed UTF-8: a stray continuation byte and a truncated sequence
  w.WriteByte(0x80);
  w.WriteByte('a');
  w.WriteByte(0xE6);
  // Reads back correctly only if the ill-formed string before it consumed exactly its three bytes.
  w.WriteUTF("after");

  DataInputStream in(w.Bytes());
  EXPECT_EQ(in.ReadUTF(), "");
  EXPECT_EQ(in.ReadUTF(), "é漢");
  EXPECT_EQ(in.ReadUTF(), longText);
  // The scratch buffer belongs to the class, not to one stream, and must have grown to hold the
  // long text.
  EXPECT_GE(DataInputStream::StringScratchCapacity(), longText.size());
  // Each bad piece becomes one U+FFFD and the valid 'a' between them is kept, so three bytes of
  // input turn into seven.
  EXPECT_EQ(in.ReadUTF(),
            "\xEF\xBF\xBD"
            "a"
            "\xEF\xBF\xBD");
  EXPECT_EQ(in.ReadUTF(), "after");
}

TEST(DataInputStream, WriterAndReaderAgreeOnEveryList) {
  game::TableWriter w;
  w.WriteListInt({1, -2, INT32_MIN});
  w.WriteListFloat({0.5f, -3e38f});
  w.WriteListString({"", "x", "漢字"});
  w.WriteListBool({true, false, true});
  w.WriteListLong({INT64_MIN, 7});
  // An empty list still writes its count, so it must be read back like the others for the stream
  // to end at zero.
  w.WriteListInt({});

  DataInputStream in(w.Bytes());
  EXPECT_EQ(in.ReadListInt(), (std::vector<int>{1, -2, INT32_MIN}));
  EXPECT_EQ(in.ReadListFloat(), (std::vector<float>{0.5f, -3e38f}));
  EXPECT_EQ(in.ReadListString(), (std::vector<std::string>{"", "x", "漢字"}));
  EXPECT_EQ(in.ReadListBool(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(in.ReadListLong(), (std::vector<int64_t>{INT64_MIN, 7}));
  EXPECT_TRUE(in.ReadListInt().empty());
  EXPECT_EQ(in.Available(), 0);
}

// Every read that runs out of data inside its value fails with end of stream.
TEST(DataInputStream, TruncatedValuesFailWithEndOfStream) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<void(DataInputStream&)> read;
  };
  // Each input stops short of what its read needs. The int list promises two values, eight bytes,
  // but holds six; the huge list promises 65535 floats and holds one.
  const std::vector<Case> cases = {
      {"int", {0, 0, 1}, [](DataInputStream& in) { in.ReadInt(); }},
      {"float", {0x3F}, [](DataInputStream& in) { in.ReadFloat(); }},
      {"bool", {}, [](DataInputStream& in) { in.ReadBoolean(); }},
      {"long", {0, 0, 0, 0, 0, 0, 0}, [](DataInputStream& in) { in.ReadLong(); }},
      {"double", {0, 0, 0, 0}, [](DataInputStream& in) { in.ReadDouble(); }},
      {"short", {1}, [](DataInputStream& in) { in.ReadShort(); }},
      {"string count", {0}, [](DataInputStream& in) { in.ReadUTF(); }},
      {"string bytes", {0, 4, 'a', 'b', 'c'}, [](DataInputStream& in) { in.ReadUTF(); }},
      {"int list", {0, 2, 0, 0, 0, 1, 0, 0}, [](DataInputStream& in) { in.ReadListInt(); }},
      {"huge list count", {0xFF, 0xFF, 0, 0, 0, 1}, [](DataInputStream& in) { in.ReadListFloat(); }},
      {"string list", {0, 2, 0, 1, 'a'}, [](DataInputStream& in) { in.ReadListString(); }},
      {"vec3", {0, 0, 0, 0, 0, 0, 0, 0}, [](DataInputStream& in) { in.ReadVec3(); }},
  };
  for (const Case& c : cases) {
    DataInputStream in(c.bytes);
    EXPECT_THROW(c.read(in), game::EndOfStreamError) << c.name;
  }
}

TEST(DataInputStream, ReadFullyChecksItsArguments) {
  Bytes data = {1, 2, 3, 4};
  // Filled with 9 so that bytes ReadFully does not write can be recognised afterwards.
  uint8_t buffer[4] = {9, 9, 9, 9};
  struct Case {
    const char* name;
    uint8_t* buffer;
    int offset;
    int length;
    const char* message;  // nullptr: index out of range
  };
  const Case failures[] = {
      {"null buffer", nullptr, 0, 1, "buffer is null"}, {"negative length", buffer, 0, -1, nullptr},
      {"negative offset", buffer, -1, 1, nullptr},      {"range past the end", buffer, 2, 3, nullptr},
      {"offset past the end", buffer, 5, 0, nullptr},
  };
  for (const Case& c : failures) {
    DataInputStream in(data);
    try {
      // The offset counts into the destination buffer, not into the stream. Offset 2 with length 3
      // would end at 5 in a buffer of 4, and offset 5 is refused even for zero bytes.
      in.ReadFully(c.buffer, sizeof buffer, c.offset, c.length);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const std::out_of_range&) {
      // A case that names a message must not arrive here: the null buffer is reported as a stream
      // error, bad ranges as out_of_range.
      EXPECT_EQ(c.message, nullptr) << c.name;
    } catch (const game::DataStreamError& e) {
      ASSERT_NE(c.message, nullptr) << c.name;
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    // The arguments are checked before the first byte is taken, so a rejected call leaves the
    // position unchanged.
    EXPECT_EQ(in.Available(), 4) << c.name << ": nothing may be consumed";
  }

  DataInputStream in(data);
  in.ReadFully(buffer, sizeof buffer, 0, 0);
  EXPECT_EQ(in.Available(), 4);
  // Copies stream bytes 1, 2, 3 to positions 1 to 3, so buffer[0] keeps its 9 and a single byte
  // remains in the stream.
  in.ReadFully(buffer, sizeof buffer, 1, 3);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[3], 3);
  // Two bytes fit the buffer, but the stream has one left, so this fails for lack of data, not for
  // its arguments.
  EXPECT_THROW(in.ReadFully(buffer, sizeof buffer, 0, 2), game::EndOfStreamError);

  in.Close();
  try {
    // One byte was still unread before Close, so this failure comes from the closed state and has
    // its own message.
    in.ReadFully(buffer, sizeof buffer, 0, 1);
    ADD_FAILURE() << "closed stream read";
  } catch (const game::DataStreamError& e) {
    EXPECT_STREQ(e.what(), "Stream is null");
  }
}

TEST(DataInputStream, SkipStopsAtTheEndAndCloseDropsTheData) {
  Bytes data(10, 0);
  DataInputStream in(data);
  // Skip returns how far it really moved: 4 of 10 bytes, then 6 when asked for 100. A negative
  // count moves nothing, so it cannot be used to step back.
  EXPECT_EQ(in.Skip(4), 4);
  EXPECT_EQ(in.Available(), 6);
  EXPECT_EQ(in.Skip(-3), 0);
  EXPECT_EQ(in.Skip(100), 6);
  EXPECT_EQ(in.Available(), 0);
  EXPECT_EQ(in.Skip(1), 0);

  DataInputStream other(data);
  other.Close();
  // None of the ten bytes had been read, yet closing leaves nothing available and later reads
  // throw.
  EXPECT_EQ(other.Available(), 0);
  EXPECT_THROW(other.ReadInt(), game::DataStreamError);
}

}  // namespace
