// The Squish configuration format.
#include "tosser/squish_config.h"

#include <array>
#include <optional>

#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/tosser_file.h"

namespace tavimor {

std::string echoAreaLine(const Settings& settings, std::string_view name, std::string_view baseStem,
                         std::uint16_t number, std::string_view destAddr) {
  std::string line = "EchoArea ";
  line.append(name).append(6, ' ').append(baseStem).append(sixDigits(number)).append("   -$");
  if (!settings.DAYSTOKEEP.empty()) line.append("  -$d").append(settings.DAYSTOKEEP);
  if (!settings.MAXMSG.empty()) line.append("   -$m").append(settings.MAXMSG);
  line.append(7, ' ').append(destAddr);
  return bounded(line, kLineLimit);
}

SquishFormat::SquishFormat(const Settings& settings, NumberedBaseFolder bases, std::string destAddr)
    : settings_(settings), bases_(std::move(bases)), destAddr_(std::move(destAddr)) {}

namespace {

// The second word of line when its first word is EchoArea (any case), as
// wordAt(line, 2) gives it; else nothing. Each line is looked at once: the
// configuration is read whole at every request.
std::optional<std::string_view> echoAreaTag(std::string_view line) {
  constexpr std::string_view kKeyword = "ECHOAREA";
  std::size_t pos = 0;
  while (pos < line.size() && isBlankOrTab(line[pos])) ++pos;
  if (line.size() - pos <= kKeyword.size()) {
    // Room for the keyword alone at most: a line of it has no tag.
    if (!equalsIgnoreCase(line.substr(pos), kKeyword)) return std::nullopt;
    return line.substr(line.size());
  }
  for (std::size_t i = 0; i < kKeyword.size(); ++i) {
    char c = line[pos + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kKeyword[i]) return std::nullopt;
  }
  pos += kKeyword.size();
  if (!isBlankOrTab(line[pos])) return std::nullopt;
  while (pos < line.size() && isBlankOrTab(line[pos])) ++pos;
  std::size_t end = pos;
  while (end < line.size() && !isBlankOrTab(line[end])) ++end;
  return line.substr(pos, end - pos);
}

// The area keywords of a Squish configuration, whose lines name a message
// base after the tag.
bool isAreaKeyword(std::string_view word) {
  static constexpr std::array<std::string_view, 5> kKeywords = {"EchoArea", "NetArea", "LocalArea",
                                                                "BadArea", "DupeArea"};
  for (std::string_view keyword : kKeywords)
    if (equalsIgnoreCase(word, keyword)) return true;
  return false;
}

// The base that line names when it is an area line: the first word after
// the tag that is no flag ('-'), up to a ';' (which starts a comment); else
// "". One pass over the line's start.
std::string_view areaBase(std::string_view line) {
  const char* p = line.data();
  const char* end = p + line.size();
  auto blanks = [&] {
    while (p < end && isBlankOrTab(*p)) ++p;
  };
  auto word = [&] {
    const char* start = p;
    while (p < end && !isBlankOrTab(*p)) ++p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  };
  blanks();
  if (!isAreaKeyword(word())) return {};
  blanks();
  word();  // the tag
  blanks();
  while (p < end && *p == '-') {
    word();
    blanks();
  }
  const char* start = p;
  while (p < end && !isBlankOrTab(*p) && *p != ';') ++p;
  return {start, static_cast<std::size_t>(p - start)};
}

// The flags of an area line up to its comment: words that begin with '-'.
std::vector<std::string_view> areaFlags(std::string_view line) {
  std::vector<std::string_view> flags;
  line = line.substr(0, line.find(';'));
  for (int i = 3; !wordAt(line, i).empty(); ++i)
    if (wordAt(line, i)[0] == '-') flags.push_back(wordAt(line, i));
  return flags;
}

// -0 passes the area through; -$ (and -$m, -$d, ... which only Squish bases
// take) keeps it in a Squish base; else it is a folder of *.MSG files.
AreaStore storeOfLine(std::string_view line) {
  bool squish = false;
  for (std::string_view flag : areaFlags(line)) {
    if (flag == "-0") return {};
    squish = squish || flag.starts_with("-$");
  }
  return {AreaStore::Kind::Base, squish ? NetmailKind::Squish : NetmailKind::Msg,
          std::string(areaBase(line))};
}

}  // namespace

// Only the numbers of numbered bases are kept: nothing else looks at the
// bases, and a large configuration has many.
ConfigFacts SquishFormat::facts(const std::vector<std::string_view>& lines) const {
  ConfigFacts facts;
  BaseNumbers numbers(bases_);
  for (std::string_view line : lines)
    if (std::optional<std::uint16_t> number = numbers.of(areaBase(line)))
      facts.baseNumbers.push_back(*number);
  return facts;
}

std::optional<SkipReason> SquishFormat::refusal(const Entry& area, const AreaSlot&,
                                                const ConfigFacts&) const {
  if (!plainWord(area.name)) return SkipReason::UnsafeTag;
  return std::nullopt;
}

// An area is defined by a line whose first word is EchoArea (any case); its
// tag is the second word, compared exactly.
std::vector<AreaDefinition> SquishFormat::definitions(const std::vector<std::string_view>& lines,
                                                      const TagFilter& keep) const {
  std::vector<AreaDefinition> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::optional<std::string_view> tag = echoAreaTag(lines[i]);
    if (tag && keep(*tag)) found.push_back({std::string(*tag), i, 1, {}, true});
  }
  return found;
}

std::vector<AreaStore> SquishFormat::storesOf(
    const std::vector<std::string_view>& lines,
    const std::vector<AreaDefinition>& definitions) const {
  std::vector<AreaStore> stores;
  for (const AreaDefinition& d : definitions) stores.push_back(storeOfLine(lines[d.first]));
  return stores;
}

std::vector<std::string> SquishFormat::newArea(const Entry& area, const AreaSlot& slot,
                                               const ConfigFacts&) const {
  return {echoAreaLine(settings_, area.name, bases_.stem, slot.number, destAddr_)};
}

}  // namespace tavimor
