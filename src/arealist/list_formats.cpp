// Telling a list's format from its unmistakable lines and reading it with that
// format's reader.
#include "arealist/list_formats.h"

#include <array>

#include "arealist/list_format_readers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

using formats::Sign;

struct FormatParts {
  ListFormat format;
  std::string_view name;
  Sign (*sign)(std::string_view line);  // may be null
  bool (*row)(std::string_view line);   // may be null
  void (*read)(std::string_view content, std::vector<ListedArea>& areas);
};

// In this order a tie between two equally sure formats is decided.
constexpr std::array<FormatParts, 6> kFormats = {{
    {ListFormat::CrashMail, "CrashMail II", formats::crashMailSign, formats::isCrashMailRow,
     formats::readCrashMail},
    {ListFormat::Husky, "husky", formats::huskySign, formats::isHuskyRow, formats::readHusky},
    {ListFormat::FMail, "FMail", formats::fmailSign, nullptr, formats::readFMail},
    {ListFormat::JNode, "jNode", formats::jnodeSign, nullptr, formats::readJNode},
    {ListFormat::SBBSecho, "SBBSecho", formats::sbbsechoSign, nullptr, formats::readSbbsecho},
    {ListFormat::FileBone, "FILEBONE", nullptr, formats::isFileBoneRow, formats::readFileBone},
}};

const FormatParts* partsOf(ListFormat format) {
  for (const FormatParts& parts : kFormats)
    if (parts.format == format) return &parts;
  return nullptr;
}

}  // namespace

ListFormat recogniseListFormat(std::string_view content) {
  std::array<formats::Tally, kFormats.size()> tallies;
  std::string_view line;
  for (formats::LineReader lines(content); lines.next(line);) {
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
      const FormatParts& parts = kFormats[i];
      if (parts.sign != nullptr) tallies[i].add(parts.sign(line));
      // Two rows say all that rows can; the rest need not be looked at.
      if (parts.row != nullptr && tallies[i].wantsRows() && parts.row(line)) tallies[i].addRow();
    }
  }
  ListFormat best = ListFormat::Plain;
  int bestScore = formats::kSureScore - 1;
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (tallies[i].score() > bestScore) {
      best = kFormats[i].format;
      bestScore = tallies[i].score();
    }
  }
  return best;
}

std::vector<ListedArea> readFormattedList(std::string_view content, ListFormat format) {
  std::vector<ListedArea> areas;
  const FormatParts* parts = partsOf(format);
  if (parts == nullptr) return areas;
  // About one area per 64 bytes saves most regrowth and stays near the content's size.
  areas.reserve(content.size() / 64);
  parts->read(content, areas);
  // A name with a control character would cut or break the request and the
  // tosser line it goes into: such a row is no area.
  std::erase_if(areas, [](const ListedArea& area) { return holdsControlCharacter(area.name); });
  return areas;
}

std::string_view listFormatName(ListFormat format) {
  const FormatParts* parts = partsOf(format);
  return parts == nullptr ? "plain" : parts->name;
}

}  // namespace tavimor
