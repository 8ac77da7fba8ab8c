// The user's terminal: the console presented through ncursesw, keys read raw
// from stdin and decoded to DOS key codes, the terminal handed back at every
// end of the process.
#pragma once

#include <memory>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace tavimor {

class TtyTerminal : public Terminal, public Keyboard {
 public:
  /// Works on stdin/stdout; installs the signal handlers that restore the
  /// terminal (SIGTERM, SIGHUP, SIGINT) and note resizes (SIGWINCH).
  TtyTerminal();
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  /// Hides the cursor (terminfo civis) when stdout is a terminal.
  void hideCursor() override;
  /// Shows the cursor (terminfo cnorm); during the full screen it comes back
  /// at endScreen.
  void restoreCursor() override;
  /// Writes the line as UTF-8 and a newline on stderr.
  void printLine(std::string_view line) override;
  void setTooSmallText(std::u32string_view text) override;
  /// Starts ncursesw on the terminal and shows the console in its top left
  /// 80x25 cells (or a message while the terminal is smaller). A TERM
  /// without an entry, or whose entry cannot move the cursor, ends the
  /// process with one line on stderr and status 2.
  void beginScreen(const Console& console) override;
  /// Sends the cells that changed since the last present.
  void present() override;
  /// Ends ncursesw: attributes reset, cursor visible, input mode restored.
  void endScreen() override;
  /// Leaves ncursesw as endScreen does, stops, and starts it again.
  void suspend() override;
  /// The terminal's size as last seen (asked of the terminal before the
  /// full screen starts).
  TerminalSize size() const override;

  /// Waits for a key; Ctrl+C throws CtrlBreak. Resizes are handled here
  /// and, when the terminal is large enough, told as kKeyResized; a SIGTSTP
  /// from outside arrives as the key Ctrl+Z. On the notice of a small
  /// terminal ESC and q throw LeaveAtOnce, other keys are dropped.
  int readKey() override;
  /// True when a key is waiting (reads what stdin has without waiting).
  bool keyWaiting() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavimor
