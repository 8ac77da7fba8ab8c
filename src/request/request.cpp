// The request pipeline.
#include "request/request.h"

#include <cstdio>
#include <future>
#include <optional>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/own_list.h"
#include "arealist/request_marks.h"
#include "arealist/uplink_list.h"
#include "netmail/netmail_writer.h"
#include "platform/runtime_error.h"
#include "request/leftovers.h"
#include "tosser/config_files.h"
#include "tosser/tosser_lock.h"

namespace tavimor {

namespace {

// The lock of format's tosser, waited for; nothing when the tosser has none.
std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, const TosserFormat* format) {
  // Only a tosser that locks needs its configuration read for the lock's name.
  std::string name = format && format->takesLock() ? tosserLockFile(fs, *format) : "";
  if (name.empty()) return std::nullopt;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, name);
  if (!lock) throw RequestRefused(RequestRefused::Reason::TosserBusy, name);
  return lock;
}

// Refuses the request when the uplink list on disk is not the one the table
// was read from: another instance or the sysop wrote it meanwhile, and the
// rewrite would throw their list away.
void refuseChangedList(Session& session) {
  if (!session.listAsRead) return;
  const std::string& list = uplinkListName(session);
  if (!session.fs.holds(list, *session.listAsRead))
    throw RequestRefused(RequestRefused::Reason::ListChanged, list);
}

// The files of format's configuration and its counter file, whose working
// copies a killed run may have left.
std::vector<std::string> tosserFiles(const std::optional<ConfigFiles>& config,
                                     const TosserFormat* format) {
  std::vector<std::string> files;
  if (!format) return files;
  for (const ConfigFile& file : config->files) files.push_back(file.name);
  if (!format->counterFile().empty()) files.push_back(format->counterFile());
  return files;
}

std::string timestamp(Clock& clock) {
  DateTime t = clock.now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// The record's entry for a request of the current AKA and mode.
RecordedRequest recordOf(const Session& session, const RequestMarks& marks,
                         const WrittenNetmail& netmail, const TosserUpdate& tosser,
                         std::string when) {
  const AkaSettings& aka = session.aka();
  RecordedRequest r;
  r.when = std::move(when);
  r.aka = session.currentAka;
  r.origAddr = aka.ORIGADDR;
  r.fileScanMode = session.fileScanMode;
  r.robot = session.fileScanMode ? aka.FILESCANNAME : aka.AREAFIXNAME;
  r.uplink = aka.DESTADDR.empty() ? aka.ORIGADDR.substr(0, aka.ORIGADDR.find('.')) : aka.DESTADDR;
  r.message = netmail.file;
  r.msgid = netmail.msgid;
  for (const Entry& area : marks.areas) r.sent.push_back(area.mark + area.name);
  for (const std::string& command : marks.commands) r.sent.push_back(command);
  r.defined = tosser.added;
  return r;
}

}  // namespace

std::optional<TosserLock> takeTosserLock(const Session& session, Clock& clock) {
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session);
  return lockTosser(session.fs, clock, format.get());
}

std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock) {
  for (int wait = 0;; ++wait) {
    if (std::unique_ptr<FileLock> lock = fs.tryLock(kRequestLock)) return lock;
    if (wait == kRequestWaitSeconds)
      throw RequestRefused(RequestRefused::Reason::AnotherRequest, kRequestLock);
    clock.sleepFor(std::chrono::seconds(1));
  }
}

RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after) {
  // The files the request replaces give their room back once it is done.
  ReplacedFilesHeld held(session.fs);
  std::unique_ptr<FileLock> requestLock = lockRequests(session.fs, clock);
  RequestMarks marks = requestMarks(session);
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session);
  // Only the definitions of the marked areas are kept: the update looks at no other.
  std::optional<MarkedTags> marked;
  if (format) marked.emplace(*format, marks);
  // Where the file system may be used from several threads, the new list is
  // written and synced beside the old one while the tosser configuration is
  // read and planned on, and the tosser's working copies while the list and
  // the netmail take their places. Each file still takes its name at its
  // step, after the steps before it, and a failure still shows at its step:
  // the files are as after the same failure one step after the other.
  const bool beside = session.fs.usableFromThreads();
  // The configuration of a tosser that takes no lock is read from the start,
  // while the list is checked: reading changes nothing, and what it throws
  // shows where the configuration is read one step after the other.
  std::future<ConfigFiles> configRead;
  if (beside && format && !format->takesLock()) {
    configRead = std::async(std::launch::async, [&session, &format, &marked] {
      return readConfigFiles(session.fs, *format, marked->filter());
    });
  }
  refuseChangedList(session);
  RequestResult result;
  result.listFile = uplinkListName(session);
  // Before a new pending file of this request exists.
  if (beside) removePendingLeftovers(session.fs, session.settings);
  // The new list is formatted from the table on another thread, which only
  // reads the table; list is read only once formatted is ready.
  ReadAhead ahead;
  std::string& list = ahead.content;
  std::promise<void> formattedPromise;
  std::shared_future<void> formatted = formattedPromise.get_future().share();
  std::future<std::optional<PendingFile>> listWritten =
      std::async(std::launch::async, [&session, &list, &formattedPromise, &result, beside] {
        try {
          list = formatUplinkList(session.table, session.firstAreaSlot());
        } catch (...) {
          formattedPromise.set_exception(std::current_exception());
          throw;
        }
        formattedPromise.set_value();
        std::optional<PendingFile> file;
        if (beside) file.emplace(writeBesideList(session.fs, result.listFile, list));
        return file;
      });
  // The own list's names and the new list's areas, which make the table
  // after the request, are gathered while the rest is done; the worker reads
  // only the own list's content, read here before any file is written, and
  // the new list once formatted.
  std::future<void> named;
  if (after == AfterRequest::SameAka) {
    try {
      ahead.ownList = readOwnListContent(session);
      ahead.ownListRead = true;
      ahead.known = session.ownNames;
    } catch (const RuntimeError&) {
      // Read again after the request, which reports what fails then.
    }
    named =
        std::async(std::launch::async, [&ahead, formatted, fileScanMode = session.fileScanMode] {
          readAhead(ahead, fileScanMode, [&formatted] { formatted.get(); });
        });
  }
  std::optional<TosserLock> lock = lockTosser(session.fs, clock, format.get());
  // Read once: what the leftovers are named after is also what the update plans on.
  std::optional<ConfigFiles> config;
  if (configRead.valid())
    config = configRead.get();
  else if (format)
    config = readConfigFiles(session.fs, *format, marked->filter());
  if (beside)
    removeWorkingCopies(session.fs, tosserFiles(config, format.get()));
  else
    removeLeftovers(session.fs, session.settings, tosserFiles(config, format.get()));
  std::optional<TosserPlan> tosser;
  if (format) tosser = planTosserUpdate(session.fs, *format, marks, std::move(*config));
  std::future<WorkingCopies> copiesWritten;
  if (beside && tosser) {
    copiesWritten = std::async(
        std::launch::async, [&session, &tosser] { return writeTosserCopies(session.fs, *tosser); });
  }
  std::string when = timestamp(clock);
  formatted.get();
  // The list on disk was compared with listAsRead under the request lock.
  const std::string* onDisk = session.listAsRead ? &*session.listAsRead : nullptr;
  if (beside) {
    replaceUplinkList(
        session.fs, result.listFile, [&listWritten] { return std::move(*listWritten.get()); },
        onDisk);
  } else {
    replaceUplinkList(session.fs, result.listFile, list, onDisk);
  }
  WrittenNetmail netmail = writeRequestNetmail(session, marks, clock, lastSerial);
  if (tosser) result.tosser = tosser->update;
  result.record = recordOf(session, marks, netmail, result.tosser, when);
  // The record is written beside itself while the tosser's copies are synced.
  std::future<PendingFile> recordWritten;
  if (beside && tosser) {
    recordWritten = std::async(std::launch::async, [&session, &result] {
      return writeRecordBeside(session.fs, result.record);
    });
  }
  if (tosser) {
    if (beside)
      copiesWritten.get().replace();
    else
      writeTosserPlan(session.fs, *tosser);
  }
  if (recordWritten.valid())
    recordWritten.get().replace(kRequestRecord);
  else
    appendToRequestRecord(session.fs, result.record);
  if (lock) lock->release();
  if (after == AfterRequest::SameAka) {
    if (named.valid()) named.get();
    if (listWritten.valid())
      listWritten.wait();  // before list moves: the worker reads it until then
    result.events = reloadCurrentAka(session, ahead);
  } else {
    result.events = switchToNextAka(session);
  }
  return result;
}

}  // namespace tavimor
