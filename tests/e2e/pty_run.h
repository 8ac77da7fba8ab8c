// Runs the real program in a pseudo-terminal and reads its screen through a
// terminal emulator (libvterm): characters, DOS colours, cursor visibility,
// bytes written, exit status. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace tavimor::e2e {

/// The program under test: TAVIMOR_E2E_BINARY when set, else the build's one.
std::string programPath();
/// text without the blanks at its end.
std::string trimmed(std::string text);

/// Makes the demo node copied to dir keep its netmail in the folder netmail
/// (*.MSG files) rather than its JAM base: the lines added last win.
void useNetmailFolder(const std::string& dir);

class PtyRun {
 public:
  /// Starts the program (or another one, such as a shell) with args in dir on
  /// a terminal of the given size, with TERM set to term and LC_ALL to locale.
  PtyRun(const std::string& dir, int rows = 25, int columns = 80,
         const std::string& term = "xterm-256color", const std::vector<std::string>& args = {},
         const std::string& program = programPath(), const std::string& locale = "C.UTF-8");
  /// Kills the program if it still runs.
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  /// Types bytes (keys, escape sequences) at the terminal.
  void send(std::string_view bytes);
  /// Sends a signal to the program.
  void signal(int sig);
  /// Changes the terminal size (the program gets SIGWINCH).
  void resize(int rows, int columns);
  /// Shows what the program writes as a terminal of another encoding does
  /// (a KOI8-R terminal, as luit is one): recode turns its bytes into the
  /// UTF-8 the emulator reads. output() keeps the bytes as written.
  void recodeOutput(std::function<std::string(std::string_view)> recode);

  /// Takes the program's output until done() holds, also after a short pause
  /// in the output, or the time is up.
  bool waitUntil(const std::function<bool()>& done, double seconds = 5.0);
  /// Waits until the screen shows text (UTF-8) somewhere.
  bool waitForText(std::string_view text, double seconds = 5.0);
  /// Takes output until none came for quietMs (at most seconds in all).
  void settle(int quietMs = 300, double seconds = 5.0);
  /// Waits for the end of the program and returns its exit status; on time
  /// out the program is killed and nothing is returned. A program ended by a
  /// signal gives 128 + the signal.
  std::optional<int> waitExit(double seconds = 5.0);

  /// Row y (1-based) of the screen as UTF-8; empty cells as blanks.
  std::string row(int y) const;
  /// The whole screen, rows joined by newlines.
  std::string screen() const;
  /// The code point in column x, row y (1-based); 0 for an empty cell.
  char32_t charAt(int x, int y) const;
  /// The text of columns x1..x2 of row y.
  std::string text(int x1, int x2, int y) const;
  /// DOS colour number (0..15) of the cell's foreground / background, -1 for
  /// the terminal's default colour.
  int fgAt(int x, int y) const;
  int bgAt(int x, int y) const;
  /// True when the cell is drawn bold.
  bool boldAt(int x, int y) const;
  /// True when the cell is drawn in reverse video.
  bool reverseAt(int x, int y) const;
  /// The process started.
  pid_t pid() const { return pid_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }
  /// True when the pen has no colour, bold, reverse or other attribute set.
  bool penReset() const;
  /// Bytes the program has written to the terminal so far.
  std::size_t bytesWritten() const { return output_.size(); }
  const std::string& output() const { return output_; }
  /// When the program was started and when its last output arrived.
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
  std::chrono::steady_clock::time_point lastOutputAt() const { return lastOutputAt_; }
  /// The program's peak resident memory in KiB, once it has ended (0 before).
  long peakRssKiB() const { return peakRssKiB_; }

 private:
  bool pump(int timeoutMs);
  void reap(bool block);
  static int onTermProp(int prop, void* value, void* user);

  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  bool eof_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  int rows_, columns_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  std::string output_;
  std::function<std::string(std::string_view)> recode_;
  std::chrono::steady_clock::time_point startedAt_, lastOutputAt_;
  long peakRssKiB_ = 0;
};

/// The glyph text of a code point as UTF-8.
std::string utf8(char32_t cp);

}  // namespace tavimor::e2e
