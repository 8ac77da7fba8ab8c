// The notice of a terminal too small for the console.
#include "platform/too_small_notice.h"

namespace tavimor {

std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> wrapped(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::string& last = wrapped.back();
    if (!last.empty() && static_cast<int>(last.size() + 1 + word.size()) > width)
      wrapped.emplace_back();
    if (!wrapped.back().empty()) wrapped.back() += ' ';
    wrapped.back() += word;
    start = end + 1;
  }
  return wrapped;
}

std::vector<std::string> tooSmallNotice(int width, int height) {
  std::string text =
      "The terminal is too small: tavimor needs 80 columns and 25 rows, this one has " +
      std::to_string(width) + "x" + std::to_string(height) + ". Please enlarge it.";
  std::vector<std::string> lines = wrapWords(text, width);
  if (height >= 0 && lines.size() > static_cast<std::size_t>(height))
    lines.resize(static_cast<std::size_t>(height));
  return lines;
}

}  // namespace tavimor
