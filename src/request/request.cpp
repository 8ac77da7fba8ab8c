// The request sequence.
#include "request/request.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/uplink_list.h"
#include "netmail/netmail_writer.h"
#include "request/request_plan.h"

namespace tavimor {

namespace {

// Refuses the request when the uplink list on disk is not the one the table
// was read from: another instance or the sysop wrote it meanwhile, and the
// rewrite would throw their list away.
void refuseChangedList(Session& session) {
  if (!session.listAsRead) return;
  const std::string& list = uplinkListName(session);
  if (!session.fs.holds(list, *session.listAsRead))
    throw RequestRefused(RequestRefused::Reason::ListChanged, list);
}

std::string timestamp(const DateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// Everything the request is planned from, read under the request lock.
RequestInputs readRequestInputs(Session& session, Clock& clock, std::uint32_t& lastSerial) {
  RequestInputs in;
  in.marks = requestMarks(session);
  in.list = uplinkListName(session);
  in.listOnDisk = session.listAsRead;
  in.tosser = tosserFormatOf(session);
  // Only the definitions of the marked areas are kept: the update looks at no other.
  if (in.tosser) in.tosserFiles = readTosserInputs(session.fs, *in.tosser, {*in.tosser, in.marks});
  in.netmail = netmailAreaOf(session.settings, session.currentAka);
  if (in.netmail.kind == NetmailKind::Msg)
    in.messageNumber = nextMessageNumber(session.fs.listDirectory(in.netmail.path));
  in.record = readRecordContent(session.fs);
  in.when = timestamp(clock.now());
  // Above every serial of the record: another instance may have used one in
  // the same second.
  lastSerial = std::max(lastSerial, lastRecordedSerial(parseRequestRecord(in.record)));
  in.stamp = buildDateAndSerial(clock, lastSerial);
  return in;
}

// True when the files of config hold what they held when read.
bool unchanged(FileSystem& fs, const ConfigFiles& config) {
  for (const ConfigFile& file : config.files)
    if (!fs.holds(file.name, *file.text.content)) return false;
  return true;
}

// The lock of the tosser the settings name, when it takes one.
std::optional<TosserLock> takeTosserLock(Session& session, Clock& clock, RequestProgress& progress,
                                         RequestInputs& in) {
  if (!in.tosser) return std::nullopt;
  return lockTosser(session.fs, clock, progress, *in.tosser, {*in.tosser, in.marks},
                    *in.tosserFiles);
}

// Takes a lock through attempt, trying again once a second for seconds,
// waiting through clock; throws RequestRefused (reason, name) when it is
// still held then or the waiting is stopped.
std::unique_ptr<FileLock> waitForLock(Clock& clock, RequestProgress& progress, LockHolder holder,
                                      const std::string& name, RequestRefused::Reason reason,
                                      int seconds,
                                      const std::function<std::unique_ptr<FileLock>()>& attempt) {
  for (int wait = 0;; ++wait) {
    if (std::unique_ptr<FileLock> lock = attempt()) return lock;
    if (wait == seconds || !progress.waiting(holder, name, seconds - wait))
      throw RequestRefused(reason, name);
    clock.sleepFor(std::chrono::seconds(1));
  }
}

// The netmail base's lock, when the request goes into a base.
std::unique_ptr<FileLock> takeBaseLock(Session& session, Clock& clock, RequestProgress& progress,
                                       const RequestInputs& in) {
  if (in.netmail.kind == NetmailKind::Msg) return nullptr;
  return lockNetmailBase(session.fs, clock, progress, in.netmail);
}

// The files of the netmail base, when the request goes into one; read under
// its lock by a request, as a tosser may append to it until then.
void readNetmailBase(Session& session, RequestInputs& in) {
  if (in.netmail.kind != NetmailKind::Msg) in.base = readBaseFiles(session.fs, in.netmail);
}

// The places where a stopped request or reply action leaves pending files:
// beside every list of every AKA, in NETMAIL, beside the record, and beside
// the tosser's files.
std::vector<PendingPlace> pendingPlaces(const Settings& settings, const RequestInputs& in) {
  std::vector<PendingPlace> places;
  for (const AkaSettings& aka : settings.akas)
    for (const std::string* list : {&aka.AREAFIXLIST, &aka.FILESCANLIST})
      if (!list->empty()) places.push_back(uplinkListPlace(*list));
  if (in.netmail.kind == NetmailKind::Msg && !in.netmail.path.empty()) {
    std::vector<PendingPlace> netmail = netmailPlaces(in.netmail.path);
    places.insert(places.end(), netmail.begin(), netmail.end());
  }
  if (in.base) places.push_back(basePlace(in.netmail));
  places.push_back(recordPlace());
  if (in.tosser) {
    std::vector<PendingPlace> tosser = tosserPlaces(*in.tosser, in.tosserFiles->config);
    places.insert(places.end(), tosser.begin(), tosser.end());
  }
  return places;
}

// Commits the plan. The netmail goes to the number planned unless another
// program took it meanwhile; then the record is told where it went.
void commitPlan(Session& session, RequestPlan& plan, const RequestInputs& in) {
  std::vector<std::string> names = commitChanges(session.fs, plan.changes(), session.threads);
  const std::string& message = names[plan.messageChange()];
  if (message == plan.record.message) return;
  plan.record.message = message;
  commitChanges(session.fs, {recordChange(withRecordEntry(in.record, plan.record))},
                session.threads);
}

// The table a request ends on: the next AKA's, or the current AKA's from its
// new list (also when the next AKA's lists cannot be read: stayed says why;
// the request is done all the same).
ListEvents showTableAfter(Session& session, AfterRequest after,
                          std::shared_ptr<const std::string> newList,
                          std::optional<RuntimeError>& stayed) {
  if (after == AfterRequest::NextAka) {
    try {
      return switchToNextAka(session);
    } catch (const RuntimeError& e) {
      stayed = e;
    }
  }
  return reloadCurrentAka(session, std::move(newList));
}

}  // namespace

std::unique_ptr<FileLock> lockRequests(FileSystem& fs, Clock& clock, RequestProgress& progress) {
  return waitForLock(clock, progress, LockHolder::AnotherRequest, kRequestLock,
                     RequestRefused::Reason::AnotherRequest, kRequestWaitSeconds, [&fs] {
                       try {
                         return fs.tryLock(kRequestLock);
                       } catch (const RuntimeError&) {
                         throw RequestRefused(RequestRefused::Reason::NoRequestLock, kRequestLock);
                       }
                     });
}

std::unique_ptr<FileLock> lockNetmailBase(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                          const NetmailArea& area) {
  makeBaseWhereMissing(fs, clock, area);
  std::string name = baseLockFile(area);
  return waitForLock(clock, progress, LockHolder::Tosser, name, RequestRefused::Reason::TosserBusy,
                     kLockWaitSeconds, [&] { return fs.tryLockFirstByte(name); });
}

std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, RequestProgress& progress,
                                     const TosserFormat& format, const MarkedTags& marked,
                                     TosserInputs& files) {
  // A tosser whose files the request leaves alone is not waited for.
  if (!format.takesLock() || !format.carriesAreas()) return std::nullopt;
  std::string name = tosserLockFile(fs, format, files.config);
  if (name.empty()) return std::nullopt;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, name, [&](int seconds) {
    return progress.waiting(LockHolder::Tosser, name, seconds);
  });
  if (!lock) throw RequestRefused(RequestRefused::Reason::TosserBusy, name);
  if (!unchanged(fs, files.config)) files = readTosserInputs(fs, format, marked);
  return lock;
}

RequestPlan previewRequest(Session& session, Clock& clock, std::uint32_t lastSerial) {
  RequestInputs in = readRequestInputs(session, clock, lastSerial);
  readNetmailBase(session, in);
  return planRequest(session, in);
}

RequestResult runRequest(Session& session, Clock& clock, RequestProgress& progress,
                         std::uint32_t& lastSerial, AfterRequest after) {
  std::unique_ptr<FileLock> requestLock = lockRequests(session.fs, clock, progress);
  refuseChangedList(session);
  RequestInputs in = readRequestInputs(session, clock, lastSerial);
  std::optional<TosserLock> tosserLock = takeTosserLock(session, clock, progress, in);
  std::unique_ptr<FileLock> baseLock = takeBaseLock(session, clock, progress, in);
  readNetmailBase(session, in);
  removeLeftovers(session.fs, pendingPlaces(session.settings, in));
  RequestPlan plan = planRequest(session, in);
  progress.writing();
  commitPlan(session, plan, in);
  if (tosserLock) tosserLock->release();
  RequestResult result{in.list, plan.tosser, plan.record, {}, std::nullopt};
  result.events = showTableAfter(session, after, plan.newList, result.stayed);
  return result;
}

}  // namespace tavimor
