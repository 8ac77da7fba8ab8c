// Planning and reading the traffic of a table's areas, and what it tells.
#include "request/area_traffic.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"
#include "request/table_tags.h"
#include "tosser/area_stores.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_update.h"

namespace tavimor {

namespace {

std::unique_ptr<TosserFormat> formatOf(Session& session) {
  return tosserFormatOf(session.fs, session.settings, session.aka(), session.fileScanMode);
}

// The day of a record entry's "YYYY-MM-DD HH:MM:SS".
std::optional<MessageDate> dayOf(std::string_view when) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(std::string(when.substr(0, 10)).c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3)
    return std::nullopt;
  return MessageDate{year, month, day, 0, 0, 0};
}

long daysSince1970(const MessageDate& d) {
  return static_cast<long>(secondsSince1970({d.year, d.month, d.day, 0, 0, 0}) / 86400);
}

// Whole days from then to today.
long daysFrom(const MessageDate& then, const DateTime& today) {
  return daysSince1970({today.year, today.month, today.day, 0, 0, 0}) - daysSince1970(then);
}

// The base holds no message yet: it is empty, or the tosser has not made it.
bool noMailYet(const AreaTraffic& t) {
  if (!t.figure) return false;
  const BaseFigure& f = *t.figure;
  return f.problem ? *f.problem == FigureProblem::NoBase : f.messages == 0;
}

}  // namespace

bool hasTraffic(Session& session) {
  std::unique_ptr<TosserFormat> format = formatOf(session);
  return format && format->carriesAreas();
}

std::unordered_map<std::string, MessageDate> ordersOf(const std::vector<RecordedRequest>& record,
                                                      const std::string& origAddr,
                                                      bool fileScanMode) {
  std::unordered_map<std::string, MessageDate> orders;
  for (const RecordedRequest& r : record) {
    std::optional<MessageDate> day = dayOf(r.when);
    if (!day || r.fileScanMode != fileScanMode || !sameAddress(r.origAddr, origAddr)) continue;
    for (const std::string& line : r.sent) {
      if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) continue;
      std::string tag = upperAscii(std::string_view(line).substr(1));
      if (line[0] == '+')
        orders[tag] = *day;
      else
        orders.erase(tag);
    }
  }
  return orders;
}

std::vector<AreaTraffic> planTraffic(Session& session) {
  std::unique_ptr<TosserFormat> format = formatOf(session);
  if (!format || !format->carriesAreas()) return {};
  std::unordered_map<std::string, MessageDate> orders =
      ordersOf(readRequestRecord(session.fs, requestRecordOf(session.settings)),
               session.aka().ORIGADDR, session.fileScanMode);
  TableTags tags(session, format->caseBlindTags());
  std::vector<std::pair<int, AreaStore>> found;
  readStores(
      session.fs, *format, [&](std::string_view tag) { return tags.entryOf(tag) != 0; },
      [&](std::string_view tag, AreaStore store) {
        found.emplace_back(tags.entryOf(tag), std::move(store));
      });
  std::vector<AreaTraffic> areas;
  areas.reserve(found.size());  // a large table's traffic is laid out once, at its size
  for (auto& [entry, store] : found) {
    std::optional<MessageDate> ordered;
    if (auto it = orders.find(upperAscii(session.table.at(entry).name)); it != orders.end())
      ordered = it->second;
    areas.push_back({entry, std::move(store), ordered, std::nullopt});
  }
  // In table order; of an area defined twice, its first definition.
  auto byEntry = [](const AreaTraffic& a, const AreaTraffic& b) { return a.entry < b.entry; };
  auto sameEntry = [](const AreaTraffic& a, const AreaTraffic& b) { return a.entry == b.entry; };
  std::stable_sort(areas.begin(), areas.end(), byEntry);
  areas.erase(std::unique(areas.begin(), areas.end(), sameEntry), areas.end());
  return areas;
}

const AreaTraffic* trafficOf(const std::vector<AreaTraffic>& areas, int entry) {
  auto it = std::lower_bound(areas.begin(), areas.end(), entry,
                             [](const AreaTraffic& a, int e) { return a.entry < e; });
  return it != areas.end() && it->entry == entry ? &*it : nullptr;
}

void readTraffic(PartReader& parts, AreaTraffic& traffic) {
  const AreaStore& store = traffic.store;
  if (store.kind == AreaStore::Kind::Base)
    traffic.figure = readBaseFigure(parts, store.base, store.path);
  if (store.kind == AreaStore::Kind::FileFolder)
    traffic.figure = readFolderFigure(parts, store.path);
}

TrafficMark trafficMark(const AreaTraffic& traffic, const Entry& entry, const Settings& settings,
                        const DateTime& today) {
  if (traffic.orderedOn && noMailYet(traffic) &&
      daysFrom(*traffic.orderedOn, today) > daysOf(settings.WAITDAYS))
    return TrafficMark::Waiting;
  const std::optional<BaseFigure>& f = traffic.figure;
  if (entry.mark == "*" && f && !f->problem && f->messages > 0 && f->newest &&
      daysFrom(*f->newest, today) > daysOf(settings.SILENTDAYS))
    return TrafficMark::Silent;
  return TrafficMark::None;
}

}  // namespace tavimor
