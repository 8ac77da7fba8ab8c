// The uplink's area list: one area entry per usable line, appended to the
// entry table after the command entries.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arealist/list_formats.h"
#include "arealist/session.h"

namespace tavimor {

constexpr std::size_t kNameWidth = 40;         // names are shown cut or padded to this
constexpr std::size_t kDescriptionWidth = 36;  // and descriptions to this
constexpr std::string_view kNoDescription = "[no description]";

/// What a line of an area list (uplink or own) does to the list being read.
enum class LineKind {
  Skipped,  // shorter than 4, ';' first, or a '>' anywhere; or no name on it, or one
            // holding a control character
  Dash,     // FileScan mode only: "--" anywhere; takes back the last line's item
  Listed,   // adds one item
};

/// The kind of a line of an area list (uplink or own) and, when Listed, its
/// whole name, a view into line. A TAB separates like a blank.
struct ListLineName {
  LineKind kind = LineKind::Skipped;
  std::string_view name;
};
ListLineName scanListLineName(std::string_view line, bool fileScanMode);

/// The table entry of an area read from a robot's or hub's list: the mark,
/// the whole name, the whole description (or "[no description]").
Entry entryOf(const ListedArea& area);
/// The entry of an area of a plain list.
Entry entryOf(const AreaView& area);

/// An area's description as a file or a script is given it: "" for the
/// placeholder of an area without one, which is only ever shown.
std::string_view writtenDescription(std::string_view description);

/// The areas of a list's content: a list in one of the formats robots and
/// hubs send is read as that format, any other as a plain list, where a
/// dash line takes back the area added last.
std::vector<Entry> readUplinkAreas(std::string_view content, bool fileScanMode);
/// Appends the areas of a list's content to the table (readUplinkAreas), their
/// texts copied into the table's own text; a dash line never takes back an
/// entry that was there before this list.
void appendUplinkAreas(EntryTable& table, std::string_view content, bool fileScanMode);
/// Appends the areas of content in format, one of the formats robots and hubs send.
void appendFormattedAreas(EntryTable& table, std::string_view content, ListFormat format);

/// The areas of a plain list's content, as the loader reads them, as views.
std::vector<AreaView> readPlainAreaViews(std::string_view content, bool fileScanMode);

/// What reading a part of a plain list gave: the number of its areas, and
/// how many of its dash lines came before any area of it (they take back
/// areas of the part before).
struct PlainPart {
  std::size_t areas = 0;
  std::size_t takenBack = 0;
};
/// Reads the areas of part, a part of the plain list list, into room as
/// slots that look into list; room has a place for each of its lines
/// (lineCount). Two parts can be read into two rooms at the same time.
PlainPart readPlainPart(std::string_view list, std::string_view part, bool fileScanMode,
                        std::span<EntrySlot> room);
/// A plain list's content cut at the start of the line nearest its middle,
/// so that its two parts can be read at the same time.
std::pair<std::string_view, std::string_view> splitPlainList(std::string_view content);
/// The most lines content can have (every LF, every CR without an LF after
/// it, and a last line without an end each end one).
std::size_t lineCount(std::string_view content);

/// The uplink area list of the current AKA and mode (AREAFIXLIST or FILESCANLIST).
const std::string& uplinkListName(const Session& session);
/// The uplink area list of the current AKA in FileScan mode or AreaFix mode.
const std::string& uplinkListName(const Session& session, bool fileScanMode);

/// The content of the current AKA's uplink area list for the mode; a list
/// not named or missing throws RuntimeError.
std::string readUplinkContent(Session& session, bool fileScanMode);

}  // namespace tavimor
