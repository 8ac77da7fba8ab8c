// One sequence for every change the sysop makes to the node's files: a
// request, and each action on a robot's reply. The request lock is taken (one
// change at a time on a node), the list the screen shows is checked against
// the disk, what the change is made from is read, the tosser's and the
// netmail base's locks are taken, what a stopped run left is removed, the
// change is planned by a pure step, and its files are committed (every new
// file written and synced before any takes its name).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "config/settings.h"
#include "netmail/netmail_base.h"
#include "platform/clock.h"
#include "platform/commit.h"
#include "platform/file_system.h"
#include "platform/parallel.h"
#include "request/request_record.h"
#include "tosser/tosser_update.h"

namespace tavimor {

/// Who holds a lock a change waits for.
enum class LockHolder {
  AnotherRequest,  // another request on this node
  Tosser,          // the tosser, while it runs
};

/// What a change tells whoever shows it while it runs.
class RequestProgress {
 public:
  virtual ~RequestProgress() = default;
  /// The change waits for the lock file that holder holds, and gives up
  /// after seconds more; false stops the waiting now (the change is then
  /// refused as when the time is up).
  virtual bool waiting(LockHolder holder, const std::string& lockFile, int seconds) = 0;
  /// Every lock is held: the files are being written.
  virtual void writing() = 0;
  /// A change that a run stopped while its files took their new content was
  /// finished (or put back: finished.undone) before anything else was read.
  virtual void finishedStopped(const FinishedCommit& finished) { (void)finished; }
};

/// A change stopped before it wrote anything. The program goes on with the
/// marks as they were; the screen says why.
class RequestRefused : public std::runtime_error {
 public:
  enum class Reason {
    TosserBusy,      // the tosser held its lock file all the while we waited
    AnotherRequest,  // another request on this node held the request lock all the while
    ListChanged,     // the uplink list on disk is not what the table was read from
    NoRequestLock,   // the request lock file cannot be made (a read-only folder)
  };
  RequestRefused(Reason reason, std::string file)
      : std::runtime_error("request refused: " + file), reason(reason), file(std::move(file)) {}

  Reason reason;
  std::string file;  // the lock file that was held, or the list that changed
};

/// The node a change works on, and what it works through.
struct ChangeContext {
  FileSystem& fs;
  Clock& clock;
  RequestProgress& progress;
  const Settings& settings;  // every AKA's lists: where stopped runs leave pending files
  Threads threads = Threads::Some;
  bool requestLockHeld = false;  // the caller holds the request lock for the whole run
};

/// What a change reads before it is planned; each part is read only when it
/// is named.
struct ChangeNeeds {
  std::string list;  // an uplink list the change rewrites
  // When the screen's table was read from list: the content it was read
  // from. A list changed on disk since refuses the change.
  std::shared_ptr<const std::string> listShown;
  std::unique_ptr<TosserFormat> tosser;  // the tosser whose configuration the change edits
  RequestMarks tosserMarks;              // the areas whose definitions it looks at
  // The netmail area the change writes into: a folder's next free message
  // number, or a base's files (read under the base's lock).
  std::optional<NetmailArea> netmail;
  std::string messageFile;                  // a *.MSG file the change rewrites
  bool record = false;                      // the request record, and a MSGID serial not used yet
  std::string recordFile = kRequestRecord;  // the request record's file
};

/// What was read for a change, under its locks.
struct ChangeInputs {
  std::shared_ptr<const std::string> list;  // the list as it stands; nullptr: there is none
  std::optional<TosserInputs> tosserFiles;
  long messageNumber = 2;                   // a folder: the next free message number
  std::optional<BaseFiles> base;            // a base: its files
  std::string message;                      // the *.MSG file's content
  std::string record;                       // the request record's content
  std::string recordFile = kRequestRecord;  // the file it was read from
  DateTime now;                             // the clock when the inputs were read
  std::uint32_t serial = 0;                 // a MSGID serial above every one of the record
};

/// The journal of a change while its files take their new content, beside
/// tavimor.cfg (in the program's own folder without one): a change stopped
/// then is finished by the next run.
inline constexpr const char* kChangeJournal = "./tavimor.jnl";

/// A change worked out: its files, in the order they take their new content,
/// and what the change is, for a notice should it be stopped and finished by
/// a later run.
struct ChangePlan {
  std::vector<FileChange> changes;
  std::string note;
};

/// What a change wrote: the name each of its changes took.
struct CommittedChange {
  std::vector<std::string> names;
};

using ChangePlanner = std::function<ChangePlan(const ChangeInputs&)>;

/// Runs the sequence: a change a run stopped finished first, needs read under
/// the locks, plan made from them, its files committed with a journal.
/// Nothing is written before every lock is held; the locks are held to the
/// end. Throws RequestRefused, having written nothing, when
/// a lock is still held after waiting or the list the screen shows changed
/// on disk. A failure throws RuntimeError: before the first file takes its
/// new content nothing has changed, after it the error names the files that
/// have theirs.
CommittedChange runChange(const ChangeContext& node, const ChangeNeeds& needs,
                          const ChangePlanner& plan);

/// Finishes a change that a run stopped while its files took their new
/// content, when no other change is running (the request lock is free);
/// tells progress when it did. Takes a base's lock as a change does.
/// lockHeld: the caller holds the request lock already; ownFolder: the
/// folder of the journal and the request lock ("" the current one).
void finishStoppedChange(FileSystem& fs, Clock& clock, RequestProgress& progress,
                         bool lockHeld = false, const std::string& ownFolder = "");

/// What needs names, read as it stands, without a lock (a preview, which
/// writes nothing).
ChangeInputs readUnlocked(FileSystem& fs, Clock& clock, const ChangeNeeds& needs);

}  // namespace tavimor
