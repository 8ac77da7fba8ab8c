// The code pages: their tables, UTF-8 read as Unicode recommends, recoding and cutting.
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/test_support.h"

namespace tavimor {
namespace {

// Exercises decoding, encoding, recoding and cutting, first on short strings with known results
// and then on whole files. Most tests compare both directions, because a wrong table entry could
// otherwise hide behind a matching error in the other direction. The single-byte pages are listed
// apart from UTF-8, since only they give a character for each of the 256 bytes taken alone. The
// file-based test needs a corpus directory and is skipped without one.
constexpr CodePage kSingleBytePages[] = {CodePage::Cp437, CodePage::Cp850,     CodePage::Cp866,
                                         CodePage::Koi8R, CodePage::Iso8859_1, CodePage::Iso8859_5};
constexpr char32_t kFffd = 0xFFFD;

// Built byte by byte, since a plain literal turned into a string would end at its zero byte.
std::string allBytes() {
  std::string bytes;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(CodePages, DecodeKnownCharacters) {
  struct Case {
    CodePage page;
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {CodePage::Cp437, "\x01\x1B\x7F\x80\xE1\xC9\xFE", U"\x01\x1B\x7F\u00C7\u00DF\u2554\u25A0"},
      {CodePage::Cp850, "\x9B\xD5\xB5\xFF", U"\u00F8\u0131\u00C1\u00A0"},
      {CodePage::Cp866, "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xF1\xFC", U"Привет Ёё№"},
      {CodePage::Koi8R, "\xF0\xD2\xC9\xD7\xC5\xD4 \xB3\xA3\x80", U"Привет Ёё─"},
      {CodePage::Iso8859_1, "\xE9\xFF\x85", U"éÿ\u0085"},
      {CodePage::Iso8859_5, "\xBF\xE0\xD8\xD2\xD5\xE2 \xA1\xF1\xF0\xFD", U"Привет Ёё№§"},
      {CodePage::Utf8, "\xD0\x81\xE2\x84\x96\xF0\x9F\x98\x80\x01", U"Ё№\U0001F600\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(codePageName(c.page));
    EXPECT_EQ(decodeText(c.bytes, c.page), c.text);
    // Encoding the expected text, not the decoded one, checks this direction on its own.
    EXPECT_EQ(encodeText(c.text, c.page), c.bytes);
  }
}

TEST(CodePages, EveryByteOfASingleBytePageComesBack) {
  for (CodePage page : kSingleBytePages) {
    SCOPED_TRACE(codePageName(page));
    std::u32string text = decodeText(allBytes(), page);
    // Stops the test on a wrong size, as the loop below indexes the text.
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(text[b], static_cast<char32_t>(b));
    // This holds only if no two bytes of a page share a character; otherwise one of them would
    // come back as the other.
    EXPECT_EQ(encodeText(text, page), allBytes());
  }
}

// How many U+FFFD come out depends on how far a sequence was still valid. F1 80 80 is a proper
// start of a four-byte sequence, so it gives one. E0 80 AF gives three: after E0 the next byte
// must be at least A0, so E0 stands alone and the two continuation bytes follow as strays.
TEST(CodePages, InvalidUtf8GivesOneStandInPerBrokenSequence) {
  struct Case {
    const char* name;
    // A literal is split where a hex digit follows an escape: C2 and then the letter b would
    // otherwise be read as one longer escape.
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {"mixed, as in Unicode's own example",
       "a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"overlong two bytes", "\xC0\xAF", {kFffd, kFffd}},
      {"overlong three bytes", "\xE0\x80\xAF", {kFffd, kFffd, kFffd}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {kFffd, kFffd, kFffd, kFffd}},
      {"surrogate", "\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
      {"no lead byte", "\xF5\xFF", {kFffd, kFffd}},
      {"lone continuation", "x\x80y", U"x\uFFFDy"},
      {"cut before a blank", "\xE2\x82 ", U"\uFFFD "},
      {"cut at the end", "\xF0\x9F\x98", {kFffd}},
      {"cut two bytes in", "\xD0", {kFffd}},
      {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeText(c.bytes, CodePage::Utf8), c.text);
    // Recoding to the same page must hand back even broken bytes, not U+FFFD.
    EXPECT_EQ(recodeText(c.bytes, CodePage::Utf8, CodePage::Utf8), c.bytes);
  }
}

TEST(CodePages, CharactersAPageLacksAreWrittenAsQuestionMarks) {
  EXPECT_EQ(encodeText(U"Жx€", CodePage::Cp437), "?x?");
  EXPECT_EQ(encodeText(U"é№", CodePage::Koi8R), "??");
  EXPECT_EQ(encodeText(U"\x01\u263A", CodePage::Cp437), "\x01?");  // a glyph is no character
  // Given as numbers because a string literal cannot name a surrogate or a code past U+10FFFF.
  EXPECT_EQ(encodeText(std::u32string{0xD800, 'a', 0x110000}, CodePage::Utf8), "?a?");
}

TEST(CodePages, Recode) {
  EXPECT_EQ(recodeText("\xF0\xD2\xC9\xD7\xC5\xD4 \xB3", CodePage::Koi8R, CodePage::Cp866),
            "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0");
  EXPECT_EQ(recodeText("\x8F\xE0\xA8 \xFC", CodePage::Cp866, CodePage::Utf8),
            "\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x84\x96");
  // D0 81 is a letter that CP866 has at F0. The stray C0 decodes to U+FFFD, which CP866 lacks,
  // hence the '?'.
  EXPECT_EQ(recodeText("\xD0\x81\xC0", CodePage::Utf8, CodePage::Cp866), "\xF0?");
  EXPECT_EQ(recodeText("plain text\r\n", CodePage::Utf8, CodePage::Koi8R), "plain text\r\n");
}

TEST(CodePages, CutToBytesKeepsCharactersWhole) {
  EXPECT_EQ(cutToBytes("\x8F\xE0\xA8", 2, CodePage::Cp866), "\x8F\xE0");
  // The limit of 4 falls inside the second two-byte letter, so the cut moves back to 3 bytes.
  EXPECT_EQ(cutToBytes("a\xD0\x9F\xD1\x80", 4, CodePage::Utf8), "a\xD0\x9F");
  EXPECT_EQ(cutToBytes("a\xD0\x9F\xD1\x80", 5, CodePage::Utf8), "a\xD0\x9F\xD1\x80");
  // The first character alone needs 4 bytes, so nothing fits in 3.
  EXPECT_EQ(cutToBytes("\xF0\x9F\x98\x80!", 3, CodePage::Utf8), "");
  // With no lead byte there is no character to keep whole, and the cut stays at the limit.
  EXPECT_EQ(cutToBytes("\x80\x80\x80\x80\x80", 4, CodePage::Utf8), "\x80\x80\x80\x80");
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as an
// empty string.
std::string corpusFile(const std::string& name) {
  std::ifstream in(test::corpusDir() + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CodePages, TheSameListInThreePagesReadsTheSame) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::u32string koi8 = decodeText(corpusFile("echolists/vsu-derived-koi8r.na"), CodePage::Koi8R);
  // Must come before the comparisons: if the files were all missing, empty texts would compare
  // equal.
  ASSERT_NE(koi8.find(U"1381.OFFICIAL                  Локальная эха официальных сообщений"),
            std::u32string::npos);
  EXPECT_EQ(decodeText(corpusFile("echolists/vsu-derived-cp866.na"), CodePage::Cp866), koi8);
  EXPECT_EQ(decodeText(corpusFile("echolists/vsu-derived-utf8.na"), CodePage::Utf8), koi8);
  EXPECT_EQ(encodeText(koi8, CodePage::Cp866), corpusFile("echolists/vsu-derived-cp866.na"));
  std::u32string mithgol = decodeText(corpusFile("squish/mithgol-areas.cfg"), CodePage::Utf8);
  EXPECT_NE(mithgol.find(U"-d \"Фидонетовский блог Мицгола-вебмастера\""), std::u32string::npos);
  EXPECT_EQ(mithgol.find(kFffd), std::u32string::npos);
}

}  // namespace
}  // namespace tavimor
