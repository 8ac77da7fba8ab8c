// Bounded, padded, trimmed and upper-cased 8-bit texts.
#include "platform/text.h"

namespace tavimor {

std::string bounded(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::string padTo(std::string_view s, std::size_t n) {
  std::string r = bounded(s, n);
  r.resize(n, ' ');
  return r;
}

namespace {

std::string_view trimLeft(std::string_view s, std::string_view chars) {
  std::size_t i = s.find_first_not_of(chars);
  return i == std::string_view::npos ? std::string_view() : s.substr(i);
}

std::string_view trimRight(std::string_view s, std::string_view chars) {
  std::size_t i = s.find_last_not_of(chars);
  return i == std::string_view::npos ? std::string_view() : s.substr(0, i + 1);
}

}  // namespace

std::string_view trimLeftBlanks(std::string_view s) { return trimLeft(s, " "); }

std::string_view trimRightBlanks(std::string_view s) { return trimRight(s, " "); }

std::string_view trimLeftBlanksAndTabs(std::string_view s) { return trimLeft(s, " \t"); }

std::string_view trimRightBlanksAndTabs(std::string_view s) { return trimRight(s, " \t"); }

static char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upperChar(c);
  return r;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

bool holdsControlCharacter(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32 || c == '\x7f') return true;
  return false;
}

}  // namespace tavimor
