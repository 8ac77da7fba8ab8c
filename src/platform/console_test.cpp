// Tests of the console's Unicode cells: wide characters, stand-ins for
// control characters, the code page of the program's own texts, cutting and
// padding by cells.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

namespace tavimor {
namespace {

// Every cell of row y holds a character the terminal may be sent: no C0 or C1
// control, no DEL, and a right half only after a wide character.
::testing::AssertionResult onlyShowable(const Console& c, int y) {
  for (int x = 1; x <= c.width(); ++x) {
    char32_t ch = c.cell(x, y).ch;
    bool halfOk = ch != kRightHalf || (x > 1 && cellWidth(c.cell(x - 1, y).ch) == 2);
    bool wideOk = ch == kRightHalf || cellWidth(ch) < 2 ||
                  (x < c.width() && c.cell(x + 1, y).ch == kRightHalf);
    bool control = ch != kRightHalf && (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F));
    if (control || !halfOk || !wideOk)
      return ::testing::AssertionFailure()
             << "cell " << x << " holds U+" << std::hex << static_cast<std::uint32_t>(ch);
  }
  return ::testing::AssertionSuccess();
}

TEST(ConsoleText, WideCharactersTakeTwoCells) {
  Console c;
  c.writeTextAt(1, 1, U"a\u4E2Db\U0001F600", kWhite, kBlack);
  EXPECT_EQ(c.cell(2, 1).ch, U'\u4E2D');
  EXPECT_EQ(c.cell(3, 1), (Cell{kRightHalf, kWhite, kBlack}));
  EXPECT_EQ(c.cell(4, 1).ch, U'b');
  EXPECT_EQ(c.cell(6, 1).ch, kRightHalf);
  EXPECT_EQ(c.textUtf8(1, 7, 1),
            "a\xE4\xB8\xAD"
            "b\xF0\x9F\x98\x80 ");
  EXPECT_EQ(c.text(1, 7, 1), "a??b?? ");  // code page 437 has neither
  EXPECT_EQ(c.cursorX(), 7);

  // Writing over either half of a wide character blanks the other half.
  c.writeAt(3, 1, "x", kWhite, kBlack);
  c.writeAt(5, 1, "y", kWhite, kBlack);
  EXPECT_EQ(c.textUtf8(1, 7, 1), "a xby  ");
  EXPECT_TRUE(onlyShowable(c, 1));
}

TEST(ConsoleText, WideCharacterGoesToTheNextRowRatherThanBeSplit) {
  Console c;
  c.window(11, 3, 14, 5);  // 4 columns
  c.writeText(U"abc\u4E2Dd");
  EXPECT_EQ(c.textUtf8(11, 14, 3), "abc ");
  EXPECT_EQ(c.textUtf8(11, 14, 4),
            "\xE4\xB8\xAD"
            "d ");
  // A window cleared or scrolled through a wide character leaves no half.
  c.window(1, 1, 80, 25);
  c.writeTextAt(10, 6, U"\u4E2D\u4E2D", kWhite, kBlack);  // columns 10 to 13
  c.window(11, 6, 12, 6);
  c.clearWindow();
  EXPECT_EQ(c.textUtf8(10, 13, 6), "    ");
  for (int y = 1; y <= 25; ++y) EXPECT_TRUE(onlyShowable(c, y));
}

TEST(ConsoleText, ControlCharactersGetStandIns) {
  struct Case {
    const char* name;
    std::u32string text;
    std::string shown;  // UTF-8
  } cases[] = {
      {"c0 as its code page 437 glyph",
       U"a\x01\x1B\x0A"
       "b",
       "a\xE2\x98\xBA\xE2\x86\x90\xE2\x97\x99"
       "b"},
      {"del", U"\x7F", "\xE2\x8C\x82"},
      {"c1 as a question mark", U"\x85\x9B[2J", "??[2J"},
      {"direction and zero-width controls left out", U"a\u202E\u200Bb", "ab"},
      {"combining mark left out", U"e\u0301", "e"},
      {"invalid", U"\uFFFD", "\xEF\xBF\xBD"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Console c;
    c.writeTextAt(1, 1, k.text, kWhite, kBlack);
    std::string row = c.rowUtf8(1);
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), k.shown);
    EXPECT_TRUE(onlyShowable(c, 1));
  }
}

TEST(ConsoleText, OwnTextsInTheTextPage) {
  Console c;
  c.writeAt(1, 1, "\x84\xC9\xCD\xBB\x01", kWhite, kBlack);
  EXPECT_EQ(c.textUtf8(1, 5, 1), "\xC3\xA4\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x98\xBA");
  c.setTextPage(CodePage::Cp866);  // the Russian texts
  c.writeAt(1, 2, "\x84\xA0\xC9\xCD\xBB\x01", kWhite, kBlack);
  EXPECT_EQ(c.textUtf8(1, 6, 2),
            "\xD0\x94\xD0\xB0\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x98\xBA");  // Да╔═╗☺
  EXPECT_EQ(c.text(1, 6, 2), "??\xC9\xCD\xBB\x01");  // the frame is code page 437's too
}

TEST(ConsoleText, CutAndPadByCells) {
  struct Case {
    std::u32string text;
    int cells;
    std::u32string cut, padded;
  } cases[] = {
      {U"abc", 5, U"abc", U"abc  "},
      {U"abcdef", 3, U"abc", U"abc"},
      {U"ab\u4E2D", 4, U"ab\u4E2D", U"ab\u4E2D"},
      {U"ab\u4E2D", 3, U"ab", U"ab "},  // a wide character is never split
      {U"\U0001F600\U0001F600", 3, U"\U0001F600", U"\U0001F600 "},
      {U"e\u0301x", 2, U"e\u0301x", U"e\u0301x"},  // a combining mark takes no cell
      {U"\x01\x85", 2, U"\x01\x85", U"\x01\x85"},  // stand-ins take one cell
      {U"", 2, U"", U"  "},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(cutToCells(k.text, k.cells), k.cut);
    EXPECT_EQ(padToCells(k.text, k.cells), k.padded);
    EXPECT_EQ(shownCells(k.padded), std::max(k.cells, shownCells(k.cut)));
  }
}

}  // namespace
}  // namespace tavimor
