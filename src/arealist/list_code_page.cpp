// Reading and writing the line that names a list's code page.
#include "arealist/list_code_page.h"

namespace tavimor {

namespace {

constexpr std::string_view kPageLineStart = ";CHRS: ";

}  // namespace

std::string listPageLine(CodePage page) {
  return std::string(kPageLineStart) + kludgeValueOf(page) + "\r\n";
}

std::string_view pageLineOf(std::string_view content) {
  // The line counts only at the very start of the content.
  if (!content.starts_with(kPageLineStart)) return {};
  std::size_t end = content.find_first_of("\r\n");
  if (end == std::string_view::npos) return content;
  // Takes CR LF as one line end: in ";CHRS: CP866 2" the CR is at 14, so end moves to 15 and the
  // line is 16 bytes.
  if (content.compare(end, 2, "\r\n") == 0) ++end;
  std::string_view line = content.substr(0, end + 1);
  return codePageOfKludge(line.substr(kPageLineStart.size())) ? line : std::string_view();
}

CodePage listCodePage(std::string_view content, const AkaSettings& aka) {
  std::string_view line = pageLineOf(content);
  if (line.empty()) return codePageOf(aka);
  return codePageOfKludge(line.substr(kPageLineStart.size())).value_or(codePageOf(aka));
}

CodePage listCodePage(const Session& session) {
  // A table that comes from no file has no first line to ask, so the AKA's page holds.
  if (!session.table.list()) return codePageOf(session.aka());
  return listCodePage(*session.table.list(), session.aka());
}

}  // namespace tavimor
