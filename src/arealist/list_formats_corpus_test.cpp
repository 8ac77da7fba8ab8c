// Real robot replies and hub lists from the corpus: the areas each holds and
// nothing else; plain lists stay plain.
#include <filesystem>

#include "arealist/list_formats_test_util.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

using test::linked;
using test::unlinked;

// One corpus reply and what must come out of it. The areas are compared as a vector, so they stand
// in the order the reader gives them, not sorted or grouped by link state.
struct Reply {
  std::string file;
  ListFormat format;
  // Left empty for the result and refused replies, which must still be recognised as their robot's
  // format but yield no area.
  std::vector<ListedArea> areas;
};

TEST(ListFormatCorpus, RobotRepliesGiveTheirAreasAndNothingElse) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  // 33 characters, wider than CrashMail's tag column of 28. The husky tag below has 43. Both
  // appear in the list and in the unlinked reply.
  const std::string longCrashMailTag = "A.VERY.LONG.AREA.TAG.NAME.OVER.28";
  const std::string longHuskyTag = "SU.VERY.LONG.AREA.TAG.NAME.OVER.FORTY.CHARS";
  // Expected as one string: the reader has to join the wrapped lines with single blanks.
  const std::string wrapped = "A long tag with a quite long description text that wraps";
  const std::vector<Reply> replies = {
      {"crashmail/list.msg",
       ListFormat::CrashMail,
       {linked("A.ECHO", "area 1"), unlinked(longCrashMailTag, "area 5"),
        unlinked("B.ECHO", "area 2"), linked("C.ECHO", "area 3"),
        unlinked("LINUX.GENERAL", "area 4")}},
      {"crashmail/query.msg",
       ListFormat::CrashMail,
       {linked("A.ECHO", "area 1"), linked("C.ECHO", "area 3")}},
      {"crashmail/unlinked.msg",
       ListFormat::CrashMail,
       {unlinked(longCrashMailTag, "area 5"), unlinked("B.ECHO", "area 2"),
        unlinked("LINUX.GENERAL", "area 4")}},
      {"crashmail/result.msg", ListFormat::CrashMail, {}},
      {"husky/list.msg",
       ListFormat::Husky,
       {linked("FIDOTEST", "Fido test echo"), unlinked("LINUX.GENERAL", "Linux talk"),
        unlinked("NODESC.ECHO"), linked("RO.ECHO", "Read only echo"),
        unlinked(longHuskyTag, wrapped)}},
      {"husky/query.msg",
       ListFormat::Husky,
       {linked("FIDOTEST", "Fido test echo"), linked("RO.ECHO", "Read only echo")}},
      {"husky/unlinked.msg",
       ListFormat::Husky,
       {unlinked("LINUX.GENERAL", "Linux talk"), unlinked("NODESC.ECHO"),
        unlinked(longHuskyTag, wrapped)}},
      {"husky/result.msg", ListFormat::Husky, {}},
      {"husky/refused.msg", ListFormat::Husky, {}},
  };
  // The ASSERT lines in this loop leave the whole test at the first failure, so later replies go
  // unchecked until that one is mended.
  for (const Reply& reply : replies) {
    SCOPED_TRACE(reply.file);
    const std::string text = test::messageText(test::corpusDir() + "/replies/" + reply.file);
    ASSERT_FALSE(text.empty());
    // Reading with the wrong format would make the area comparison below meaningless, hence ASSERT
    // and not EXPECT.
    ASSERT_EQ(recogniseListFormat(text), reply.format);
    EXPECT_EQ(readFormattedList(text, reply.format), reply.areas);
  }
}

TEST(ListFormatCorpus, HubListsStayPlainButTheFileboneList) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  // Counted so that folders with too few lists can't let the test pass without having compared
  // anything.
  int files = 0;
  for (const char* folder : {"echolists", "filelists", "areabbs", "squish"}) {
    // The iterator gives files in no fixed order and does not enter subfolders, so the expected
    // format is chosen by name and not by position.
    for (const auto& file : std::filesystem::directory_iterator(test::corpusDir() + "/" + folder)) {
      const std::string name = file.path().filename().string();
      SCOPED_TRACE(name);
      ++files;
      // Binary mode keeps CR, LF and Ctrl+Z as they are in the file on platforms whose text mode
      // would change them.
      std::ifstream in(file.path(), std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(recogniseListFormat(content),
                name == "tqw_file.na" ? ListFormat::FileBone : ListFormat::Plain);
    }
  }
  // A lower bound: lists added to the corpus need no change here as long as they are plain.
  EXPECT_GE(files, 16);  // every list of the corpus as this test knows it
}

TEST(ListFormatCorpus, FileboneListGivesItsEightFileAreas) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::ifstream in(test::corpusDir() + "/filelists/tqw_file.na", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  // The format is passed in directly, so this checks the reader apart from the recogniser. The
  // parentheses around the vector are needed because the macro would otherwise split its arguments
  // at the commas inside the braces.
  EXPECT_EQ(readFormattedList(content, ListFormat::FileBone),
            (std::vector<ListedArea>{
                unlinked("TQW_NODE", "Weekly Nodelists"), unlinked("TQW_INFO", "Weekly Infopacks"),
                unlinked("TQW_DEMOS", "Demoscene"), unlinked("TQW_EBOOKS", "eBooks"),
                unlinked("TQW_MYSBBS", "Mystic BBS Software"),
                unlinked("TQW_MYSUTILS", "Mystic BBS Utils/Doors/Games/etc"),
                unlinked("TQW_TEST", "Testing only"), unlinked("TQW_LINUXFILES", "Linux files")}));
}

}  // namespace
}  // namespace tavimor
