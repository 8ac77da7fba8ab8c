// The glyphs a terminal is sent: what the locale shows, and the line-drawing
// stand-ins for code page 437's lines, blocks and shades.
#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/console.h"

namespace tavimor {
namespace {

// The character type locale name while it lives, the one before after.
class CtypeLocale {
 public:
  explicit CtypeLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    taken_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CtypeLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  bool taken() const { return taken_; }

 private:
  std::string before_;
  bool taken_ = false;
};

TEST(TerminalGlyphs, AUtf8LocaleShowsACharacterInTheCellsItTakes) {
  CtypeLocale utf8("C.UTF-8");
  if (!utf8.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
  EXPECT_TRUE(localeShows(U'A', 1));
  EXPECT_TRUE(localeShows(U'\u00e9', 1));
  EXPECT_TRUE(localeShows(U'\u2554', 1));
  EXPECT_TRUE(localeShows(U'\u4e2d', 2));
  EXPECT_FALSE(localeShows(U'\u4e2d', 1)) << "a wide character on one cell";
}

TEST(TerminalGlyphs, AnAsciiLocaleShowsOnlyAscii) {
  CtypeLocale ascii("C");
  ASSERT_TRUE(ascii.taken());
  EXPECT_TRUE(localeShows(U'A', 1));
  EXPECT_TRUE(localeShows(U'~', 1));
  EXPECT_FALSE(localeShows(U'\u00e9', 1));
  EXPECT_FALSE(localeShows(U'\u2554', 1));
}

// The console shows the bytes 176 to 223 of code page 437 as these characters.
TEST(TerminalGlyphs, EveryLineBlockAndShadeOfCodePage437HasAStandIn) {
  Console console;
  for (int byte = 176; byte <= 223; ++byte) {
    console.gotoXY(1, 1);
    console.writeChar(static_cast<std::uint8_t>(byte));
    EXPECT_NE(lineDrawingOf(console.cell(1, 1).ch), 0) << byte;
  }
  EXPECT_EQ(lineDrawingOf(U'\u2554'), lineDrawingOf(U'\u250c')) << "double lines as single ones";
  EXPECT_EQ(lineDrawingOf(U'\u2550'), 'q');
  EXPECT_EQ(lineDrawingOf(U'\u2591'), 'a');
  EXPECT_EQ(lineDrawingOf(U'\u2265'), 'z');
  EXPECT_EQ(lineDrawingOf(U'\u00e9'), 0);
  EXPECT_EQ(lineDrawingOf(U'A'), 0);
}

}  // namespace
}  // namespace tavimor
