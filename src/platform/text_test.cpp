// Trimming, the first word and joining of 8-bit texts.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Pins down which characters the trimming, first-word and joining functions treat as blanks or
// separators, and that empty input gives empty text. The tabled cases run under SCOPED_TRACE, so a
// failure shows the input that caused it.
TEST(Text, TrimmingKeepsWhatItDoesNotName) {
  struct Case {
    const char* text;
    const char* blanks;
    const char* blanksAndTabs;
  } cases[] = {
      {"  a b  ", "a b", "a b"}, {"\t a \t", "\t a \t", "a"},
      {" \ta\t ", "\ta\t", "a"}, {" a\r ", "a\r", "a\r"},
      {"   ", "", ""},           {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trimBlanks(c.text), c.blanks);
    EXPECT_EQ(trimBlanksAndTabs(c.text), c.blanksAndTabs);
  }
}

// The separators are a set of characters, and leading ones are skipped: "\tCP866\r" gives "CP866"
// with " \t\r\n", but with " " alone a "\r" stays in the word.
TEST(Text, FirstWord) {
  struct Case {
    const char* text;
    const char* separators;
    const char* word;
  } cases[] = {
      {"2:5020/100.4 6b22bfd3", " ", "2:5020/100.4"},
      {"  CP866 2", " ", "CP866"},
      {"CP866\r", " ", "CP866\r"},
      {"\tCP866\r", " \t\r\n", "CP866"},
      {"one", " ", "one"},
      {"   ", " ", ""},
      {"", " ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(firstWord(c.text, c.separators), c.word);
  }
}

TEST(Text, Joined) {
  EXPECT_EQ(joined({"AREA.BBS", "FIDOCONFIG"}), "AREA.BBS, FIDOCONFIG");
  EXPECT_EQ(joined({"one", "two", "three"}, "; "), "one; two; three");
  EXPECT_EQ(joined({"alone"}), "alone");
  EXPECT_EQ(joined({}), "");
  // The first "" adds nothing, but the one after "a" still gets its separator, giving "a, " before
  // "b" adds ", b".
  EXPECT_EQ(joined({"", "a", "", "b"}), "a, , b");  // a separator follows text only
}

}  // namespace
}  // namespace tavimor
