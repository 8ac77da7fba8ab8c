// The keyboard: a stream of keys. A typed character gives its code (code page
// 437's byte, or a character key); an extended key (cursor and function keys)
// gives its own code, which no typed character has.
#pragma once

#include <stdexcept>
#include <string>

namespace tavimor {

/// Extended keys lie above this base: kExtendedKeys + the key's DOS scan code,
/// clear of the key bytes 0..255 and of kKeyResized.
inline constexpr int kExtendedKeys = 0x1000;
inline constexpr int extendedKey(int scanCode) { return kExtendedKeys + scanCode; }
inline constexpr bool isExtendedKey(int key) {
  return key > kExtendedKeys && key <= kExtendedKeys + 255;
}

/// The keys the program reacts to: control keys as their byte, extended keys
/// by their DOS scan code.
enum KeyCode : int {
  kKeyCtrlA = 1,
  kKeyBackspace = 8,
  kKeyCtrlZ = 26,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeyF1 = extendedKey(59),
  kKeyF10 = extendedKey(68),
  kKeyHome = extendedKey(71),
  kKeyUp = extendedKey(72),
  kKeyPgUp = extendedKey(73),
  kKeyLeft = extendedKey(75),
  kKeyRight = extendedKey(77),
  kKeyEnd = extendedKey(79),
  kKeyDown = extendedKey(80),
  kKeyPgDn = extendedKey(81),
  kKeyIns = extendedKey(82),
  kKeyDel = extendedKey(83),
  kKeyCtrlPgDn = extendedKey(118),
  kKeyCtrlPgUp = extendedKey(132),
};

/// Not a key: the terminal has another size now (the screen lays itself out
/// anew).
inline constexpr int kKeyResized = 256;

/// A typed character that has no code-page-437 byte (a Cyrillic letter, the
/// euro sign, ...) arrives as its code point above this base: clear of the key
/// bytes, the extended keys and kKeyResized. Characters that code page 437 has
/// arrive as their byte, as on DOS.
inline constexpr int kCharacterKeys = 0x200000;
inline constexpr int characterKey(char32_t c) { return kCharacterKeys + static_cast<int>(c); }
inline constexpr bool isCharacterKey(int key) {
  return key >= kCharacterKeys && key <= kCharacterKeys + 0x10FFFF;
}
/// The character a key stands for when it is typed text: printable ASCII as
/// itself, key bytes 128 to 255 as their code-page-437 glyph, a character key
/// as its code point; 0 for control keys, extended keys, Enter, ESC, ...
char32_t keyCharacter(int key);

/// Thrown by a keyboard when Ctrl+Break (Ctrl+C) is pressed while the program
/// waits for a key: the program shows "^C" and ends with status 255.
struct CtrlBreak : std::runtime_error {
  CtrlBreak() : std::runtime_error("^C") {}
};

/// Thrown by a keyboard when the sysop leaves from a notice that stands in
/// for the screen (ESC or q on a terminal too small for it): the program
/// ends as after ESC, with status 0.
struct LeaveAtOnce : std::runtime_error {
  LeaveAtOnce() : std::runtime_error("left") {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Blocks until a key is available and takes it: every key pressed, in
  /// order, none left out.
  virtual int readKey() = 0;
  /// True when a key is waiting.
  virtual bool keyWaiting() = 0;
};

}  // namespace tavimor
