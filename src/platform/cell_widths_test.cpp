// The cells a character takes on the terminal.
#include <gtest/gtest.h>

#include "platform/code_pages.h"

namespace tavimor {
namespace {

// Checks the width of single characters against a table, then that a string's width is the sum of
// its characters' widths.
TEST(CodePages, CellWidths) {
  struct Case {
    char32_t c;
    int cells;
  } cases[] = {
      {U'A', 1},   {0x01, 1},   {0x0416, 1},  {0x2554, 1},  {0x0301, 0}, {0x200B, 0},
      {0xFE0F, 0}, {0x1160, 0}, {0x1100, 2},  {0x3000, 2},  {0x4E00, 2}, {0xAC00, 2},
      {0xFF21, 2}, {0xFF61, 1}, {0x1F600, 2}, {0x20000, 2}, {0xFFFD, 1}, {0x10FFFF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(cellWidth(c.c), c.cells);
  }
  // The letter takes 1 cell, the combining accent 0 and the ideograph 2.
  EXPECT_EQ(cellsOf(U"e\u0301\u4E2D"), 3);
}

}  // namespace
}  // namespace tavimor
