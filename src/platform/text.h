// Helpers for the program's 8-bit (code page 437) texts held in std::string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

/// The first n characters of s (all of s when shorter).
std::string bounded(std::string_view s, std::size_t n);
/// s cut to n characters or padded with blanks to exactly n.
std::string padTo(std::string_view s, std::size_t n);
/// s without leading blanks (only the blank, not tabs).
std::string_view trimLeftBlanks(std::string_view s);
/// s without trailing blanks.
std::string_view trimRightBlanks(std::string_view s);
/// s without blanks on either side.
std::string_view trimBlanks(std::string_view s);
/// Whether c is a blank or a TAB.
inline bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
/// Whether c is a control character (bytes 0 to 31 and 127, TAB included).
inline bool isControlCharacter(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }
/// s without leading blanks and tabs.
std::string_view trimLeftBlanksAndTabs(std::string_view s);
/// s without trailing blanks and tabs.
std::string_view trimRightBlanksAndTabs(std::string_view s);
/// s without blanks and tabs on either side.
std::string_view trimBlanksAndTabs(std::string_view s);
/// The first word of s: the characters of separators before it skipped, up to the next one.
std::string_view firstWord(std::string_view s, std::string_view separators = " ");
/// The names one after the other, separator before each one that follows text.
std::string joined(const std::vector<std::string>& names, std::string_view separator = ", ");
/// Whether s holds a control character (bytes 0 to 31 and 127, TAB included).
bool holdsControlCharacter(std::string_view s);
/// s with the letters a to z upper-cased; every other byte unchanged.
std::string upperAscii(std::string_view s);
/// s with the letters A to Z lower-cased; every other byte unchanged.
std::string lowerAscii(std::string_view s);
/// ASCII case-insensitive equality (DOS names are case-blind).
bool equalsIgnoreCase(std::string_view a, std::string_view b);
/// A DOS name as this system writes it: '/' between its parts.
std::string systemName(std::string_view dosName);
/// The last part of a DOS or host path: its name without the folders.
std::string fileNameOf(std::string_view path);

}  // namespace tavimor
