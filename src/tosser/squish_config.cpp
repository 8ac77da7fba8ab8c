// The Squish configuration update.
#include "tosser/squish_config.h"

#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/counter_file.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

const char kCounterFile[] = ".\\AREASQ.DAT";

// The definition of a cancelled area: first word EchoArea (any case), the tag exactly.
bool definesCancelledArea(std::string_view line,
                          const std::unordered_set<std::string_view>& cancelled) {
  return equalsIgnoreCase(wordAt(line, 1), "EchoArea") && cancelled.count(wordAt(line, 2)) > 0;
}

}  // namespace

std::string echoAreaLine(const Settings& settings, std::string_view name, std::string_view baseStem,
                         std::uint16_t number, std::string_view destAddr) {
  std::string line = "EchoArea ";
  line.append(name).append(6, ' ').append(baseStem).append(sixDigits(number)).append("   -$");
  if (!settings.DAYSTOKEEP.empty()) line.append("  -$d").append(settings.DAYSTOKEEP);
  if (!settings.MAXMSG.empty()) line.append("   -$m").append(settings.MAXMSG);
  line.append(7, ' ').append(destAddr);
  return bounded(line, kLineLimit);
}

void updateSquishConfig(Session& session) {
  std::uint16_t counter = readAreaCounter(session.fs, kCounterFile);
  const std::string& path = session.settings.SQUISHPATH;
  TosserText text = readTosserText(session.fs, path);
  auto cancelled = cancelledNames(session.table);
  std::string content;
  for (const std::string& line : text.lines) {
    if (definesCancelledArea(line, cancelled)) continue;
    content.append(line).append(text.lineEnd);
  }
  std::string stem = messageBaseStem(session);
  for (std::string_view name : orderedNames(session.table)) {
    ++counter;  // wraps to 0 after 65535
    content.append(echoAreaLine(session.settings, name, stem, counter, session.aka().DESTADDR));
    content.append(text.lineEnd);
  }
  replaceTosserFiles(session.fs, path, content, kCounterFile, counter);
}

}  // namespace tavimor
