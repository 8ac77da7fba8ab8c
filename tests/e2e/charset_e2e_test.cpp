// End-to-end: what the terminal is sent for the screen's characters. In the
// C locale only ASCII goes out and the frame is drawn with the terminal's
// line-drawing characters; with LANGUAGE RU and a list in code page 866 a
// UTF-8 terminal shows the Russian texts and the Cyrillic descriptions, and
// the command letters work from the Russian layout; a KOI8-R terminal's
// keys are read in KOI8-R.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/code_pages.h"
#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kF1 = "\x1bOP";

void append(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
}

bool localeExists(const char* name) {
  locale_t locale = ::newlocale(LC_CTYPE_MASK, name, nullptr);
  if (locale == nullptr) return false;
  ::freelocale(locale);
  return true;
}

// A KOI8-R locale while it lives: the system's, else one that localedef (of
// Debian's libc-bin, with the sources of the package locales) makes in a
// folder of its own, found through LOCPATH; none when neither can be had.
class Koi8rLocale {
 public:
  Koi8rLocale() {
    if (localeExists(kName)) {
      name_ = kName;
      return;
    }
    std::string made = folder_.file(kName);
    std::string command = "localedef -i ru_RU -f KOI8-R '" + made + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(made + "/LC_CTYPE")) return;
    // Only the program looks it up: glibc keeps what it reads of LOCPATH
    // for good, which LeakSanitizer would hold against this process.
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    name_ = kName;
  }
  ~Koi8rLocale() { ::unsetenv("LOCPATH"); }
  Koi8rLocale(const Koi8rLocale&) = delete;
  Koi8rLocale& operator=(const Koi8rLocale&) = delete;

  /// The locale's name; empty when there is none.
  const std::string& name() const { return name_; }

 private:
  static constexpr const char* kName = "ru_RU.KOI8-R";
  test::TempDir folder_;
  std::string name_;
};

class CharsetE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
  }
  test::TempDir dir_;
};

TEST_F(CharsetE2e, CLocaleGetsAsciiAndLineDrawingCharacters) {
  PtyRun run(dir_.path(), 25, 80, "xterm-256color", {}, programPath(), "C");
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  run.send(kF1);
  ASSERT_TRUE(run.waitUntil([&] { return run.charAt(6, 6) == U'\u250C'; })) << run.screen();
  run.settle();
  // The double-line window frame in single lines of the terminal's own set,
  // the pattern as its checker board; code page 437's beta has no stand-in.
  EXPECT_EQ(run.charAt(7, 6), U'\u2500');
  EXPECT_EQ(run.charAt(75, 6), U'\u2510');
  EXPECT_EQ(run.charAt(6, 12), U'\u2502');
  EXPECT_EQ(run.charAt(6, 20), U'\u2514');
  EXPECT_EQ(run.charAt(75, 20), U'\u2518');
  EXPECT_EQ(run.charAt(1, 3), U'\u2592');
  EXPECT_NE(run.row(1).find("Tavimor 1.3? by Quillborne"), std::string::npos) << run.row(1);
  EXPECT_NE(run.screen().find("Markierte Area anbestellen"), std::string::npos);
  // Nothing but ASCII was sent, so nothing can be a broken sequence.
  const std::string& out = run.output();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_EQ(run.screen().find("\xEF\xBF\xBD"), std::string::npos);  // no U+FFFD
  run.send("\x1b");                                                 // the help goes
  ASSERT_TRUE(run.waitUntil([&] { return run.charAt(6, 6) != U'\u250C'; })) << run.screen();
  run.send("\x1b");
  EXPECT_EQ(run.waitExit(), 0);
}

TEST_F(CharsetE2e, RussianTextsAndACp866ListOnAUtf8Terminal) {
  append(dir_.file("tavimor.cfg"), "LANGUAGE RU\r\nCHARSET CP866\r\n");
  // "Эхоконференция сисопов" in code page 866.
  append(dir_.file("areas.lst"),
         " RU.SYSOP               \x9D\xE5\xAE\xAA\xAE\xAD\xE4\xA5\xE0\xA5\xAD\xE6\xA8\xEF "
         "\xE1\xA8\xE1\xAE\xAF\xAE\xA2\r\n");
  PtyRun run(dir_.path());
  ASSERT_TRUE(run.waitForText("Помощь")) << run.screen();
  run.send("\x1b[F");  // End: the last area
  ASSERT_TRUE(run.waitForText("Эхоконференция сисопов")) << run.screen();
  run.settle();
  int row = 0;
  for (int y = 4; y <= 21; ++y)
    if (run.text(3, 10, y) == "RU.SYSOP") row = y;
  ASSERT_NE(row, 0) << run.screen();
  EXPECT_EQ(trimmed(run.text(43, 78, row)), "Эхоконференция сисопов");
  EXPECT_EQ(run.text(34, 46, 23), "Режим AreaFix");
  EXPECT_EQ(trimmed(run.text(1, 80, 25)),
            " F1 Помощь INS/+ Подписаться      DEL/- Отписаться        F10 Запрос  ESC Выход");
  run.send("\xD0\xB0");  // а, on the key of F
  EXPECT_TRUE(run.waitForText("Режим FileScan")) << run.screen();
  run.send("\x1b");
  EXPECT_EQ(run.waitExit(), 0);
}

// Under a KOI8-R locale (luit, a KOI8-R xterm) the keys arrive in KOI8-R:
// ы opens the search, Cyrillic typed into it appears, Д answers.
TEST_F(CharsetE2e, Koi8rKeysUnderAKoi8rLocale) {
  Koi8rLocale koi8r;
  if (koi8r.name().empty()) GTEST_SKIP() << "no KOI8-R locale, and localedef could not make one";
  append(dir_.file("tavimor.cfg"), "LANGUAGE RU\r\n");
  PtyRun run(dir_.path(), 25, 80, "xterm-256color", {}, programPath(), koi8r.name());
  run.recodeOutput(
      [](std::string_view bytes) { return recodeText(bytes, CodePage::Koi8R, CodePage::Utf8); });
  ASSERT_TRUE(run.waitForText("Помощь")) << run.screen();
  run.send("\xD9");  // ы, on the key of S
  ASSERT_TRUE(run.waitForText("Имя эхи для поиска :")) << run.screen();
  run.send("\xEC\xE9\xEE");  // ЛИН
  ASSERT_TRUE(run.waitForText("ЛИН не найдено")) << run.screen();
  run.send("\x1b");  // the text cleared
  ASSERT_TRUE(run.waitUntil([&] { return run.screen().find("ЛИН") == std::string::npos; }));
  run.send("\x1b");  // the field closed
  ASSERT_TRUE(run.waitForText("Режим AreaFix")) << run.screen();
  run.send("+\x1b");
  ASSERT_TRUE(run.waitForText("Отбросить изменения Д/Н")) << run.screen();
  run.send("\xE4");  // Д
  EXPECT_EQ(run.waitExit(), 0);
}

}  // namespace
}  // namespace tavimor::e2e
