// Keys as the characters they type.
#include "platform/keyboard.h"

#include "platform/code_pages.h"

namespace tavimor {

char32_t keyCharacter(int key) {
  if (isCharacterKey(key)) return static_cast<char32_t>(key - kCharacterKeys);
  if (key >= ' ' && key < 127) return static_cast<char32_t>(key);
  if (key >= 128 && key <= 255) return cp437ToUnicode(static_cast<std::uint8_t>(key));
  return 0;
}

}  // namespace tavimor
