// Tests of the platform layer: text lines, probes, the faulty file system, console, the
// scripted keyboard.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/posix_file_system.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

TEST(TextLines, LineEndsCtrlZAndLimit) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr alone", "a\rb\r", {"a", "b"}},
      {"lf alone", "a\nb", {"a", "b"}},
      {"mixed", "a\r\n\nb\rc", {"a", "", "b", "c"}},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
      {"ctrl z ends", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"empty", "", {}},
      {"only line end", "\r\n", {""}},
      {"long line cut", std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(splitLines(c.content), c.lines);
  }
  EXPECT_EQ(splitLines(std::string(300, 'x'), 1000)[0].size(), 300u);
  EXPECT_TRUE(usesBareLineFeeds("a\nb\n"));
  EXPECT_FALSE(usesBareLineFeeds("a\r\nb\n"));
  EXPECT_FALSE(usesBareLineFeeds("a"));
}

TEST(Probes, FileAndDirectory) {
  test::TempDir dir;
  dir.write("file.txt", "x");
  dir.mkdir("sub");
  PosixFileSystem fs(dir.path());
  EXPECT_TRUE(fileExists(fs, "FILE.TXT"));
  EXPECT_FALSE(fileExists(fs, ""));
  EXPECT_FALSE(fileExists(fs, "sub"));  // a directory cannot be opened as a file
  EXPECT_TRUE(dirExists(fs, "sub"));
  EXPECT_TRUE(dirExists(fs, "file.txt"));  // an ordinary file is found too
  EXPECT_TRUE(dirExists(fs, "*.TXT"));     // wildcards
  EXPECT_FALSE(dirExists(fs, ""));
  EXPECT_FALSE(dirExists(fs, "missing"));
  // Only the first 67 characters are probed.
  std::string longName = dir.path() + "/" + std::string(67 - dir.path().size() - 1, 'd');
  ASSERT_EQ(longName.size(), 67u);
  dir.mkdir(longName.substr(dir.path().size() + 1));
  EXPECT_TRUE(dirExists(fs, longName + "XYZ"));
}

TEST(FaultyFileSystem, FailsTheChosenStep) {
  test::TempDir dir;
  PosixFileSystem real(dir.path());
  FaultyFileSystem fs(real);
  fs.failAt(FileStep::Write, 2);
  auto out = fs.create("a");
  out->write("1");
  EXPECT_THROW(out->write("2"), RuntimeError);
  EXPECT_EQ(fs.count(FileStep::Write), 2);
}

TEST(Console, WindowWrapScrollAndColours) {
  Console c;
  c.window(2, 4, 5, 5);  // 4 columns, 2 rows
  c.textColor(kYellow);
  c.textBackground(kBlue);
  c.clearWindow();
  EXPECT_EQ(c.cell(2, 4), (Cell{' ', 14, 1}));
  EXPECT_EQ(c.cell(1, 4), Cell{});
  c.write("abcdef");  // wraps after 4
  EXPECT_EQ(c.text(2, 5, 4), "abcd");
  EXPECT_EQ(c.text(2, 5, 5), "ef  ");
  c.write("gh");  // fills the last cell: the window scrolls up
  EXPECT_EQ(c.text(2, 5, 4), "efgh");
  EXPECT_EQ(c.text(2, 5, 5), "    ");
  EXPECT_EQ(c.text(1, 6, 3), "      ");  // nothing outside the window moved
  c.gotoXY(3, 2);
  c.textColor(kLightRed);
  c.write("\x01");  // control bytes are glyphs, not commands
  EXPECT_EQ(c.cell(4, 5), (Cell{U'\u263A', 12, 1}));
  c.textBackground(9);  // backgrounds are 0..7
  EXPECT_EQ(c.cursorX(), 4);
}

TEST(Console, FillingTheLastCellScrollsTheScreen) {
  Console c;
  c.textColor(kLightBlue);
  c.textBackground(kLightGrey);
  for (int i = 0; i < 80 * 25; ++i) c.writeChar(176);
  EXPECT_EQ(c.row(24), std::string(80, '\xb0'));
  EXPECT_EQ(c.row(25), std::string(80, ' '));
  EXPECT_EQ(c.cell(80, 25), (Cell{' ', 9, 7}));
}

TEST(ScriptedKeyboard, ExtendedKeysAndTypeAhead) {
  ScriptedKeyboard kb;
  kb.type("<down>P");
  EXPECT_EQ(kb.readKey(), kKeyDown);
  EXPECT_EQ(kb.readKey(), 'P') << "a letter is never an extended key";
  EXPECT_FALSE(kb.keyWaiting());
  kb.typeAhead("xy<del>");
  EXPECT_TRUE(kb.keyWaiting());
  EXPECT_EQ(kb.readKey(), 'x');  // keys waiting together are each seen, in order
  EXPECT_EQ(kb.readKey(), 'y');
  EXPECT_EQ(kb.readKey(), kKeyDel);
  EXPECT_THROW(kb.readKey(), KeyboardDry);
}

}  // namespace
}  // namespace tavimor
