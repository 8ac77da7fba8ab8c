// The number readers side by side: each rule on the same inputs.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavimor {
namespace {

// Puts one table of texts through five readers, so that each row shows where their rules part,
// then tries the hexadecimal reader alone. shown widens every result to long and turns a refusal
// into kNone, which lets one row hold the answers of readers of different widths. The signed
// 32-bit readers can return -999999 themselves, so no row may use a text with that value.
constexpr long kNone = -999999;  // the reader refuses the text

template <typename T>
long shown(std::optional<T> value) {
  return value ? static_cast<long>(*value) : kNone;
}

TEST(NumberReaders, EachRuleOnTheSameTexts) {
  struct Case {
    std::string text;
    // The modulo columns wrap where others refuse: 70000 gives 70000 - 65536 = 4464, and twenty
    // nines give 65535, because 10^20 is a multiple of 65536.
    long unsignedMod, signedMod, decimal9, signed32, signedOrHex32;
  } cases[] = {
      {"42", 42, 42, 42, 42, 42},
      {"", kNone, kNone, kNone, kNone, kNone},
      {"0", 0, 0, 0, 0, 0},
      {"70000", 4464, 4464, 70000, 70000, 70000},
      {"-1", kNone, 65535, kNone, -1, -1},
      {"+7", kNone, 7, kNone, 7, 7},
      {"-", kNone, kNone, kNone, kNone, kNone},
      {"  12", kNone, kNone, kNone, 12, 12},
      {"12 ", kNone, kNone, kNone, kNone, kNone},
      {"$FF", kNone, kNone, kNone, kNone, 255},
      {"-$10", kNone, kNone, kNone, kNone, -16},
      {"1a", kNone, kNone, kNone, kNone, kNone},
      {"2147483647", 65535, 65535, kNone, 2147483647, 2147483647},
      {"2147483648", 0, 0, kNone, kNone, kNone},
      {"-2147483648", kNone, 0, kNone, -2147483648L, -2147483648L},
      {"123456789", 52501, 52501, 123456789, 123456789, 123456789},
      {"1234567890", 722, 722, kNone, 1234567890, 1234567890},
      {"99999999999999999999", 65535, 65535, kNone, kNone, kNone},
  };
  for (const Case& c : cases) {
    // The quotes make blanks and the empty text visible in a failure message.
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(shown(readUnsignedModulo65536(c.text)), c.unsignedMod);
    EXPECT_EQ(shown(readSignedModulo65536(c.text)), c.signedMod);
    // With nine digits allowed, 1234567890 is refused for its length, although it fits 32 bits.
    EXPECT_EQ(shown(readUnsignedDecimal(c.text, 9)), c.decimal9);
    EXPECT_EQ(shown(readSignedDecimal32(c.text)), c.signed32);
    EXPECT_EQ(shown(readSignedDecimalOrHex32(c.text)), c.signedOrHex32);
  }
}

TEST(NumberReaders, Hexadecimal) {
  EXPECT_EQ(readUnsignedHex32("6a1B2c3d"), 0x6a1b2c3du);
  EXPECT_EQ(readUnsignedHex32("ffffffff"), 0xffffffffu);
  // Nine digits, one past the limit; the value, 2^32, would not fit either.
  EXPECT_EQ(readUnsignedHex32("100000000"), std::nullopt);
  EXPECT_EQ(readUnsignedHex32(""), std::nullopt);
  EXPECT_EQ(readUnsignedHex32("12g"), std::nullopt);
}

}  // namespace
}  // namespace tavimor
