// The keyboard: a stream of DOS key bytes. An ordinary key gives its
// character code; an extended key (cursor and function keys) gives 0 followed
// by its scan code.
#pragma once

#include <stdexcept>
#include <string>

namespace tavimor {

/// DOS scan codes of the extended keys the program reacts to.
enum KeyCode : int {
  kKeyCtrlA = 1,
  kKeyCtrlZ = 26,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyF1 = 59,
  kKeyF10 = 68,
  kKeyHome = 71,
  kKeyUp = 72,
  kKeyPgUp = 73,
  kKeyLeft = 75,
  kKeyRight = 77,
  kKeyEnd = 79,
  kKeyDown = 80,
  kKeyPgDn = 81,
  kKeyIns = 82,
  kKeyDel = 83,
  kKeyCtrlPgDn = 118,
  kKeyCtrlPgUp = 132,
};

/// Not a key: the terminal has another size now (the screen lays itself out
/// anew).
inline constexpr int kKeyResized = 256;

/// A typed character that has no code-page-437 byte (a Cyrillic letter, the
/// euro sign, ...) arrives as its code point above this base: clear of the key
/// bytes, the scan codes and kKeyResized. Characters that code page 437 has
/// arrive as their byte, as on DOS.
inline constexpr int kCharacterKeys = 0x200000;
inline constexpr int characterKey(char32_t c) { return kCharacterKeys + static_cast<int>(c); }
inline constexpr bool isCharacterKey(int key) {
  return key >= kCharacterKeys && key <= kCharacterKeys + 0x10FFFF;
}
/// The character a key stands for when it is typed text: printable ASCII as
/// itself, key bytes 128 to 255 as their code-page-437 glyph, a character key
/// as its code point; 0 for control keys and Enter, ESC, ...
char32_t keyCharacter(int key);

/// Thrown by a keyboard when Ctrl+Break (Ctrl+C) is pressed while the program
/// waits for a key: the program shows "^C" and ends with status 255.
struct CtrlBreak : std::runtime_error {
  CtrlBreak() : std::runtime_error("^C") {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Blocks until a key byte is available and returns it (0..255, or a
  /// character key).
  virtual int readKey() = 0;
  /// True when a key byte is waiting.
  virtual bool keyWaiting() = 0;
};

/// Waits for a key and takes its code; when another byte is then already
/// waiting it is taken instead and the first dropped, so an extended key
/// arrives as its scan code and of two waiting keys only the second is seen.
int readKeyCode(Keyboard& keyboard);

}  // namespace tavimor
