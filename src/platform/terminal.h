// Where the console is shown: the user's terminal, or a recording in tests.
#pragma once

#include <string>
#include <string_view>

namespace tavimor {

class Console;

/// The terminal's size in character cells.
struct TerminalSize {
  int width = 80;   // columns
  int height = 25;  // rows
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  /// Hides the cursor for the run (remembering how it was).
  virtual void hideCursor() = 0;
  /// Shows the cursor again as it was before hideCursor.
  virtual void restoreCursor() = 0;
  /// Writes one plain line (code page 437) on standard error, before the
  /// full screen starts or after it ended.
  virtual void printLine(std::string_view line) = 0;
  /// The notice shown in place of the console while the terminal is below
  /// 80x25: text with %s where the terminal's size goes ("60x20").
  virtual void setTooSmallText(std::u32string_view text) = 0;
  /// Takes over the terminal for the full screen, presenting console.
  virtual void beginScreen(const Console& console) = 0;
  /// Shows what changed in the console since the last call.
  virtual void present() = 0;
  /// Hands the terminal back (attributes, input mode, cursor).
  virtual void endScreen() = 0;
  /// The terminal's size now (80x25 where it cannot be told).
  virtual TerminalSize size() const = 0;
  /// Ctrl+Z: hands the terminal back as it was before the full screen, stops
  /// the program (its shell takes over) and, once continued, takes the
  /// terminal again and shows the whole console.
  virtual void suspend() = 0;
};

}  // namespace tavimor
