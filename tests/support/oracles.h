// The program's steps one at a time, as the tests and fuzz targets check
// them: a line of a list read alone, an own list's names as strings, and the
// files of one step written by the committer on their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "arealist/uplink_list.h"
#include "netmail/netmail_writer.h"
#include "platform/clock.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// One line of the uplink area list read: its kind and, when Listed, the entry
/// with its whole name and its description cut to 36 (no trailing blanks or
/// TABs), as the list readers read it among other lines.
struct UplinkLine {
  LineKind kind = LineKind::Skipped;
  Entry entry;
};
UplinkLine parseUplinkLine(std::string_view line, bool fileScanMode);

/// One line of the own subscription list read: its kind and, when Listed, the
/// whole name.
struct OwnListLine {
  LineKind kind = LineKind::Skipped;
  std::string name;
};
OwnListLine parseOwnListLine(std::string_view line, bool fileScanMode);

/// The names of an own list's content, in file order, as strings.
std::vector<std::string> readOwnListNames(std::string_view content, bool fileScanMode);
/// Marks '*' every entry whose name is one of names, byte for byte.
void markOwnListNames(EntryTable& table, const std::vector<std::string>& names);
/// Marks the session's table from the own list of the current AKA and mode.
void applyOwnList(Session& session);

/// Rewrites the current uplink list from the table's marks, backup kept once;
/// returns the list's name.
std::string rewriteUplinkList(Session& session);
/// Puts content in place of list, its backup kept once.
void replaceUplinkList(FileSystem& fs, const std::string& list, const std::string& content);
/// Replaces (or creates) the counter file name with counter.
void writeAreaCounter(FileSystem& fs, const std::string& name, std::uint16_t counter);
/// Reads format's files, plans the update for marks and writes it.
TosserUpdate applyToTosser(FileSystem& fs, const TosserFormat& format, const RequestMarks& marks,
                           Threads threads = Threads::Some);
/// The lock file of format's tosser as its configuration names it ("" when none).
std::string tosserLockFile(FileSystem& fs, const TosserFormat& format);
/// applyToTosser for the tosser the settings name (nothing when none).
TosserUpdate updateTosserConfig(const Session& session, const RequestMarks& marks);

/// A request message as written.
struct WrittenNetmail {
  std::string file;   // its name in NETMAIL
  std::string msgid;  // the value of its MSGID line
};
/// Writes the request message for marks into NETMAIL, at the next free number.
WrittenNetmail writeRequestNetmail(const Session& session, const RequestMarks& marks, Clock& clock,
                                   std::uint32_t& lastSerial);
/// Appends request's entry to the request record.
void appendToRequestRecord(FileSystem& fs, const RecordedRequest& request);

}  // namespace tavimor
