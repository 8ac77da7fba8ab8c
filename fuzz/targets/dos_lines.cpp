// Fuzz target: the DOS line reader. The first byte picks the line limit (0:
// none), the rest is the file's content. Lines hold no line end, stop at
// Ctrl+Z, keep at most the limit, and without a limit give the text back.
#include <limits>

#include "fuzz_target.h"
#include "platform/text_file.h"

namespace {

// content up to Ctrl+Z with every CR LF and lone CR made a LF, ending in one.
std::string asLfLines(std::string_view content) {
  content = content.substr(0, content.find('\x1a'));
  std::string out;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    out += content[i] == '\r' ? '\n' : content[i];
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(dos_lines) {
  using namespace tavimor;
  std::size_t limit = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
  std::string_view content = data.empty() ? data : data.substr(1);
  if (limit == 0) limit = std::numeric_limits<std::size_t>::max();
  std::vector<std::string> lines = splitLines(content, limit);
  std::vector<std::string> whole = splitLines(content, std::numeric_limits<std::size_t>::max());
  FUZZ_CHECK(lines.size() == whole.size(), "a limit changed the number of lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos,
               fuzz::printable(lines[i]));
    FUZZ_CHECK(lines[i].size() <= limit, std::to_string(lines[i].size()));
    FUZZ_CHECK(whole[i].compare(0, lines[i].size(), lines[i]) == 0, "not the line's start");
  }
  FUZZ_CHECK(joinLines(whole, "\n") == asLfLines(content), "lines do not give the text back");
  static_cast<void>(usesBareLineFeeds(content));
}
