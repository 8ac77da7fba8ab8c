// Test doubles of the platform: a scripted keyboard, a fixed clock and a
// terminal that records what it was asked to do.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace tavimor {

/// Thrown when a scripted keyboard is asked for a key it does not have, so a
/// test fails instead of hanging.
struct KeyboardDry : std::runtime_error {
  KeyboardDry() : std::runtime_error("scripted keyboard ran dry") {}
};

/// Keys typed by a script, one key press at a time: type("<ins><f10>J").
/// Names in angle brackets: up down left right pgup pgdn home end ctrl-pgup
/// ctrl-pgdn ins del f1 f10 esc enter backspace ctrl-a ctrl-z; any other
/// character is typed as itself (UTF-8 characters as their code-page-437
/// code, else their character key).
class ScriptedKeyboard : public Keyboard {
 public:
  /// Queues key presses; each is available only when the one before it has
  /// been read.
  void type(std::string_view keys);
  /// Queues one key press of key, any code a keyboard may give.
  void press(int key);
  /// Queues keys that are all waiting at once (typed ahead): once the keys
  /// before them are read, keyWaiting says so without a wait.
  void typeAhead(std::string_view keys);
  /// Called each time the program waits for a new key press.
  std::function<void()> onWait;

  int readKey() override;
  bool keyWaiting() override;
  bool empty() const;

 private:
  // Takes a press whose keys are all read off the front.
  void dropReadPress();

  std::deque<std::deque<int>> presses_;
  std::deque<bool> ahead_;  // per press: typed ahead
  bool started_ = false;    // the front press has begun to be read
};

/// Parses a key script into its keys, one a press.
std::vector<int> parseKeys(std::string_view keys);

class FakeClock : public Clock {
 public:
  DateTime time;
  std::int64_t seconds = 1'700'000'000;
  DateTime now() override { return time; }
  std::int64_t unixSeconds() override { return seconds; }
  /// Records the wait and calls onSleep; the time does not move.
  void sleepFor(std::chrono::milliseconds time) override {
    sleeps.push_back(time);
    if (onSleep) onSleep();
  }

  std::vector<std::chrono::milliseconds> sleeps;  // every wait asked for, in order
  std::function<void()> onSleep;
};

class RecordingTerminal : public Terminal {
 public:
  std::vector<std::string> lines;
  bool cursorHidden = false;
  bool screenActive = false;
  int presents = 0;

  void hideCursor() override { cursorHidden = true; }
  void restoreCursor() override { cursorHidden = false; }
  void printLine(std::string_view line) override { lines.emplace_back(line); }
  void setTooSmallText(std::u32string_view text) override { tooSmallText = text; }
  void beginScreen(const Console&) override { screenActive = true; }
  void present() override { ++presents; }
  void endScreen() override { screenActive = false; }
  void suspend() override { ++suspends; }
  TerminalSize size() const override { return terminalSize; }
  int suspends = 0;
  TerminalSize terminalSize;    // what size() says
  std::u32string tooSmallText;  // as the program set it
};

}  // namespace tavimor
