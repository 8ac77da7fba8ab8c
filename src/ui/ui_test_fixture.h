// Shared set-up of the screen tests: an App on the console model and the in-memory files.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arealist/modes.h"
#include "arealist/session.h"
#include "platform/console.h"
#include "platform/text.h"
#include "support/fakes.h"
#include "support/file_system_parts.h"
#include "support/session_fixture.h"
#include "ui/app.h"
#include "ui/main_loop.h"

namespace tavimor {

class UiTest : public ::testing::Test, public test::SessionFixture {
 protected:
  UiTest() : app(session, console, keyboard, terminal, clock, parts) {
    session.aka().ORIGADDR = "2:240/5832";
  }

  /// Fills the table with n area entries "AREA001"..., all marked ' '.
  void makeEntries(int n) {
    session.table.clear();
    for (int i = 1; i <= n; ++i) addEntry(" ", areaName(i), "Description " + std::to_string(i));
  }
  static std::string areaName(int i) {
    std::string digits = std::to_string(i);
    return "AREA" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
  }

  /// n presses of Down, as a key script.
  static std::string downs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "<down>";
    return keys;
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

  Console console;
  ScriptedKeyboard keyboard;
  RecordingTerminal terminal;
  FakeClock clock;
  test::FileSystemParts parts{fs};
  App app;
};

/// A point with two AKAs and its list files, the Squish configuration and
/// the counter file.
class NodeTest : public UiTest {
 protected:
  NodeTest() { setUpNode(); }

  /// Writes the files and the settings anew (the view and marks stay).
  void setUpNode() {
    fs.write("AREAS.LST",
             "; echo areas\r\n*FIDONEWS  FidoNet news\r\n LINUX  Linux talk\r\n"
             " TOSSERS  Tosser software\r\n");
    fs.write("FILES.LST", " NODEDIFF  Nodelist differences\r\n NODELIST  Nodelist\r\n");
    fs.write("OTHER.NA", "OTHER.GENERAL  General chat\r\nOTHER.SYSOP  Sysops only\r\n");
    fs.write("SQUISH.CFG", "EchoArea FIDONEWS  .\\MSGBASE\\AR000001  -$  2:2400/100\r\n");
    fs.write("AREASQ.DAT", "1");
    fs.mkdir("NETMAIL");
    fs.mkdir("MSGBASE");
    Settings& s = session.settings;
    s.SYSOPNAME = "DEMO SYSOP";
    s.NETMAIL = "NETMAIL";
    s.SQUISHPATH = "SQUISH.CFG";
    s.MSGBASE = ".\\MSGBASE";
    s.akaCount = 2;
    s.akas.assign(2, AkaSettings{});
    s.aka(1).ORIGADDR = "2:2400/100.5";
    s.aka(1).PASSWORD = "SECRET";
    s.aka(1).AREAFIXLIST = "AREAS.LST";
    s.aka(1).FILESCANLIST = "FILES.LST";
    s.aka(2).ORIGADDR = "21:1/150";
    s.aka(2).DESTADDR = "21:1/100";
    s.aka(2).PASSWORD = "OTHER";
    s.aka(2).AREAFIXLIST = "OTHER.NA";
  }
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
