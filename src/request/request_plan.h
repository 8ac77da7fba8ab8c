// A confirmed request worked out before anything is written: from what was
// read (the table and its marks, the settings, the list as it stands, the
// tosser's files, the request record, the clock), the new uplink list, the
// netmail to the robot, the tosser update, the record's entry, and the file
// changes that write them. Planning reads no file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "netmail/header_fields.h"
#include "netmail/netmail_base.h"
#include "netmail/netmail_writer.h"
#include "platform/commit.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// What a request is planned from, besides the session's table and settings.
struct RequestInputs {
  RequestMarks marks;
  std::string list;                               // the uplink list of the AKA and mode
  std::shared_ptr<const std::string> listOnDisk;  // its content as it stands
  DateAndSerial stamp;                            // the netmail's date and MSGID serial
  std::string when;                               // the record's "YYYY-MM-DD HH:MM:SS"
  NetmailArea netmail;                            // where the request goes
  long messageNumber = 2;                         // a folder: the next free message number
  std::optional<BaseFiles> base;                  // a base: its files, read under its lock
  std::unique_ptr<TosserFormat> tosser;           // nullptr: the settings name no tosser
  std::optional<TosserInputs> tosserFiles;        // read when there is a tosser
  std::string record;                             // the request record's content
};

/// What a request writes, in the order its files take their new content.
struct RequestPlan {
  std::shared_ptr<const std::string> newList;  // the uplink list's new content
  FileChange list;
  RequestNetmail netmail;
  FileChange message;  // the netmail, to its message number or appended to the base
  TosserUpdate tosser;
  std::vector<FileChange> tosserFiles;
  RecordedRequest record;  // the entry the record gets
  FileChange recordFile;

  /// Every change, in order: list, netmail, tosser files, record; a message
  /// appended to a base comes first, so that its reveal writes are the
  /// first step after every new file is written.
  std::vector<FileChange> changes() const;
  /// Where the netmail stands among changes().
  std::size_t messageChange() const;
};

/// The request for the marks of session's table, from inputs.
RequestPlan planRequest(const Session& session, const RequestInputs& inputs);

}  // namespace tavimor
