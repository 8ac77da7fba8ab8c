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

// Turns a tosser's configuration, the request record and the message bases into a mark for an area
// of the table. planTraffic reads the configuration and the record and gives a plan without
// figures; readTraffic then adds one figure a call, so a caller can take the reading in steps;
// trafficMark judges an area from its order, its figure and today. The format is made anew from
// the session's current settings, AKA and mode at each call, and is null where there is no tosser,
// so callers test it first.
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

// The time of day is dropped, so differences count calendar days: from 2 January 18:00 to 3
// January 10:00 is 1, not 0.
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
  // Of the problems only a missing base counts as empty; a damaged one may hold mail that could
  // not be read.
  return f.problem ? *f.problem == FigureProblem::NoBase : f.messages == 0;
}

}  // namespace

bool hasTraffic(Session& session) {
  std::unique_ptr<TosserFormat> format = formatOf(session);
  return format && format->carriesAreas();
}

// Walks the record front to back, later lines overriding earlier ones, so the record must run from
// oldest to newest: +LINUX in January and +linux in March leave March, and a later -LINUX removes
// the tag.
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

TrafficPlan planTraffic(Session& session) {
  std::unique_ptr<TosserFormat> format = formatOf(session);
  if (!format || !format->carriesAreas()) return {};
  std::unordered_map<std::string, MessageDate> orders =
      ordersOf(readRequestRecord(session.fs, requestRecordOf(session.settings)),
               session.aka().ORIGADDR, session.fileScanMode);
  TrafficPlan plan;
  {
    TableTags tags(session, format->caseBlindTags());
    // entryOf gives 0 for a tag the table lacks, so such a definition is dropped while reading.
    readStores(
        session.fs, *format, [&](std::string_view tag) { return tags.entryOf(tag) != 0; },
        [&](std::string_view tag, AreaStore store) { plan.add(tags.entryOf(tag), store); });
  }
  plan.keepFirstOfEach();
  for (std::size_t i = 0; i < plan.size() && !orders.empty(); ++i)
    if (auto it = orders.find(upperAscii(session.table.at(plan.entryAt(i)).name));
        it != orders.end())
      plan.setOrderedOn(i, it->second);
  return plan;
}

std::optional<AreaTraffic> trafficOf(const TrafficPlan& plan, int entry) {
  std::optional<std::size_t> i = plan.find(entry);
  if (!i) return std::nullopt;
  return plan.at(*i);
}

std::optional<BaseFigure> figureOf(PartReader& parts, const AreaStore& store) {
  if (store.kind == AreaStore::Kind::Base) return readBaseFigure(parts, store.base, store.path);
  if (store.kind == AreaStore::Kind::FileFolder) return readFolderFigure(parts, store.path);
  return std::nullopt;
}

void readTraffic(PartReader& parts, TrafficPlan& plan) {
  // read() is also the position of the next area, so call this only while it is below size(). The
  // empty figure of a pass-through area is added too, which moves the plan past it.
  plan.addFigure(figureOf(parts, plan.at(plan.read()).store));
}

TrafficMark trafficMark(const AreaTraffic& traffic, const EntryView& entry,
                        const Settings& settings, const DateTime& today) {
  // The limit itself is not enough: with WAITDAYS 7 on 10 January, an order of 2 January (8 days)
  // waits, one of 3 January (7 days) does not.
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
