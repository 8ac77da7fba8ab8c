// Letter case set aside: the lower case of Latin, Greek and Cyrillic letters.
#include "platform/code_pages.h"

namespace tavimor {

char32_t foldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  if (c < 0x180) {  // Latin Extended-A: upper and lower case take turns
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    bool evenIsUpper = (c < 0x138) || (c >= 0x14A && c < 0x178);
    bool isUpper = evenIsUpper ? c % 2 == 0 : c % 2 == 1;
    return isUpper ? c + 1 : c;
  }
  if (c >= 0x386 && c <= 0x3AB) {  // Greek
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x391 && c != 0x3A2) return c + 0x20;
    return c;
  }
  if (c == 0x3C2) return 0x3C3;    // final sigma
  if (c >= 0x400 && c <= 0x4FF) {  // Cyrillic
    if (c < 0x410) return c + 0x50;
    if (c < 0x430) return c + 0x20;
    if (c < 0x460) return c;
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? c + 1 : c;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0)
      return c % 2 == 0 ? c + 1 : c;
  }
  return c;
}

std::u32string foldCaseText(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = foldCase(c);
  return out;
}

}  // namespace tavimor
