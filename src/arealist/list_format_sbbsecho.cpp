// SBBSecho's AreaFix lists: the tag padded to the longest tag, a blank and the
// description; the text never says which areas are linked.
#include <array>

#include "arealist/list_format_readers.h"

namespace tavimor::formats {

namespace {

enum Kind { kProgramId = 1, kTear, kContinued, kNone };

constexpr std::string_view kContinuedText = "Continued in next message...";

// Lines of SBBSecho's answer to +TAG / -TAG, which may be saved with a list.
bool isOutcome(std::string_view line) {
  constexpr std::array<std::string_view, 5> kOutcomes = {"added.", "removed.", "already connected.",
                                                         "not connected.", "not found."};
  std::string_view rest = trimBlanksAndTabs(afterFirstField(line));
  for (std::string_view outcome : kOutcomes)
    if (rest == outcome) return true;
  return line == "No changes made." || line == "Invalid Password.";
}

}  // namespace

Sign sbbsechoSign(std::string_view line) {
  if (line == kContinuedText) return weakSign(kContinued);
  if (line == "None.") return weakSign(kNone);
  if (!namesProgram(line, "SBBSecho")) return {};
  return line.front() == '\x01' ? weakSign(kProgramId) : weakSign(kTear);
}

void readSbbsecho(std::string_view content, std::vector<ListedArea>& areas) {
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) {
    if (isNoAreaLine(line) || isBlankOrTab(line.front()) || line == kContinuedText ||
        line == "None." || isOutcome(line))
      continue;
    std::string_view tag = firstField(line);
    if (isAreaName(tag)) addArea(areas, false, tag, afterFirstField(line));
  }
}

}  // namespace tavimor::formats
