// The state that the real terminal's files share: the terminfo strings, the
// curses screen, what it shows of the console, the terminal's size, the key
// decoder.
#pragma once

// Without the curses macros (timeout, ...) that clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/shown_screen.h"
#include "platform/terminal_colours.h"
#include "platform/tty_terminal.h"

namespace tavimor {

namespace tty {
/// The terminfo string capability name as it is sent, "" when absent.
std::string capability(const char* name);
}  // namespace tty

struct TtyTerminal::Impl {
  bool termInfo = false;         // setupterm found TERM's entry for stdout
  bool addressesCursor = false;  // the entry can put the cursor anywhere (cup)
  bool unknownTerm = false;      // stdout is a terminal of a type terminfo lacks
  std::string civis, cnorm, sgr0;
  bool cursorHidden = false;

  SCREEN* screen = nullptr;
  const Console* console = nullptr;
  ShownScreen shown;         // what the terminal shows of the console
  TerminalSize seenSize;     // the terminal's size as last seen
  bool sizeChanged = false;  // since the last key, the terminal has another size
  bool tooSmall = false;
  std::u32string tooSmallText;  // the notice below 80x25, %s for the size
  // When keyWaiting first found the unfinished sequence (a lone ESC so far)
  // that the decoder still holds.
  std::optional<std::chrono::steady_clock::time_point> heldSince;
  ColourSupport colours;

  KeyDecoder decoder;

  /// Starts ncursesw on stdout: raw input, no echo, colours, the keys of TERM.
  void startCurses();
  /// Makes the colour pairs of the DOS colours that the terminal has.
  void setUpColours();
  /// Teaches the decoder the key sequences of the terminal's entry.
  void addTerminfoKeys();
  /// Leaves ncursesw with the attributes reset and the cursor shown.
  void leaveCurses();
  /// Hands the terminal back after leaveCurses: what endwin leaves of the
  /// attributes and cursor reset, the input mode restored.
  void handBack();
  /// Puts cell at index (row by row from 0) of the curses screen.
  void drawCell(int index, const Cell& cell);
  /// Sends the whole console again.
  void repaintAll();
  /// Shows the notice of a terminal below 80x25 in place of the console.
  void showTooSmall(int width, int height);
  /// Takes the terminal's present size and shows the console or the notice.
  void checkSize();
  /// Waits up to timeoutMs (-1: no limit) for key bytes or a resize.
  void wait(int timeoutMs);
  /// Ends the process as a hang-up does: the keyboard is gone.
  [[noreturn]] void hangUp();
};

}  // namespace tavimor
