// Splitting DOS text into lines and joining lines with CR LF.
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

namespace tavimor {

DosLines::DosLines(std::string_view content, std::size_t maxLength)
    : content_(content.substr(0, content.find('\x1a'))),
      maxLength_(maxLength),
      nextCr_(find('\r', 0)),
      nextLf_(find('\n', 0)) {}

// The first c at or after from; the end of the text when there is none.
std::size_t DosLines::find(char c, std::size_t from) const {
  if (from >= content_.size()) return content_.size();
  const void* hit = std::memchr(content_.data() + from, c, content_.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - content_.data())
             : content_.size();
}

// The end of the line at pos_: its CR or LF, or the end of the text.
std::size_t DosLines::nextEnd() {
  if (nextCr_ < pos_) nextCr_ = find('\r', pos_);
  if (nextLf_ < pos_) nextLf_ = find('\n', pos_);
  return std::min(nextCr_, nextLf_);
}

bool DosLines::next(std::string_view& line) {
  if (pos_ >= content_.size()) return false;
  std::size_t stop = nextEnd();
  line = content_.substr(pos_, std::min(stop - pos_, maxLength_));
  pos_ = stop + 1;  // past the CR or LF (or the end)
  if (stop < content_.size() && content_[stop] == '\r' && pos_ < content_.size() &&
      content_[pos_] == '\n')
    ++pos_;
  return true;
}

std::string_view DosLines::peek() const {
  DosLines ahead = *this;
  std::string_view line;
  return ahead.next(line) ? line : std::string_view();
}

std::vector<std::string> splitLines(std::string_view content, std::size_t maxLength) {
  std::vector<std::string> lines;
  DosLines reader(content, maxLength);
  for (std::string_view line; reader.next(line);) lines.emplace_back(line);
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
