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
#include "tosser/tosser_format.h"

namespace tavimor {

/// The traffic of an area of the table that the tosser's configuration defines.
struct AreaTraffic {
  int entry = 0;                         // the area's index in the table
  AreaStore store;                       // of its first definition
  std::optional<MessageDate> orderedOn;  // the day of its last order on record, not cancelled since
  std::optional<BaseFigure> figure;      // of its base or folder, once read; none for the others
};

/// Whether the settings name a tosser that carries the areas of the
/// session's AKA and mode; only then has a table traffic. Reads no file.
bool hasTraffic(Session& session);

/// The areas of the session's table that the tosser's configuration defines,
/// in table order, each with its store and its last order (the configuration
/// and the request record read; only the definitions of the table's areas
/// kept), no figure read yet; none without a tosser. Throws RuntimeError when
/// a file cannot be read.
std::vector<AreaTraffic> planTraffic(Session& session);
/// The traffic of entry among areas (in table order); null for an area not defined.
const AreaTraffic* trafficOf(const std::vector<AreaTraffic>& areas, int entry);

/// Reads the figure of traffic's base or folder; nothing to read for a
/// pass-through area or a base the program does not read.
void readTraffic(PartReader& parts, AreaTraffic& traffic);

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
