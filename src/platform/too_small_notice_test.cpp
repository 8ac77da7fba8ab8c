// The notice on a terminal too small for the console: words wrapped to its
// width, as many lines as its height holds.
#include "platform/too_small_notice.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

TEST(TooSmallNotice, WordsWrapAtBlanks) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "aa bb", 5, {"aa bb"}},
      {"one over", "aa bb", 4, {"aa", "bb"}},
      {"a long word alone", "a abcdefgh b", 4, {"a", "abcdefgh", "b"}},
      {"a long word first", "abcdefgh a", 4, {"abcdefgh", "a"}},
      {"nothing", "", 10, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapWords(c.text, c.width), c.lines);
  }
}

TEST(TooSmallNotice, NamesTheSizeAndFitsTheTerminal) {
  std::vector<std::string> wide = tooSmallNotice(79, 25);
  EXPECT_EQ(wide,
            (std::vector<std::string>{
                "The terminal is too small: tavimor needs 80 columns and 25 rows, this one has",
                "79x25. Please enlarge it."}));
  std::vector<std::string> narrow = tooSmallNotice(20, 3);
  ASSERT_EQ(narrow.size(), 3u) << "as many lines as there are rows";
  for (const std::string& line : narrow) EXPECT_LE(line.size(), 20u) << line;
  EXPECT_EQ(narrow[0], "The terminal is too");
  EXPECT_TRUE(tooSmallNotice(20, 0).empty());
}

}  // namespace
}  // namespace tavimor
