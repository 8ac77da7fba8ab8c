// Terminfo capabilities as they are sent: padding marks left out.
#include "platform/terminfo_strings.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

TEST(TerminfoStrings, PaddingMarksAreLeftOut) {
  struct Case {
    const char* capability;
    const char* sent;
  } cases[] = {
      {"\x1b[?25l", "\x1b[?25l"},
      {"\x1b[?25l$<5>", "\x1b[?25l"},
      {"a$<2*/>b$<10>c", "abc"},
      {"a$<5", "a$<5"},  // not closed: no mark
      {"$5>", "$5>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(withoutPadding(c.capability), c.sent) << c.capability;
}

}  // namespace
}  // namespace tavimor
