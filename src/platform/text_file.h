// DOS text files: reading lines (CR LF, CR or LF end a line; Ctrl+Z ends the
// file) and writing them with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

constexpr std::size_t kLineLimit = 255;

/// The lines of a text file's content; each keeps at most maxLength
/// characters (the rest of a longer line is skipped).
std::vector<std::string> splitLines(std::string_view content, std::size_t maxLength = kLineLimit);
/// True when the content ends its lines with LF alone (no CR anywhere before
/// its first LF).
bool usesBareLineFeeds(std::string_view content);
/// Writes each line followed by lineEnd into one string.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

}  // namespace tavimor
