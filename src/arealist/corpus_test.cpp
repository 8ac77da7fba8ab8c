// Real uplink lists from the corpus: read, rewrite and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "support/oracles.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

std::string readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool sameTable(const EntryTable& a, const EntryTable& b) {
  if (a.entryCount() != b.entryCount()) return false;
  for (int i = 1; i <= a.entryCount(); ++i) {
    EntryView x = a.at(i), y = b.at(i);
    if (x.mark != y.mark || x.name != y.name || x.description != y.description) return false;
  }
  return true;
}

TEST(Corpus, RealListsReadRewriteAndReadBack) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  // Areas read from each list, where the corpus notes give the figure.
  const std::map<std::string, int> expected = {
      {"fsxnet-FSXNET.NA", 15},
      {"vision3-fidonet.na", 197},
      {"tqwnet.na", 17},
      {"fidogate-test-list468.bbs", 26},
      {"tqw_file.na", 8},  // FILEBONE: its "Area" lines
      {"fidogate-test-list953.lst", 7},
      {"fido.liona.ru.ftpfecho", 37}};  // bare tags (one of 3 characters), a URL
  int lists = 0;
  for (const char* folder : {"echolists", "filelists"}) {
    const bool fileScan = std::string(folder) == "filelists";
    for (const auto& file : std::filesystem::directory_iterator(test::corpusDir() + "/" + folder)) {
      const std::string name = file.path().filename().string();
      SCOPED_TRACE(name);
      ++lists;
      test::SessionFixture f;
      const std::string original = readHostFile(file.path());
      f.fs.write("UPLINK.LST", original);
      f.session.aka().AREAFIXLIST = f.session.aka().FILESCANLIST = "UPLINK.LST";
      fileScan ? switchToFileScanMode(f.session) : switchToAreaFixMode(f.session);
      const EntryTable loaded = f.session.table;
      const int areas = loaded.entryCount() - f.session.commandCount();
      auto it = expected.find(name);
      if (it != expected.end()) {
        EXPECT_EQ(areas, it->second);
      }
      for (const Entry& e : test::entriesOf(loaded)) EXPECT_LE(e.name.size(), 40u);
      rewriteUplinkList(f.session);
      EXPECT_EQ(f.fs.read("UPLINK.old"), original);
      fileScan ? switchToFileScanMode(f.session) : switchToAreaFixMode(f.session);
      EXPECT_TRUE(sameTable(f.session.table, loaded));
    }
  }
  EXPECT_GE(lists, 10);  // every list of the corpus as this test knows it
}

// A list of bare tags serves as an own list too.
TEST(Corpus, BareTagsMarkAsAnOwnList) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::string own = readHostFile(test::corpusDir() + "/echolists/fidogate-test-list468.bbs");
  std::vector<std::string> names = readOwnListNames(own, false);
  EXPECT_EQ(names.size(), 26u);
  EXPECT_EQ(names.front(), "BFDS_MAIL");
  EXPECT_EQ(names.back(), "2.LINK");
}

// Robots' replies saved as uplink lists: read, rewritten in the plain form
// with markers (the reply kept as the backup) and read back to the same table.
TEST(Corpus, RepliesAsUplinkListsRewriteAndReadBack) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  for (const char* robot : {"crashmail", "husky"}) {
    for (const char* kind : {"list", "query", "unlinked"}) {
      std::string file = test::corpusDir() + "/replies/" + robot + "/" + kind + ".msg";
      SCOPED_TRACE(file);
      std::string bytes = readHostFile(file);
      ASSERT_GT(bytes.size(), 190u);
      std::string text = bytes.substr(190, bytes.find('\0', 190) - 190);
      test::SessionFixture f;
      f.fs.write("UPLINK.LST", text);
      f.session.aka().AREAFIXLIST = "UPLINK.LST";
      switchToAreaFixMode(f.session);
      const EntryTable loaded = f.session.table;
      EXPECT_GT(loaded.entryCount(), f.session.commandCount());
      rewriteUplinkList(f.session);
      EXPECT_EQ(f.fs.read("UPLINK.old"), text);
      switchToAreaFixMode(f.session);
      EXPECT_TRUE(sameTable(f.session.table, loaded));
    }
  }
}

}  // namespace
}  // namespace tavimor
