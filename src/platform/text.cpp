// Bounded, padded, trimmed, cut and joined 8-bit texts.
#include "platform/text.h"

#include <algorithm>

namespace tavimor {

// Cuts, pads, trims, joins and compares byte strings, treating only ASCII letters as having case.
// The trimming functions and firstWord return views into their argument, so the caller's text must
// outlive the result, while the others that yield text build new strings. The trimming variants
// share two templates that differ only in the end they work from and take the test for a trimmed
// character as a parameter.
std::string bounded(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::string padTo(std::string_view s, std::size_t n) {
  std::string r = bounded(s, n);
  // After the cut r has at most n characters, so this only ever adds blanks: "abc" with n = 5 gets
  // two.
  r.resize(n, ' ');
  return r;
}

namespace {

// Plain loops: find_first_not_of with a set of characters looks each byte up
// in the set with a call of its own, which shows on lists of 100,000 lines.
template <typename Trimmed>
std::string_view trimLeft(std::string_view s, Trimmed trimmed) {
  std::size_t i = 0;
  while (i < s.size() && trimmed(s[i])) ++i;
  return s.substr(i);
}

template <typename Trimmed>
std::string_view trimRight(std::string_view s, Trimmed trimmed) {
  // n is the length still kept; testing it before s[n - 1] makes empty and all-blank texts end at
  // 0.
  std::size_t n = s.size();
  while (n > 0 && trimmed(s[n - 1])) --n;
  return s.substr(0, n);
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

std::string_view trimLeftBlanks(std::string_view s) { return trimLeft(s, isBlank); }

std::string_view trimRightBlanks(std::string_view s) { return trimRight(s, isBlank); }

std::string_view trimLeftBlanksAndTabs(std::string_view s) { return trimLeft(s, isBlankOrTab); }

std::string_view trimRightBlanksAndTabs(std::string_view s) { return trimRight(s, isBlankOrTab); }

std::string_view trimBlanks(std::string_view s) { return trimRightBlanks(trimLeftBlanks(s)); }

std::string_view trimBlanksAndTabs(std::string_view s) {
  return trimRightBlanksAndTabs(trimLeftBlanksAndTabs(s));
}

std::string_view firstWord(std::string_view s, std::string_view separators) {
  std::size_t start = s.find_first_not_of(separators);
  // A text that is empty or holds nothing but separators has no word and gives an empty view.
  if (start == std::string_view::npos) return {};
  s.remove_prefix(start);
  // When no separator follows, find_first_of gives npos and substr keeps the whole rest.
  return s.substr(0, s.find_first_of(separators));
}

std::string joined(const std::vector<std::string>& names, std::string_view separator) {
  std::string text;
  // The test is on the text so far, not on the position: "", "a", "b" gives "a, b", but "a", "",
  // "b" gives "a, , b".
  for (const std::string& name : names) text.append(text.empty() ? "" : separator).append(name);
  return text;
}

static char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upperChar(c);
  return r;
}

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Bytes above 127 must match exactly, since upperChar changes only a to z.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

bool holdsControlCharacter(std::string_view s) {
  for (char c : s)
    if (isControlCharacter(c)) return true;
  return false;
}

std::string systemName(std::string_view dosName) {
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

std::string fileNameOf(std::string_view path) {
  // Both kinds of slash count, whichever comes last: "A\B/C.TXT" gives "C.TXT", and a path ending
  // in a slash gives an empty name.
  std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tavimor
