// The common update of every tosser format and the choice of format.
#include "tosser/tosser_update.h"

#include <unordered_set>

#include "tosser/area_bbs.h"
#include "tosser/counter_file.h"
#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// Marks the lines of the definitions of cancelled areas; their tags go to removed.
std::vector<bool> cancelledLines(const TosserFormat& format, const std::vector<std::string>& lines,
                                 const RequestMarks& marks, std::vector<std::string>& removed) {
  std::unordered_set<std::string_view> cancelled;
  std::vector<Entry> areas = marks.cancelled();
  for (const Entry& area : areas)
    if (!area.name.empty()) cancelled.insert(area.name);
  std::vector<bool> drop(lines.size(), false);
  for (const AreaDefinition& d : format.definitions(lines)) {
    if (cancelled.count(d.tag) == 0) continue;
    removed.emplace_back(d.tag);
    for (std::size_t i = d.first; i < d.first + d.count && i < lines.size(); ++i) drop[i] = true;
  }
  return drop;
}

}  // namespace

std::unique_ptr<TosserFormat> tosserFormatOf(const Session& session) {
  const Settings& s = session.settings;
  if (!s.SQUISHPATH.empty())
    return std::make_unique<SquishFormat>(s, messageBaseStem(session.fs, s),
                                          session.aka().DESTADDR);
  if (!s.AREABBS.empty())
    return std::make_unique<AreaBbsFormat>(s, messageBaseStem(session.fs, s),
                                           session.aka().DESTADDR);
  return nullptr;
}

TosserUpdate applyToTosser(FileSystem& fs, const TosserFormat& format, const RequestMarks& marks) {
  TosserUpdate update;
  update.file = format.configFile();
  std::uint16_t counter = readAreaCounter(fs, format.counterFile());
  TosserText text = readTosserText(fs, update.file);
  std::vector<bool> drop = cancelledLines(format, text.lines, marks, update.removed);
  std::string content;
  for (std::size_t i = 0; i < text.lines.size(); ++i)
    if (!drop[i]) content.append(format.keptLine(text.lines[i])).append(text.lineEnd);
  counter = format.numberBefore(counter, text.lines);
  for (const Entry& area : marks.ordered()) {
    auto next = static_cast<std::uint16_t>(counter + 1);  // wraps to 0 after 65535
    std::vector<std::string> lines = format.newArea(area, next);
    if (lines.empty()) continue;
    for (const std::string& line : lines) content.append(line).append(text.lineEnd);
    update.added.push_back(area.name);
    counter = next;
  }
  replaceTosserFiles(fs, update.file, content, format.counterFile(), counter);
  return update;
}

TosserUpdate updateTosserConfig(const Session& session, const RequestMarks& marks) {
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session);
  if (!format) return {};
  return applyToTosser(session.fs, *format, marks);
}

}  // namespace tavimor
