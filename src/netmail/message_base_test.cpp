// The check that no two messages of a base share bytes.
#include "netmail/message_base.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Runs checkApart over a table of span lists and compares whether DamagedBase is thrown with what
// the row expects. The end of a span is not part of it, so 256-300 and 300-400 merely touch, while
// 256-301 and 300-400 share byte 300.
TEST(CheckApart, OnlySpansThatShareAByteAreRefused) {
  struct Case {
    const char* name;
    std::vector<FileSpan> spans;
    bool apart;
  };
  // Two rows are out of order: the caller need not sort the spans.
  const Case cases[] = {
      {"none", {}, true},
      {"one", {{256, 300}}, true},
      {"end to end", {{256, 300}, {300, 400}}, true},
      {"out of order, end to end", {{300, 400}, {256, 300}, {400, 401}}, true},
      {"one byte shared", {{256, 301}, {300, 400}}, false},
      {"same beginning", {{300, 310}, {300, 400}}, false},
      {"one inside another", {{256, 1000}, {300, 310}, {2000, 2100}}, false},
      {"out of order, shared", {{2000, 2100}, {300, 400}, {2050, 2060}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.apart) {
      EXPECT_NO_THROW(checkApart(c.spans, "overlap"));
    } else {
      EXPECT_THROW(checkApart(c.spans, "overlap"), DamagedBase);
    }
  }
}

}  // namespace
}  // namespace tavimor
