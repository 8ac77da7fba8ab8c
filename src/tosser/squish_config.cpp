// The Squish configuration format.
#include "tosser/squish_config.h"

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

SquishFormat::SquishFormat(const Settings& settings, std::string baseStem, std::string destAddr)
    : settings_(settings), baseStem_(std::move(baseStem)), destAddr_(std::move(destAddr)) {}

// An area is defined by a line whose first word is EchoArea (any case); its
// tag is the second word, compared exactly.
std::vector<AreaDefinition> SquishFormat::definitions(const std::vector<std::string_view>& lines,
                                                      const TagFilter& keep) const {
  std::vector<AreaDefinition> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!equalsIgnoreCase(wordAt(lines[i], 1), "EchoArea")) continue;
    std::string_view tag = wordAt(lines[i], 2);
    if (keep(tag)) found.push_back({std::string(tag), i, 1, {}, true});
  }
  return found;
}

std::vector<std::string> SquishFormat::newArea(const Entry& area, const AreaSlot& slot) const {
  return {echoAreaLine(settings_, area.name, baseStem_, slot.number, destAddr_)};
}

}  // namespace tavimor
