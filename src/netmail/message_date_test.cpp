// Dates as seconds since 1970 and back, and their FTS-0001 text.
#include "netmail/message_date.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Takes each row from seconds to date and back, then formats the date. The rows cover the second
// before 1970, leap days and a count beyond signed 32 bits.
TEST(MessageDate, SecondsSince1970AndBack) {
  struct Case {
    std::int64_t seconds;
    MessageDate date;
    const char* text;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}, "01 Jan 70  00:00:00"},
      {-1, {1969, 12, 31, 23, 59, 59}, "31 Dec 69  23:59:59"},
      {0x6B24C5E0, {2026, 12, 18, 5, 34, 24}, "18 Dec 26  05:34:24"},  // written by husky
      {951825600, {2000, 2, 29, 12, 0, 0}, "29 Feb 00  12:00:00"},
      {1709251199, {2024, 2, 29, 23, 59, 59}, "29 Feb 24  23:59:59"},
      {0xFFFFFFFF, {2106, 2, 7, 6, 28, 15}, "07 Feb 06  06:28:15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dateAfter1970(c.seconds), c.date);
    EXPECT_EQ(secondsSince1970(c.date), c.seconds);
    EXPECT_EQ(formatMessageDate(c.date), c.text);
  }
  // Other rows would not all parse back to their own date: 70 reads as 2070 and 69 as 2069.
  EXPECT_EQ(parseMessageDate("18 Dec 26  05:34:24"), cases[2].date);
}

}  // namespace
}  // namespace tavimor
