#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Layers.h"
#include "game/core/MD5.h"
#include "game/core/StringExtension.h"
#include "game/core/Utils.h"
#include "platform/core/Utf8.h"

namespace game {
namespace {

TEST(StringExtensionTest, ToLowerCopiesOnlyWhenNeeded) {
  EXPECT_EQ(StringExtension::toLower(StringExtension::SharedText{}), nullptr);

  auto plain = std::make_shared<const std::string>("car_body 12 é");
  EXPECT_EQ(StringExtension::toLower(plain), plain);  // the same object

  auto mixed = std::make_shared<const std::string>("Entities/CarA");
  auto lowered = StringExtension::toLower(mixed);
  EXPECT_NE(lowered, mixed);
  EXPECT_EQ(*lowered, "entities/cara");
  EXPECT_EQ(*mixed, "Entities/CarA");

  std::string storage;
  const std::string text = "abc";
  EXPECT_EQ(&StringExtension::toLower(text, storage), &text);
  // An ASCII capital lowers the whole text, other scripts included; without one nothing changes.
  struct Case {
    const char* text;
    const char* lowered;
  };
  for (const Case c : {Case{"ÀB", "àb"}, Case{"Straße ÜBER", "straße über"}, Case{"ΣΑΣ Omega", "σασ omega"},
                       Case{"Москва X", "москва x"}, Case{"İSTANBUL", "istanbul"}, Case{"Ａ全角A", "ａ全角a"},
                       Case{"À", "À"}, Case{"X\xC3(\xFF", "x\xC3(\xFF"}})  // ill-formed bytes stay
    EXPECT_EQ(StringExtension::toLower(std::string(c.text), storage), c.lowered) << c.text;
}

TEST(MD5Test, MatchesTheReferenceSuite) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // 55, 56 and 64 bytes: the padding fits in the last block, needs a second one, fills a block.
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
      {"多次添加事件", "e2ebbd0fc16315538675ed743875c649"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(MD5::Get(text), digest) << text;
  const std::vector<std::uint8_t> bytes = {0x61, 0x62, 0x63};
  EXPECT_EQ(MD5::Get(bytes), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(UtilsTest, NameToLayerMasks) {
  EXPECT_EQ(Utils::NameToLayer({}), 0);
  EXPECT_EQ(Utils::NameToLayer({"CarBody", "Obstacle"}), (1 << 10) | (1 << 20));
  EXPECT_EQ(Utils::NameToLayer({"Ignore Raycast", "Default"}), 0b101);
  EXPECT_EQ(Utils::NameToLayer({"NoSuchLayer"}), INT32_MIN);  // index -1 sets bit 31
  EXPECT_EQ(Utils::NameToLayer({"Wheel", "Wheel"}), 1 << 11);
  EXPECT_EQ(Layers::NameToLayer("Acceleration"), 18);
  EXPECT_EQ(Layers::LayerToName(5), "UI");
}

TEST(UtilsTest, EncryptDecryptRoundTripAndRejection) {
  for (std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar", "{\"blocks\":[]}", "关卡 1"}) {
    EXPECT_EQ(Utils::DecryptString(Utils::EncryptString(text)), text);
  }
  EXPECT_EQ(Utils::EncryptString("foobar"), "Zm9vYmFy");
  EXPECT_EQ(Utils::EncryptString("fo"), "Zm8=");
  EXPECT_EQ(Utils::DecryptString("Zm9v\r\nYmFy\n"), "foobar");  // line-wrapped files decode

  // Each of these must come back exactly as it went in.
  const std::vector<std::string> unchanged = {
      "{\"blocks\":[{\"id\":1}]}",  // plain JSON
      "Zm9vYmF",                    // length not a multiple of 4
      "Zm=vYmFy",                   // padding in the middle
      "Zm9vYmF=Zm9v",               // padding before the end
      "Zm9v YmF*",                  // character outside the alphabet
      "/w==",                       // decodes to 0xFF: not UTF-8
      "test",                       // Base64-shaped word whose bytes are not UTF-8
  };
  for (const auto& text : unchanged) EXPECT_EQ(Utils::DecryptString(text), text) << text;
  EXPECT_EQ(Utils::EncryptString("\xff\xfe"), "\xff\xfe");
}

TEST(Utf8Test, ValidationAndSanitizing) {
  EXPECT_TRUE(engine::IsValidUtf8("abc é 多 😀"));
  for (std::string bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "\x80"}) {
    EXPECT_FALSE(engine::IsValidUtf8(bad));
    EXPECT_EQ(engine::SanitizeUtf8(bad).substr(0, 3), "\xef\xbf\xbd");
  }
  const std::uint8_t le[] = {'h', 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8};  // h, U+1F600, lone surrogate
  EXPECT_EQ(engine::Utf16ToUtf8(le, false), "h😀\xef\xbf\xbd");
}

}  // namespace
}  // namespace game
