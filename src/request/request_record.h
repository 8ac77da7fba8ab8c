// The request record: every confirmed request appends one entry to a plain
// text file beside tavimor.cfg, which the sysop can read and the replies are
// matched against. An entry is a "request" line with the date and time, then
// one "keyword value" line each:
//
//   request 2026-12-16 17:34:56
//   aka 1 2:2400/100.5
//   mode AreaFix
//   robot AreaFix
//   uplink 2:2400/100
//   message NETMAIL\2.msg
//   msgid 2:2400/100.5 6a1b2c3d
//   sent +FIDOTEST
//   sent %QUERY
//   defined FIDOTEST
//   answered linked 2:2400/100 6a1b2c40
//
// An "answered" line notes an answer of the robot that was taken, what it
// answered (list, linked, unlinked, outcome) and the reply (its MSGID, else
// its file); an answer of that kind to the request is taken only once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/commit.h"
#include "platform/file_system.h"

namespace tavimor {

/// The record's file, in the folder of tavimor.cfg (in the program's own
/// folder without one: requestRecordOf).
inline constexpr const char* kRequestRecord = "./tavimor.req";
/// The request record of a node of settings.
std::string requestRecordOf(const Settings& settings);

struct RecordedRequest {
  std::string when;  // "YYYY-MM-DD HH:MM:SS", local time
  int aka = 0;
  std::string origAddr;  // the AKA's own address
  bool fileScanMode = false;
  std::string robot;   // the robot's name
  std::string uplink;  // the robot's address
  std::string message;
  std::string msgid;                  // origin address and serial
  std::vector<std::string> sent;      // each line sent, commands without padding
  std::vector<std::string> defined;   // areas the tosser configuration got a definition for
  std::vector<std::string> answered;  // answers taken: what they answered, then the reply
};

/// The entry's lines, ending with an empty line.
std::string formatRecordEntry(const RecordedRequest& request);
/// The entries of a record's content, in file order; lines that belong to no
/// entry, unknown keywords and an "aka" without a number are passed over.
std::vector<RecordedRequest> parseRequestRecord(std::string_view content);
/// The entries of the record file; none when it does not exist.
std::vector<RecordedRequest> readRequestRecord(FileSystem& fs,
                                               const std::string& file = kRequestRecord);
/// The record's content as it stands; "" when there is none.
std::string readRecordContent(FileSystem& fs, const std::string& file = kRequestRecord);
/// record (a record's content) with the entry of request appended: on a line
/// of its own after the last entry, ahead of a Ctrl+Z.
std::string withRecordEntry(const std::string& record, const RecordedRequest& request);
/// record (a record's content) with "answered " + answer added to the end of
/// the entry whose MSGID is msgid; record as it is when there is none.
std::string withAnswerNoted(const std::string& record, const std::string& msgid,
                            const std::string& answer);
/// The change that makes content the record.
FileChange recordChange(std::string content, const std::string& file = kRequestRecord);
/// Where a change of the record leaves its pending file.
PendingPlace recordPlace(const std::string& file = kRequestRecord);
/// The highest MSGID serial (hexadecimal, after the address) of the entries; 0 for none.
std::uint32_t lastRecordedSerial(const std::vector<RecordedRequest>& requests);

}  // namespace tavimor
