// What the screen shows for the bytes of code page 437.
#include <gtest/gtest.h>

#include "platform/code_pages.h"

namespace tavimor {
namespace {

// Pins a few bytes to their glyphs by hand, then sends bytes 1 to 255 through both conversions, so
// that a glyph that leads back to another byte shows as a failed round trip.
TEST(Cp437, GlyphsBothWays) {
  EXPECT_EQ(cp437ToUnicode(176), U'\u2591');
  EXPECT_EQ(cp437ToUnicode(201), U'\u2554');
  EXPECT_EQ(cp437ToUnicode(132), U'\u00e4');
  EXPECT_EQ(cp437ToUnicode(225), U'\u00df');
  EXPECT_EQ(cp437ToUnicode(1), U'\u263a');
  EXPECT_EQ(cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(unicodeToCp437(U'\u00e4'), 132);
  EXPECT_EQ(cp437ToUtf8("\x8e"), "\xc3\x84");
}

TEST(Cp437, EveryByteButZeroIsTheByteOfItsGlyph) {
  // Byte 0 stays out of the loop: its glyph is the blank, which goes back to 32.
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b);
  }
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(unicodeToCp437(U'Ж'), -1);
  EXPECT_EQ(unicodeToCp437(0x110000), -1);
}

TEST(Cp437, TextFromUtf8) {
  EXPECT_EQ(recodeText("Tavimor 1.3\xc3\x9f", CodePage::Utf8, CodePage::Cp437), "Tavimor 1.3\xe1");
}

}  // namespace
}  // namespace tavimor
