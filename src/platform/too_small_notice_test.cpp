// The notice on a terminal too small for the console: words wrapped to its
// width, as many lines as its height holds.
#include "platform/too_small_notice.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

using Lines = std::vector<std::u32string>;

// Checks the wrapping alone on a table of texts and widths, then the whole notice with its size
// filled in and its height limited. Width counts characters, not UTF-8 bytes: the two Cyrillic
// words of three letters need 7 columns together, so they split at 6.
TEST(TooSmallNotice, WordsWrapAtBlanks) {
  struct Case {
    const char* name;
    std::u32string text;
    int width;
    Lines lines;
  } cases[] = {
      {"fits", U"aa bb", 5, {U"aa bb"}},
      {"one over", U"aa bb", 4, {U"aa", U"bb"}},
      {"a long word alone", U"a abcdefgh b", 4, {U"a", U"abcdefgh", U"b"}},
      {"a long word first", U"abcdefgh a", 4, {U"abcdefgh", U"a"}},
      {"a character a column",
       U"\u0442\u0435\u0440 \u043c\u0430\u043b",
       6,
       {U"\u0442\u0435\u0440", U"\u043c\u0430\u043b"}},
      {"nothing", U"", 10, {U""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapWords(c.text, c.width), c.lines);
  }
}

// At 20 columns the filled text takes exactly three lines, of 19, 19 and 17 characters, so a
// height of 3 cuts nothing and a height of 0 drops them all.
TEST(TooSmallNotice, NamesTheSizeAndFitsTheTerminal) {
  const std::u32string text = U"The terminal is too small: this one has %s. Enlarge it.";
  EXPECT_EQ(tooSmallNotice(text, 79, 25),
            (Lines{U"The terminal is too small: this one has 79x25. Enlarge it."}));
  Lines narrow = tooSmallNotice(text, 20, 3);
  // ASSERT ends the test here, before narrow[2] could be read from a shorter list.
  ASSERT_EQ(narrow.size(), 3u) << "as many lines as there are rows";
  for (const std::u32string& line : narrow) EXPECT_LE(line.size(), 20u);
  EXPECT_EQ(narrow[0], U"The terminal is too");
  EXPECT_EQ(narrow[2], U"20x3. Enlarge it.");
  EXPECT_TRUE(tooSmallNotice(text, 20, 0).empty());
  EXPECT_EQ(tooSmallNotice(U"no size", 20, 3), (Lines{U"no size"}));
}

}  // namespace
}  // namespace tavimor
