// Tests of the counter files and the working copy names.
#include "tosser/counter_file.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/oracles.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// Checks the area counter first as a plain parser and then through files. parseAreaCounter gets
// strings directly, with table cases for blanks, Ctrl-Z and wrap-around, and its refusals are
// expected as RuntimeError. The last test runs the write and read functions against one session
// file, so each of its steps builds on what the step before left there.
TEST(AreaCounter, ReadsOneNumberOfTheFile) {
  struct Case {
    const char* name;
    std::string content;
    int value;
  } cases[] = {
      {"empty", "", 0},
      {"digits", "42", 42},
      {"blanks, tabs and line ends first", " \t\r\n 42\r\n", 42},
      {"number ends at a blank", "42 43", 42},
      {"control characters count as blanks",
       "\x01\x02"
       "7\x03"
       "9",
       7},
      {"only blanks", "  \r\n", 0},
      {"ctrl z first",
       "\x1a"
       "42",
       0},
      {"ctrl z ends the number",
       "4\x1a"
       "2",
       4},
      {"leading zeros", "000041", 41},
      {"largest", "65535", 65535},
      {"wraps", "65536", 0},
      {"modulo 65536", "70000", 4464},
      {"far out of range", "123456789012345678901234567890", 2770},
      {"minus one", "-1", 65535},
      {"plus sign", "+5", 5},
  };
  // Values are kept modulo 65536: 70000 - 65536 = 4464, and -1 comes back as 65535.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseAreaCounter(c.content, "X"), c.value);
  }
}

TEST(AreaCounter, FirstWordThatIsNoNumberIsError106) {
  for (const char* content : {"abc", "12abc", "-", "$FF", "1.5", "x 12"}) {
    SCOPED_TRACE(content);
    try {
      parseAreaCounter(content, ".\\AREASQ.DAT");
      // ADD_FAILURE records the miss without throwing, so the remaining contents are still tried.
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), kInvalidNumber);
      EXPECT_STREQ(e.what(), "Runtime error 106: cannot read ./AREASQ.DAT: invalid numeric format");
    }
  }
}

TEST(AreaCounter, MissingFileCountsZeroAndWriteLeavesDigitsOnly) {
  test::TosserSession t;
  EXPECT_EQ(readAreaCounter(t.fs, ".\\AREASQ.DAT"), 0);
  writeAreaCounter(t.fs, ".\\AREASQ.DAT", 42);
  EXPECT_EQ(t.fs.read("AREASQ.DAT"), "42");
  // The blank ends the number before Ctrl-Z is reached, and the lower-case name below must find
  // the same file.
  t.fs.write("AREASQ.DAT", "\r\n  9 \x1a");
  EXPECT_EQ(readAreaCounter(t.fs, ".\\areasq.dat"), 9);
  writeAreaCounter(t.fs, ".\\AREASQ.DAT", 0);
  EXPECT_EQ(t.fs.read("AREASQ.DAT"), "0");
  // Neither write may leave a second file behind, such as one under another spelling.
  EXPECT_EQ(t.listing(), std::vector<std::string>{"AREASQ.DAT"});
}

}  // namespace
}  // namespace tavimor
