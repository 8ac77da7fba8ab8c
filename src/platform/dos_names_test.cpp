// DOS names on the host's folders: which entry a name finds when letter case
// differs, and the wildcard search.
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tavimor::posix {
namespace {

// Builds small folder trees in a temporary directory and checks which host path a DOS name gets
// and what the wildcard search finds there. The first test holds two spellings of one file, so it
// needs a host file system that tells letter case apart. Each test makes its own directory, so
// neither sees the other's files.
TEST(DosNames, AComponentIsFoundAsWrittenElseCaseBlind) {
  test::TempDir dir;
  dir.write("Lists/Areas.Lst", "");
  dir.write("LISTS/AREAS.LST", "");
  dir.write("netmail/1.msg", "");
  const std::string base = dir.path();
  struct Case {
    const char* what;
    const char* name;
    std::string path;
  } cases[] = {
      {"as written first", "Lists\\Areas.Lst", base + "/Lists/Areas.Lst"},
      {"else the first entry in sorted order", "lists/areas.lst", base + "/LISTS/AREAS.LST"},
      {"after a missing component, as given", "NEW\\netmail\\X", base + "/NEW/netmail/X"},
      {"a new name keeps its letters", "NETMAIL\\2.MSG", base + "/netmail/2.MSG"},
      {"dots", ".\\netmail\\..\\LISTS", base + "/LISTS"},
      {"no name", "", base},
      {"a drive letter in either case", "c:\\", "/"},
      {"no step above the root", "X:\\..\\..", "/"},
      {"a digit is no drive", "1:\\A", base + "/1:/A"},
  };
  // Expected paths start with base because relative names hang below it; only the drive cases
  // leave it for "/".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hostPathOf(base, c.name), c.path);
  }
}

TEST(DosNames, TheSearchMatchesWildcardsCaseBlindInOneFolder) {
  test::TempDir dir;
  dir.write("Lists/Areas.Lst", "");
  const std::string base = dir.path();
  EXPECT_TRUE(searchFinds(base, base + "/Lists/*.LST"));
  EXPECT_TRUE(searchFinds(base, base + "/Lists/AREAS.?ST"));
  EXPECT_FALSE(searchFinds(base, base + "/Lists/*.BBS"));
  EXPECT_FALSE(searchFinds(base, base + "/L*/Areas.Lst")) << "wildcards only in the last part";
  EXPECT_TRUE(searchFinds(base, base + "/Lists"));
  // The same folder is found as "Lists" just above: letter case is ignored by the pattern match
  // alone, not by the plain existence check.
  EXPECT_FALSE(searchFinds(base, base + "/lists")) << "a host path without wildcards is exact";
  EXPECT_TRUE(searchFinds(base, "l*")) << "a bare name is looked for in the base folder";
}

}  // namespace
}  // namespace tavimor::posix
