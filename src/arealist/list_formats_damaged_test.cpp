// Damaged replies: cut off, junk, control bytes and over-long lines load
// without a crash; recognised rows become areas, no area is named after layout.
#include <cstdint>

#include "arealist/list_format_samples.h"
#include "arealist/list_formats_test_util.h"
#include "platform/text_file.h"

namespace tavimor {
namespace {

// A small well-formed list that the tests below cut, surround with junk or join to damaged lines.
struct Sample {
  ListFormat format;
  std::string content;
  // The tags in list order; the junk test compares them in that order.
  std::vector<std::string> names;
};

// Holds one sample for each format but Plain, built anew on each call. A new format needs an entry
// here to be covered by the damage tests.
std::vector<Sample> samplesOfEveryFormat() {
  using namespace samples;
  const std::string wrap = "A description long enough to be wrapped onto the next line by hpt";
  // The FILEBONE sample needs its second row: a single one is taken for a plain list, and the junk
  // test asserts that every sample is recognised. The husky sample has a wrapped description, so
  // some cuts fall between a row and its continuation.
  return {
      {ListFormat::CrashMail,
       "This is a list of all available areas at 2:2400/100.0:\r\r Group: Echoes\r\r"
       " Tagname                       Description                         KB/week\r"
       " ----------------------------  ---------------------------------   -------\r" +
           crashMailRow('*', "A.ECHO", "area 1") +
           crashMailRow(' ', "A.VERY.LONG.AREA.TAG.NAME.OVER.28", "area 5") +
           "\rTotally 2 areas, you are connected to 1 of them.\r",
       {"A.ECHO", "A.VERY.LONG.AREA.TAG.NAME.OVER.28"}},
      {ListFormat::Husky,
       "Available areas for 2:5020/200\r\r" + huskyRow("*S  ", "FIDOTEST", "Fido test") +
           huskyRow(" S  ", "WRAPPED.ECHO", wrap) + huskyRow(" S  ", "NODESC", "") +
           "\r'*' = area is active\r\r 3 area(s) available, 1 area(s) linked\r\r"
           "Following is the original message text\r------------\r%LIST\r------------\r",
       {"FIDOTEST", "WRAPPED.ECHO", "NODESC"}},
      {ListFormat::FMail,
       "Available areas for 2:500/1:\r\rGroup A\r\r" + fmailListRow('*', "FN.LINKED", "Linked") +
           fmailListRow(' ', "A.VERY.LONG.REGIONAL.ECHO.TAG", "Long") +
           "\rYou are connected to 1 of 2 available areas.\r",
       {"FN.LINKED", "A.VERY.LONG.REGIONAL.ECHO.TAG"}},
      {ListFormat::JNode,
       "Legend: * - subscribed\n\n========== List of echoareas ==========\n" +
           jnodeRow(true, "fido.test", "Test") + jnodeRow(false, "ru.sysop", "") +
           "========== List of echoareas ==========\n",
       {"fido.test", "ru.sysop"}},
      {ListFormat::SBBSecho,
       "\x01PID: SBBSecho 3.20\r" + sbbsechoRow("FSX_GEN", 8, "General") +
           sbbsechoRow("FSX_MYS", 8, "Mystic") + "--- SBBSecho 3.20-Linux\r",
       {"FSX_GEN", "FSX_MYS"}},
      {ListFormat::FileBone,
       "% list\n" + fileBoneRow("UTILS", "Utilities") + fileBoneRow("GAMES", "Games"),
       {"UTILS", "GAMES"}},
  };
}

// Bytes from 0x80 up pass, since area texts may use any 8-bit character set. A TAB fails like
// other control bytes. The empty string passes, which is why names are checked for emptiness
// separately.
bool isCleanText(const std::string& s, bool blanksAllowed) {
  for (char c : s) {
    // Where char is signed, a byte such as 0xb0 would be negative and count as a control byte
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || (!blanksAllowed && c == ' ')) return false;
  }
  return true;
}

// Checks what must hold for any input. It does not say which areas are expected, because random
// bytes may happen to form a row.
void expectCleanAreas(const std::vector<ListedArea>& areas) {
  for (const ListedArea& area : areas) {
    SCOPED_TRACE(area.name);
    // Marks of the single robots, such as '%' or '+', must have been turned into one of these two
    // by the reader.
    EXPECT_TRUE(area.mark == '*' || area.mark == ' ');
    EXPECT_FALSE(area.name.empty());
    EXPECT_LE(area.name.size(), kLineLimit);
    EXPECT_TRUE(isCleanText(area.name, false));
    EXPECT_TRUE(isCleanText(area.description, true));
  }
}

// A cut inside a tag may leave its beginning, so "FIDO" is accepted for FIDOTEST, while a layout
// word such as "Tagname" matches no tag of the sample.
bool isPrefixOfOne(const std::string& name, const std::vector<std::string>& names) {
  for (const std::string& whole : names)
    if (whole.starts_with(name)) return true;
  return false;
}

// Fixed-seed bytes without Ctrl+Z (which ends a list like the end of the file).
std::string junk(std::size_t size, std::uint32_t seed, bool withLineEnds) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so a seed gives the same bytes on every
    // platform and a failure can be repeated.
    seed = seed * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods;
    // the lowest eight do so within 256 steps.
    char c = static_cast<char>(seed >> 24);
    // Unwanted bytes are replaced and not dropped, so the result has exactly the size asked for.
    // Without line ends it is one single long line.
    if (c == '\x1a' || (!withLineEnds && (c == '\r' || c == '\n'))) c = '\xb0';
    bytes += c;
  }
  return bytes;
}

TEST(DamagedList, EveryCutGivesOnlyRowsOfTheList) {
  for (const Sample& sample : samplesOfEveryFormat()) {
    SCOPED_TRACE(listFormatName(sample.format));
    // Runs from the empty text up to and including the whole sample.
    for (std::size_t cut = 0; cut <= sample.content.size(); ++cut) {
      const std::string part = sample.content.substr(0, cut);
      // The result is ignored, as a short piece may well look plain; the call only has to return.
      // The reader below is given the known format instead.
      recogniseListFormat(part);
      for (const ListedArea& area : readFormattedList(part, sample.format))
        ASSERT_TRUE(isPrefixOfOne(area.name, sample.names)) << area.name << " at " << cut;
    }
  }
}

TEST(DamagedList, JunkAroundAReplyLeavesItsAreas) {
  for (const Sample& sample : samplesOfEveryFormat()) {
    SCOPED_TRACE(listFormatName(sample.format));
    // The line ends keep the junk from joining the first and last lines of the reply, whose header
    // would otherwise be spoiled.
    const std::string content =
        junk(3000, 7, false) + "\r\n" + sample.content + "\r\n" + junk(3000, 8, false);
    ASSERT_EQ(recogniseListFormat(content), sample.format);
    std::vector<std::string> names;
    for (const ListedArea& area : readFormattedList(content, sample.format))
      names.push_back(area.name);
    EXPECT_EQ(names, sample.names);
  }
}

TEST(DamagedList, BinaryJunkInEveryFormat) {
  // With line ends allowed, about 2 bytes in 256 end a line, which gives many lines of varied
  // length instead of one.
  const std::string bytes = junk(200000, 1, true);
  recogniseListFormat(bytes);
  for (const Sample& sample : samplesOfEveryFormat()) {
    SCOPED_TRACE(listFormatName(sample.format));
    expectCleanAreas(readFormattedList(bytes, sample.format));
    // After a complete sample the reader has already seen that format's header or rows, so the
    // junk meets it in a different state than at the start.
    expectCleanAreas(readFormattedList(sample.content + bytes, sample.format));
  }
}

TEST(DamagedList, ControlBytesAndOverLongLines) {
  const std::string huge(5000, 'A');
  const std::string dots = std::string(3000, '.') + "\"" + std::string(3000, 'x') + "\"";
  // Several entries imitate one format's row with an oversized field: "*S   " is husky, the line
  // with 31 blanks is CrashMail, " - " is jNode and "Area ... 0 !" is FILEBONE. All of them still
  // go through every reader.
  const std::vector<std::string> damages = {
      huge,
      "\r" + huge + "\r",
      "*S   " + huge + "\r",
      "*S   LONG.DESC " + dots + "\r",
      "*" + huge + "\r" + std::string(31, ' ') + huge + " ?\r",
      "* " + huge + " - " + huge + "\n",
      "Area " + huge + " 0 ! " + huge + "\n",
      "*S   CTRL\x07TAG ..... \"bell\"\r*S   OK.TAG ..... \"nul\0in\x01it\"\r",
      "*CTRL\x1b.ECHO                   text  ?\r",
      std::string(20000, '\r'),
      std::string(20000, '"'),
  };
  for (const std::string& damage : damages) {
    recogniseListFormat(damage);
    for (const Sample& sample : samplesOfEveryFormat()) {
      SCOPED_TRACE(listFormatName(sample.format));
      expectCleanAreas(readFormattedList(sample.content + damage, sample.format));
      // Nothing separates the two here, so damage without a line end runs into the sample's first
      // line. Only the general properties can be checked, not the sample's names.
      expectCleanAreas(readFormattedList(damage + sample.content, sample.format));
    }
  }
}

}  // namespace
}  // namespace tavimor
