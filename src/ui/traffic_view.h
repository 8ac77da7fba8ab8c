// The traffic of the areas on the screen: the text of an area's traffic, the
// colour of a silent one, the T key, where the traffic column stands, and the
// figures read between keys while none is waiting.
#pragma once

#include <string>

#include "platform/console.h"
#include "ui/app.h"

namespace tavimor {

/// The width of the traffic column at 100 columns and more, the blank before it included.
inline constexpr int kTrafficColumn = 35;
/// The colour of silent areas and of those waiting for their first mail.
inline constexpr int kSilentColour = kBrown;

/// True when the table has traffic: the settings name a tosser that carries
/// the areas of the mode (asked once per table).
bool trafficAvailable(App& app);
/// True when the traffic has a column of its own beside the description.
bool trafficColumnShown(App& app);
/// True when the description column shows the traffic instead (T, below 100 columns).
bool trafficInsteadOfDescription(App& app);

/// What the traffic column says of entry index, in the language's code page:
/// "" while it is not read, and for an area that is neither linked nor defined.
std::string trafficText(const App& app, int index);
/// The traffic's mark of entry index on the clock's day.
TrafficMark trafficMarkOf(const App& app, int index);
/// The colour of entry index's name and description: silent areas and those
/// waiting for their first mail brown, linked ones green, others white.
int entryColour(const App& app, int index);

/// The T key: the description column shows the traffic, or the description again.
void toggleTraffic(App& app);
/// A new table: its traffic is planned and read anew.
void resetTraffic(App& app);
/// While no key waits: the table's traffic planned, then the figures read one
/// area at a time, the page drawn again as they come.
void fillInTraffic(App& app);

}  // namespace tavimor
