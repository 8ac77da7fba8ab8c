// Turns the bytes a terminal sends for key presses into keys: a typed
// character gives its code, an extended key its own (platform/keyboard.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavimor {

class KeyDecoder {
 public:
  /// Stands in the output for Ctrl+C, which is Ctrl+Break.
  static constexpr int kCtrlBreak = -1;

  /// Knows the xterm / VT sequences of the keys the program reacts to.
  KeyDecoder();

  /// Adds the sequence a terminal sends for an extended key (ignored unless it
  /// starts with ESC and has more bytes).
  void addSequence(std::string_view sequence, int key);
  /// The characters of bytes 128..255 of the terminal's single-byte encoding
  /// (KOI8-R, ISO-8859-x, ...; 0: no character), which then replaces UTF-8.
  void useSingleByteEncoding(const std::array<char32_t, 128>& highBytes);
  /// Takes bytes read from the terminal.
  void feed(std::string_view bytes);
  void feed(std::uint8_t byte);
  /// No further byte came in time: a held lone ESC becomes the ESC key, any
  /// other unfinished input is dropped.
  void timeout();
  /// True while bytes are held that a following byte may complete.
  bool incomplete() const { return !held_.empty() || utf8Need_ > 0; }
  /// True when a key (or a Ctrl+Break) is ready.
  bool hasKey() const { return !out_.empty(); }
  /// The next key: a key byte (1..255), an extended key, a character key
  /// (characterKey) or kCtrlBreak.
  int takeKey();

 private:
  void feedPlain(std::uint8_t byte);
  void feedEscape(std::uint8_t byte);
  void feedUtf8(std::uint8_t byte);
  void feedSingleByte(std::uint8_t byte);
  void putCharacter(char32_t c);
  void settleEscape();
  bool isPrefixOfSequence() const;
  bool escapeComplete() const;

  std::vector<std::pair<std::string, int>> sequences_;
  std::deque<int> out_;
  std::string held_;  // an escape sequence under way
  int utf8Need_ = 0;  // continuation bytes still expected
  int utf8Length_ = 0;
  char32_t utf8Code_ = 0;
  bool utf8Drop_ = false;  // the character under way belongs to an Alt sequence
  bool singleByte_ = false;
  std::array<char32_t, 128> highBytes_{};  // of the single-byte encoding
};

}  // namespace tavimor
