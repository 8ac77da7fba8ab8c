// Letter case set aside.
#include <gtest/gtest.h>

#include "platform/code_pages.h"

namespace tavimor {
namespace {

// Checks foldCase on a table of single characters, with capitals, small letters and caseless
// characters among them, then foldCaseText on a whole Cyrillic string.
TEST(CodePages, FoldCase) {
  struct Case {
    char32_t c;
    char32_t folded;
  } cases[] = {
      {U'A', U'a'},     {U'z', U'z'},     {U'1', U'1'},     {0xC4, 0xE4},     {0xD7, 0xD7},
      {0xDF, 0xDF},     {0xDE, 0xFE},     {0x0100, 0x0101}, {0x0141, 0x0142}, {0x0178, 0x00FF},
      {0x0401, 0x0451}, {0x0416, 0x0436}, {0x0436, 0x0436}, {0x0462, 0x0463}, {0x04C1, 0x04C2},
      {0x0391, 0x03B1}, {0x03A9, 0x03C9}, {0x0386, 0x03AC}, {0x03C2, 0x03C3}, {0x4E00, 0x4E00},
  };
  for (const Case& c : cases) {
    // Names the failing character by its code, in decimal, since one EXPECT_EQ serves the whole
    // table.
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(foldCase(c.c), c.folded);
  }
  EXPECT_EQ(foldCaseText(U"ЁЛКА Ёлка"), U"ёлка ёлка");
}

}  // namespace
}  // namespace tavimor
