// The tosser update over real Squish configurations and AREA.BBS files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/text.h"
#include "platform/text_file.h"
#include "support/test_support.h"
#include "tosser/area_bbs.h"
#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// Runs updates over real configuration files and compares the results with text the tests edit
// themselves. The two folder tests and the first fidoconfig test update once without marks, to
// show what an idle update leaves alone, then cancel one area, order NEW.AREA and update again.
// For the expected text they erase the cancelled line from their own list and append the new
// definition. Without a corpus directory the tests are skipped.
constexpr std::size_t kWhole = std::string::npos;

std::vector<std::string> corpusFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(test::corpusDir() + "/" + folder))
    files.push_back(e.path().string());
  // directory_iterator promises no order; sorting makes the runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps CR LF and other control characters as they are on disk, which the byte
// comparisons need.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The index of a line whose tag (word tagWord) occurs as that word in no other line.
std::size_t uniqueTagLine(const std::vector<std::string>& lines, int tagWord,
                          bool (*isDefinition)(std::string_view)) {
  // The keys are views into lines, so nothing is copied. Every line is counted, comments too, so a
  // tag that a comment repeats at the same word position is passed over.
  std::map<std::string_view, int> seen;
  for (const std::string& line : lines) seen[wordAt(trimLeftBlanks(line), tagWord)]++;
  // The search starts in the middle, at index 5 of 10 lines, and does not go back to the first
  // half; kWhole means that none was found from there on.
  for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) {
    std::string_view tag = wordAt(trimLeftBlanks(lines[i]), tagWord);
    if (isDefinition(lines[i]) && !tag.empty() && seen[tag] == 1) return i;
  }
  return kWhole;
}

// The lines of a tosser file: only LF and CR LF end a line, so a bare CR
// stays inside its line.
std::vector<std::string> tosserLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    // Without a final LF, npos becomes the size, so the last line is still taken and pos then
    // moves past the end. The text "a\r\nb" gives "a" and "b".
    std::size_t lf = std::min(content.find('\n', pos), content.size());
    std::string line = content.substr(pos, lf - pos);
    if (lf < content.size() && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = lf + 1;
  }
  return lines;
}

bool isEchoArea(std::string_view line) { return equalsIgnoreCase(wordAt(line, 1), "EchoArea"); }
// Anything but an empty line or a ';' comment counts, even a heading line; uniqueTagLine also
// demands a second word, which rules out a heading of one word.
bool isAreaBbsDefinition(std::string_view line) {
  std::string_view t = trimLeftBlanks(line);
  return !t.empty() && t[0] != ';';
}

TEST(TosserCorpus, SquishConfigurations) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& file : corpusFiles("squish")) {
    SCOPED_TRACE(file);
    const std::string original = slurp(file);
    test::TosserSession t;
    t.session.settings.SQUISHPATH = "SQUISH.CFG";
    t.fs.write("SQUISH.CFG", original);
    t.update();
    EXPECT_EQ(t.fs.read("SQUISH.CFG"), original);
    // The test wrote only SQUISH.CFG, yet the counter is expected to exist with 0 after an update
    // that ordered nothing.
    EXPECT_EQ(t.fs.read("AREASQ.DAT"), "0");

    std::vector<std::string> lines = splitLines(original, kWhole);
    std::size_t gone = uniqueTagLine(lines, 2, isEchoArea);
    // A file without a suitable tag still tests the order. The tag is copied out here, before its
    // line is erased below.
    if (gone != kWhole) t.area(std::string(wordAt(lines[gone], 2)), "-");
    t.area("NEW.AREA", "+");
    t.update();
    if (gone != kWhole) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(gone));
    // The counter stood at 0, so the first new base is number 000001.
    lines.push_back("EchoArea NEW.AREA      C:\\SQUISH\\AR000001   -$       2:240/5");
    EXPECT_EQ(t.fs.read("SQUISH.CFG"), joinLines(lines, "\n"));
  }
}

TEST(TosserCorpus, AreaBbsFiles) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& file : corpusFiles("areabbs")) {
    SCOPED_TRACE(file);
    const std::string original = slurp(file);
    const std::string lineEnd = usesBareLineFeeds(original) ? "\n" : "\r\n";
    std::vector<std::string> lines;
    // An update of AREA.BBS drops leading blanks even when nothing is marked, so the expected
    // lines are trimmed, unlike those of the Squish test.
    for (const std::string& line : tosserLines(original)) lines.emplace_back(trimLeftBlanks(line));
    test::TosserSession t;
    t.session.settings.AREABBS = "AREA.BBS";
    t.session.settings.TYP = std::string(1, 'S');  // = "S" trips a false GCC 12 -Wrestrict at -O3
    t.fs.write("AREA.BBS", original);
    t.update();
    EXPECT_EQ(t.fs.read("AREA.BBS"), joinLines(lines, lineEnd));
    // Counts each CR that no LF follows, one at the very end included: "a\rb\r\n" holds one.
    auto bareCrs = [](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t i = 0; i < text.size(); ++i)
        n += text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
      return n;
    };
    EXPECT_EQ(bareCrs(t.fs.read("AREA.BBS")), bareCrs(original)) << "bare CRs stay in their lines";

    std::size_t gone = uniqueTagLine(lines, 2, isAreaBbsDefinition);
    // A unique tag is required here, and the test must stop without one, because kWhole is no
    // valid index into lines.
    ASSERT_NE(gone, kWhole);
    t.area(std::string(wordAt(lines[gone], 2)), "-");
    t.area("NEW.AREA", "+");
    t.update();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(gone));
    lines.push_back("$C:\\SQUISH\\AR000001    NEW.AREA    2:240/5");
    EXPECT_EQ(t.fs.read("AREA.BBS"), joinLines(lines, lineEnd));
  }
}

TEST(TosserCorpus, HuskyFidoconfig) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::string original = slurp(test::corpusDir() + "/squish/mithgol-areas.cfg");
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "AREAS.CFG";
  t.session.settings.MSGBASE = "MSG";
  t.session.aka().ORIGADDR = "2:5020/830.7";
  t.session.aka().DESTADDR = "2:5020/830";
  // The directory is lower case while MSGBASE says MSG; the new definition has to show the name on
  // disk, /msg/new.area.
  t.fs.mkdir("msg");
  t.fs.write("areas.cfg", original);
  t.update();
  EXPECT_EQ(t.fs.read("areas.cfg"), original);

  std::vector<std::string> lines = splitLines(original, kWhole);
  t.area("RU.BLOG.MITHGOL", "-");  // the file spells it Ru.Blog.Mithgol
  t.area("SU.FIDOTECH", "+");
  t.area("NEW.AREA", "+");
  TosserUpdate u = t.update();
  // The report gives the spelling of the file, not that of the request.
  EXPECT_EQ(u.removed, std::vector<std::string>{"Ru.Blog.Mithgol"});
  // Ordering an area that the file already defines is reported and adds no line.
  EXPECT_EQ(u.alreadyDefined, std::vector<std::string>{"SU.FIDOTECH"});
  std::size_t gone = 0;
  while (lines[gone].find("Ru.Blog.Mithgol") == std::string::npos) ++gone;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(gone));
  // The address after -a is ORIGADDR, the last one is DESTADDR, and the base is named after the
  // tag in lower case.
  lines.push_back("EchoArea NEW.AREA /msg/new.area -b Squish -a 2:5020/830.7 2:5020/830");
  EXPECT_EQ(t.fs.read("areas.cfg"), joinLines(lines, "\n"));
}

// In FileScan mode the echo areas of a real area file are another
// namespace: ordering and cancelling their tags as file areas leaves them.
TEST(TosserCorpus, HuskyFidoconfigFileAreas) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::string original = slurp(test::corpusDir() + "/squish/mithgol-areas.cfg");
  test::TosserSession t;
  t.fileScan();
  t.session.settings.FIDOCONFIG = "AREAS.CFG";
  t.session.settings.MSGBASE = "MSG";
  t.session.aka().ORIGADDR = "2:5020/830.7";
  t.session.aka().DESTADDR = "2:5020/830";
  t.fs.mkdir("msg");
  t.fs.write("areas.cfg", original);
  t.area("SU.FIDOTECH", "-");
  t.area("RU.BLOG.MITHGOL", "+");
  TosserUpdate u = t.update();
  // SU.FIDOTECH exists only as an echo area, so cancelling it as a file area finds nothing to
  // remove.
  EXPECT_TRUE(u.removed.empty());
  EXPECT_EQ(u.added, std::vector<std::string>{"RU.BLOG.MITHGOL"});
  // The order goes through although an echo area has the same tag; the original text stays in
  // front, byte for byte.
  EXPECT_EQ(
      t.fs.read("areas.cfg"),
      original + "FileArea RU.BLOG.MITHGOL /msg/ru.blog.mithgol -a 2:5020/830.7 2:5020/830\n");
}

}  // namespace
}  // namespace tavimor
