// FILEBONE.NA / RAID file area lists: only lines whose first word is "Area"
// name areas, "Area TAG level flags description"; the rest is header text.
#include <optional>

#include "arealist/list_format_readers.h"
#include "platform/text.h"

namespace tavimor::formats {

namespace {

struct AreaLine {
  std::string_view tag;
  std::string_view level;
  std::string_view description;
};

// "Area TAG 0 ! Text": nothing when the first word is not "Area" (any case).
// Blanks before it are passed over, as the plain reader passes them over, so
// that a plain list and the same list written back are told alike.
std::optional<AreaLine> parseAreaLine(std::string_view line) {
  line = trimBlanksAndTabs(line);
  if (line.size() < 6 || (line[0] != 'A' && line[0] != 'a') || !isBlankOrTab(line[4]) ||
      !equalsIgnoreCase(line.substr(0, 4), "Area"))
    return std::nullopt;
  AreaLine area;
  std::string_view rest = trimBlanksAndTabs(line.substr(4));
  area.tag = firstField(rest);
  rest = trimBlanksAndTabs(afterFirstField(rest));
  area.level = firstField(rest);
  rest = trimBlanksAndTabs(afterFirstField(rest));
  area.description = trimBlanksAndTabs(afterFirstField(rest));  // past the flags
  return area;
}

}  // namespace

bool isFileBoneRow(std::string_view line) {
  std::optional<AreaLine> area = parseAreaLine(line);
  return area && isAreaName(area->tag) && isDigits(area->level);
}

void readFileBone(std::string_view content, std::vector<ListedArea>& areas) {
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) {
    std::optional<AreaLine> area = parseAreaLine(line);
    if (area && isAreaName(area->tag) && (area->level.empty() || isDigits(area->level)))
      addArea(areas, false, area->tag, area->description);
  }
}

}  // namespace tavimor::formats
