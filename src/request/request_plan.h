// A confirmed request worked out before anything is written: from the marks
// of one table (in plain values) and what was read under the locks (the list
// as it stands, the tosser's files, the netmail area, the request record, the
// clock), the new uplink list, the netmail to the robot, the tosser update,
// the record's entry, and the file changes that write them. Planning reads no
// file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "config/settings.h"
#include "netmail/netmail_writer.h"
#include "platform/commit.h"
#include "request/change.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// A request as the marks of one table make it.
struct RequestOrder {
  int aka = 1;
  bool fileScanMode = false;
  RequestAddressing addressing;
  RequestMarks marks;
  std::string list;                            // the uplink list of the AKA and mode
  std::string backup;                          // its backup name
  std::shared_ptr<const std::string> newList;  // its content as the marks make it
  NetmailArea netmail;                         // where the request goes
};

/// What a request writes, in the order its files take their new content.
struct RequestPlan {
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
  /// The plan as the change sequence commits it.
  ChangePlan toCommit() const;
};

/// The request of order, from what was read for it; tosser: the format of
/// the tosser it updates (nullptr: none).
RequestPlan planRequest(const RequestOrder& order, const TosserFormat* tosser,
                        const ChangeInputs& inputs);

}  // namespace tavimor
