// DOS text files: reading lines (CR LF, CR or LF end a line; Ctrl+Z ends the
// file) and writing them with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

constexpr std::size_t kLineLimit = 255;

/// Walks the lines of a text file's content without copying them: each line
/// is a view into the content, cut to at most maxLength characters (the rest
/// of a longer line is skipped). The content must outlive the reader.
class DosLines {
 public:
  explicit DosLines(std::string_view content, std::size_t maxLength = kLineLimit);
  /// The next line into line; false at the end of the text.
  bool next(std::string_view& line);
  /// The line after the current one without moving on; "" at the end.
  std::string_view peek() const;

 private:
  std::size_t find(char c, std::size_t from) const;
  std::size_t nextEnd();

  std::string_view content_;
  std::size_t maxLength_;
  std::size_t pos_ = 0;
  // The next CR and LF at or after pos_, each looked for again only once
  // passed, so that a file that never has one of them is not scanned per line.
  std::size_t nextCr_, nextLf_;
};

/// The lines of a text file's content; each keeps at most maxLength
/// characters (the rest of a longer line is skipped).
std::vector<std::string> splitLines(std::string_view content, std::size_t maxLength = kLineLimit);
/// True when the content ends its lines with LF alone (no CR anywhere before
/// its first LF).
bool usesBareLineFeeds(std::string_view content);
/// Writes each line followed by lineEnd into one string.
std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

}  // namespace tavimor
