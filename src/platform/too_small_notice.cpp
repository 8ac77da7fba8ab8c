// The notice of a terminal too small for the console.
#include "platform/too_small_notice.h"

namespace tavimor {

// Puts the terminal's size into the notice, wraps the result greedily and cuts it to the rows
// there are. A word joins the last line while line, blank and word fit the width: "aa bb" needs 5
// columns and splits at 4.
std::vector<std::u32string> wrapWords(std::u32string_view text, int width) {
  std::vector<std::u32string> wrapped(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(U' ', start);
    if (end == std::u32string_view::npos) end = text.size();
    std::u32string_view word = text.substr(start, end - start);
    std::u32string& last = wrapped.back();
    // Without the test for an empty line, an overlong first word would leave a blank line above
    // it.
    if (!last.empty() && static_cast<int>(last.size() + 1 + word.size()) > width)
      wrapped.emplace_back();
    // Asked through back() again: emplace_back may have moved the lines, leaving last dangling.
    if (!wrapped.back().empty()) wrapped.back() += U' ';
    wrapped.back() += word;
    start = end + 1;
  }
  return wrapped;
}

std::vector<std::u32string> tooSmallNotice(std::u32string_view text, int width, int height) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::u32string filled(text);
  if (std::size_t at = filled.find(U"%s"); at != std::u32string::npos)
    filled.replace(at, 2, std::u32string(size.begin(), size.end()));
  std::vector<std::u32string> lines = wrapWords(filled, width);
  if (height >= 0 && lines.size() > static_cast<std::size_t>(height))
    lines.resize(static_cast<std::size_t>(height));
  return lines;
}

}  // namespace tavimor
