// The traffic of the areas of a table: where the tosser's configuration keeps
// each one, the figure of its base, and the day the request record last
// ordered it; which linked areas are silent and which ordered ones still wait
// for their first mail.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arealist/session.h"
#include "netmail/base_figures.h"
#include "platform/clock.h"
#include "platform/part_reader.h"
#include "request/request_record.h"
#include "request/traffic_plan.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// Whether the settings name a tosser that carries the areas of the
/// session's AKA and mode; only then has a table traffic. Reads no file.
bool hasTraffic(Session& session);

/// The areas of the session's table that the tosser's configuration defines,
/// in table order, each with its store and its last order (the configuration
/// and the request record read; only the definitions of the table's areas
/// kept), no figure read yet; none without a tosser. Throws RuntimeError when
/// a file cannot be read.
TrafficPlan planTraffic(Session& session);
/// The traffic of entry in plan; nothing for an area not defined.
std::optional<AreaTraffic> trafficOf(const TrafficPlan& plan, int entry);

/// The figure of store's base or folder; nothing to read for a pass-through
/// area or a base the program does not read.
std::optional<BaseFigure> figureOf(PartReader& parts, const AreaStore& store);
/// Reads the figure of the first area of plan whose figure is not read yet.
void readTraffic(PartReader& parts, TrafficPlan& plan);

/// What an area's traffic tells of its subscription.
enum class TrafficMark {
  None,
  Silent,   // linked, its newest message more than SILENTDAYS days old
  Waiting,  // ordered more than WAITDAYS days ago, its base still empty or not made
};

/// The mark of traffic for the area entry on the day today.
TrafficMark trafficMark(const AreaTraffic& traffic, const EntryView& entry,
                        const Settings& settings, const DateTime& today);

/// The days the record's requests of own address origAddr in the mode last
/// ordered each area, by its tag upper-cased; an area cancelled after its
/// order is left out.
std::unordered_map<std::string, MessageDate> ordersOf(const std::vector<RecordedRequest>& record,
                                                      const std::string& origAddr,
                                                      bool fileScanMode);

}  // namespace tavimor
