// The AREA.BBS format.
#include "tosser/area_bbs.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/tosser_file.h"

namespace tavimor {

std::uint16_t boardNumberOf(std::string_view line) {
  std::string_view word = wordAt(line, 1);
  // Only the first word counts, and only when the line starts with it.
  if (word.data() != line.data()) return 0;
  return readUnsignedModulo65536(word).value_or(0);
}

AreaBbsFormat::AreaBbsFormat(const Settings& settings, NumberedBaseFolder bases,
                             std::string destAddr)
    : settings_(settings),
      type_(settings.TYP.empty() ? ' ' : upperAscii(settings.TYP.substr(0, 1))[0]),
      bases_(std::move(bases)),
      destAddr_(std::move(destAddr)) {}

// Every line but a comment defines the area named by its second word (the
// tag, compared exactly); the first word is a board number or a path. The
// first line is the origin line ("System ! Sysop"), never an area, so a
// cancel can never take it out.
std::vector<AreaDefinition> AreaBbsFormat::definitions(const std::vector<std::string_view>& lines,
                                                       const TagFilter& keep) const {
  std::vector<AreaDefinition> found;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = trimLeftBlanksAndTabs(lines[i]);
    if (line.empty() || line[0] == ';') continue;
    std::string_view tag = wordAt(line, 2);
    if (keep(tag)) found.push_back({std::string(tag), i, 1, {}, true});
  }
  return found;
}

namespace {

// The base that begins an area line: after '#' a pass-through area, after
// '$' a Squish base, after '!' a JAM base, a number a Hudson board, else a
// folder of *.MSG files.
AreaStore storeOfLine(std::string_view line) {
  std::string_view base = wordAt(line, 1);
  std::size_t signs = std::min(base.find_first_not_of("$!#"), base.size());
  std::string_view type = base.substr(0, signs);
  std::string path(base.substr(signs));
  if (type.find('#') != std::string_view::npos) return {AreaStore::Kind::Passthrough, {}, path};
  if (type.empty() && !path.empty() && path.find_first_not_of("0123456789") == std::string::npos)
    return {AreaStore::Kind::Unread, NetmailKind::Msg, path};
  NetmailKind kind = type.find('$') != std::string_view::npos   ? NetmailKind::Squish
                     : type.find('!') != std::string_view::npos ? NetmailKind::Jam
                                                                : NetmailKind::Msg;
  return {AreaStore::Kind::Base, kind, path};
}

}  // namespace

std::vector<AreaStore> AreaBbsFormat::storesOf(
    const std::vector<std::string_view>& lines,
    const std::vector<AreaDefinition>& definitions) const {
  std::vector<AreaStore> stores;
  for (const AreaDefinition& d : definitions)
    stores.push_back(storeOfLine(trimLeftBlanksAndTabs(lines[d.first])));
  return stores;
}

// The first word of an area line is its base, after the signs of its type
// ('$' Squish, '!' JAM, '#' pass-through), or a board number. Types S and J
// name new bases after their numbers; type H numbers boards, not bases.
ConfigFacts AreaBbsFormat::facts(const std::vector<std::string_view>& lines) const {
  ConfigFacts facts;
  if (type_ != 'S' && type_ != 'J') return facts;
  BaseNumbers numbers(bases_);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view base = wordAt(lines[i], 1);
    base.remove_prefix(std::min(base.find_first_not_of("$!#"), base.size()));
    if (std::optional<std::uint16_t> number = numbers.of(base))
      facts.baseNumbers.push_back(*number);
  }
  return facts;
}

std::optional<SkipReason> AreaBbsFormat::refusal(const Entry& area, const AreaSlot&,
                                                 const ConfigFacts&) const {
  if (!plainWord(area.name)) return SkipReason::UnsafeTag;
  return std::nullopt;
}

std::string_view AreaBbsFormat::keptLine(std::string_view line) const {
  return trimLeftBlanks(line);
}

// Type H numbers on from the board that begins the last line, kept or not.
std::uint16_t AreaBbsFormat::numberBefore(std::uint16_t counter,
                                          const std::vector<std::string_view>& lines) const {
  if (type_ != 'H') return counter;
  return lines.empty() ? 0 : boardNumberOf(trimLeftBlanks(lines.back()));
}

std::vector<std::string> AreaBbsFormat::newArea(const Entry& area, const AreaSlot& slot,
                                                const ConfigFacts&) const {
  std::uint16_t number = slot.number;
  std::string line;
  if (type_ == 'H') {
    line.append(std::to_string(number)).append("  ").append(area.name).append("  ");
  } else if (type_ == 'S' || type_ == 'J') {
    line.append(type_ == 'S' ? "$" : "!").append(bases_.stem).append(sixDigits(number));
    line.append("    ").append(area.name).append("    ");
  } else {
    return {};
  }
  line.append(destAddr_);
  return {bounded(line, kLineLimit)};
}

}  // namespace tavimor
