// Shared set-up of the screen tests: an App on the console model with a
// scripted keyboard, a recording terminal and real files in a temporary dir.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "arealist/session.h"
#include "platform/console.h"
#include "platform/fakes.h"
#include "platform/posix_file_system.h"
#include "platform/text.h"
#include "test_support.h"
#include "ui/app.h"
#include "ui/main_loop.h"

namespace tavimor {

class UiTest : public ::testing::Test {
 protected:
  UiTest() : fs(dir.path()), session(fs), app(session, console, keyboard, terminal, clock) {
    session.settings.akaCount = 1;
    session.settings.akas.resize(1);
    session.aka().ORIGADDR = "2:240/5832";
  }

  /// Fills the table with n area entries "AREA001"..., all marked ' '.
  void makeEntries(int n) {
    session.table.entries.clear();
    for (int i = 1; i <= n; ++i) addEntry(" ", areaName(i), "Description " + std::to_string(i));
  }
  static std::string areaName(int i) {
    std::string digits = std::to_string(i);
    return "AREA" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
  }
  void addEntry(const std::string& mark, const std::string& name, const std::string& desc) {
    session.table.entries.push_back(Entry{mark, padTo(name, 40), padTo(desc, 36)});
  }

  /// Types keys into the main loop and runs it until the keys run out (or
  /// the loop ends by itself); true when the loop ended by itself.
  bool runKeys(const std::string& keys) {
    keyboard.type(keys);
    try {
      runMainLoop(app);
      return true;
    } catch (const KeyboardDry&) {
      return false;
    }
  }

  test::TempDir dir;
  PosixFileSystem fs;
  Session session;
  Console console;
  ScriptedKeyboard keyboard;
  RecordingTerminal terminal;
  FakeClock clock;
  App app;
};

/// The cells of columns x1..x2 of row y all have colours fg on bg.
inline ::testing::AssertionResult coloured(const Console& c, int x1, int x2, int y, int fg,
                                           int bg) {
  for (int x = x1; x <= x2; ++x) {
    if (c.fgAt(x, y) != fg || c.bgAt(x, y) != bg)
      return ::testing::AssertionFailure()
             << "cell (" << x << "," << y << ") is " << c.fgAt(x, y) << " on " << c.bgAt(x, y);
  }
  return ::testing::AssertionSuccess();
}

/// count pattern characters.
inline std::string pattern(int count) {
  return std::string(static_cast<std::size_t>(count), '\xB0');
}

}  // namespace tavimor
