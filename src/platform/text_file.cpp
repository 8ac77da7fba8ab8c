// Splitting DOS text into lines and joining lines with CR LF.
#include "platform/text_file.h"

#include <algorithm>

namespace tavimor {

std::vector<std::string> splitLines(std::string_view content, std::size_t maxLength) {
  std::size_t end = content.find('\x1a');
  if (end != std::string_view::npos) content = content.substr(0, end);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t stop = content.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) stop = content.size();
    lines.emplace_back(content.substr(pos, std::min(stop - pos, maxLength)));
    pos = stop + 1;  // past the CR or LF (or the end)
    if (stop < content.size() && content[stop] == '\r' && pos < content.size() &&
        content[pos] == '\n')
      ++pos;
  }
  return lines;
}

bool usesBareLineFeeds(std::string_view content) {
  std::size_t lf = content.find('\n');
  if (lf == std::string_view::npos) return false;
  return content.substr(0, lf).find('\r') == std::string_view::npos;
}

std::string joinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += lineEnd;
  }
  return out;
}

}  // namespace tavimor
