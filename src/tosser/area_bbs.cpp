// The AREA.BBS update.
#include "tosser/area_bbs.h"

#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/counter_file.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

const char kCounterFile[] = ".\\AREABBS.DAT";

// A line naming a cancelled area as its tag (second word); comments stay.
bool definesCancelledArea(std::string_view line,
                          const std::unordered_set<std::string_view>& cancelled) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == ';') return false;
  return cancelled.count(wordAt(line, 2)) > 0;
}

// The next line for an ordered area in the format of TYP; empty for a type without one.
std::string newAreaLine(char type, std::string_view name, const std::string& stem,
                        std::uint16_t number, const std::string& destAddr) {
  std::string line;
  if (type == 'H') {
    line.append(std::to_string(number)).append("  ").append(name).append("  ").append(destAddr);
  } else if (type == 'S' || type == 'J') {
    line.append(type == 'S' ? "$" : "!").append(stem).append(sixDigits(number));
    line.append("    ").append(name).append("    ").append(destAddr);
  }
  return bounded(line, kLineLimit);
}

}  // namespace

std::uint16_t boardNumberOf(std::string_view line) {
  std::string_view word = wordAt(line, 1);
  // Only the first word counts, and only when the line starts with it.
  if (word.empty() || word.data() != line.data() ||
      word.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  unsigned value = 0;
  for (char c : word) value = (value * 10 + static_cast<unsigned>(c - '0')) % 65536;
  return static_cast<std::uint16_t>(value);
}

void updateAreaBbs(Session& session) {
  std::uint16_t counter = readAreaCounter(session.fs, kCounterFile);
  const std::string& path = session.settings.AREABBS;
  TosserText text = readTosserText(session.fs, path);
  auto cancelled = cancelledNames(session.table);
  std::string content;
  for (const std::string& whole : text.lines) {
    std::string_view line = trimLeftBlanks(whole);
    if (definesCancelledArea(line, cancelled)) continue;
    content.append(line).append(text.lineEnd);
  }
  // Type H numbers on from the board that begins the last line, kept or not.
  std::uint16_t board = text.lines.empty() ? 0 : boardNumberOf(trimLeftBlanks(text.lines.back()));
  const std::string& typ = session.settings.TYP;
  char type = typ.empty() ? ' ' : upperAscii(typ.substr(0, 1))[0];
  std::string stem = messageBaseStem(session);
  for (std::string_view name : orderedNames(session.table)) {
    if (type != 'H' && type != 'S' && type != 'J') break;
    std::uint16_t number = type == 'H' ? ++board : ++counter;
    content.append(newAreaLine(type, name, stem, number, session.aka().DESTADDR));
    content.append(text.lineEnd);
  }
  if (type == 'H') counter = board;
  replaceTosserFiles(session.fs, path, content, kCounterFile, counter);
}

}  // namespace tavimor
