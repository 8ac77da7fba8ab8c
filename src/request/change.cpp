// The change sequence.
#include "request/change.h"

#include <algorithm>

#include "arealist/list_rewrite.h"
#include "netmail/header_fields.h"
#include "netmail/netmail_writer.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "request/change_locks.h"

namespace tavimor {

namespace {

// Refuses the change when the list the screen shows is not the one on disk:
// another instance or the sysop wrote it meanwhile, and the change would
// throw their list away.
void refuseChangedList(FileSystem& fs, const ChangeNeeds& needs) {
  if (!needs.listShown) return;
  if (!fs.holds(needs.list, *needs.listShown))
    throw RequestRefused(RequestRefused::Reason::ListChanged, needs.list);
}

// The list as it stands: as the screen's table was read from it (checked
// against the disk), else read; nullptr when there is no such file.
std::shared_ptr<const std::string> listAsItStands(FileSystem& fs, const ChangeNeeds& needs) {
  if (needs.listShown || needs.list.empty() || !fileExists(fs, needs.list)) return needs.listShown;
  return std::make_shared<const std::string>(fs.readFile(needs.list));
}

// Everything the change is planned from but a base's files.
ChangeInputs readChangeInputs(FileSystem& fs, Clock& clock, const ChangeNeeds& needs) {
  ChangeInputs in;
  in.list = listAsItStands(fs, needs);
  // Only the definitions of the marked areas are kept: the update looks at no other.
  if (needs.tosser)
    in.tosserFiles = readTosserInputs(fs, *needs.tosser, {*needs.tosser, needs.tosserMarks});
  if (needs.netmail && needs.netmail->kind == NetmailKind::Msg)
    in.messageNumber = nextMessageNumber(fs.listDirectory(needs.netmail->path));
  if (!needs.messageFile.empty()) in.message = fs.readFile(needs.messageFile);
  in.now = clock.now();
  if (needs.record) {
    in.record = readRecordContent(fs, needs.recordFile);
    in.recordFile = needs.recordFile;
    // Above every serial of the record: another instance may have used one
    // in the same second.
    std::uint32_t last = lastRecordedSerial(parseRequestRecord(in.record));
    in.serial = nextSerial(clock.unixSeconds(), last);
  }
  return in;
}

// The tosser's lock, when the change edits a tosser that takes one.
std::optional<TosserLock> takeTosserLock(const ChangeContext& node, const ChangeNeeds& needs,
                                         ChangeInputs& in) {
  if (!needs.tosser) return std::nullopt;
  return lockTosser(node.fs, node.clock, node.progress, *needs.tosser,
                    {*needs.tosser, needs.tosserMarks}, *in.tosserFiles);
}

bool writesBase(const ChangeNeeds& needs) {
  return needs.netmail && needs.netmail->kind != NetmailKind::Msg;
}

// The netmail base's lock, when the change writes a base.
std::unique_ptr<FileLock> takeBaseLock(const ChangeContext& node, const ChangeNeeds& needs) {
  if (!writesBase(needs)) return nullptr;
  return lockNetmailBase(node.fs, node.clock, node.progress, *needs.netmail);
}

// The files of the netmail base, when the change writes one; read under its
// lock, as a tosser may append to it until then.
void readNetmailBase(FileSystem& fs, const ChangeNeeds& needs, ChangeInputs& in) {
  if (writesBase(needs)) in.base = readBaseFiles(fs, *needs.netmail);
}

void append(std::vector<PendingPlace>& places, const std::vector<PendingPlace>& more) {
  places.insert(places.end(), more.begin(), more.end());
}

// The places where a stopped change leaves pending files: beside every list
// of every AKA, in every netmail area, beside the record, and beside the
// files of the tosser the change edits.
std::vector<PendingPlace> pendingPlaces(FileSystem& fs, const Settings& settings,
                                        const ChangeNeeds& needs, const ChangeInputs& in) {
  std::vector<PendingPlace> places;
  for (const AkaSettings& aka : settings.akas)
    for (const std::string* list : {&aka.AREAFIXLIST, &aka.FILESCANLIST})
      if (!list->empty()) places.push_back(uplinkListPlace(*list));
  std::vector<NetmailArea> areas;
  for (int aka = 1; aka <= settings.akaCount; ++aka) {
    NetmailArea area = netmailAreaOf(settings, aka);
    if (area.path.empty() || std::find(areas.begin(), areas.end(), area) != areas.end()) continue;
    areas.push_back(area);
    if (area.kind == NetmailKind::Msg)
      append(places, netmailPlaces(area.path));
    else
      places.push_back(basePlace(area));
  }
  places.push_back(recordPlace(requestRecordOf(settings)));
  if (needs.tosser) {
    append(places, tosserPlaces(*needs.tosser, in.tosserFiles->config));
    std::string lock = tosserLockFile(fs, *needs.tosser, in.tosserFiles->config);
    if (!lock.empty()) places.push_back({lock, kLockFileNames});
  }
  return places;
}

// Finishes the change the journal holds, the request lock held; the base's
// lock is waited for as a change waits for it.
void finishUnderLock(FileSystem& fs, Clock& clock, RequestProgress& progress,
                     const std::string& journal) {
  FinishedCommit finished = finishStoppedCommit(fs, journal, [&](const std::string& file) {
    return waitForFirstByte(fs, clock, progress, file);
  });
  if (finished.found) progress.finishedStopped(finished);
}

}  // namespace

CommittedChange runChange(const ChangeContext& node, const ChangeNeeds& needs,
                          const ChangePlanner& plan) {
  std::string journal = ownFile(node.settings, "tavimor.jnl");
  std::unique_ptr<FileLock> requestLock =
      node.requestLockHeld ? nullptr
                           : lockRequests(node.fs, node.clock, node.progress, kRequestWaitSeconds,
                                          requestLockOf(node.settings));
  finishUnderLock(node.fs, node.clock, node.progress, journal);
  refuseChangedList(node.fs, needs);
  ChangeInputs in = readChangeInputs(node.fs, node.clock, needs);
  std::optional<TosserLock> tosserLock = takeTosserLock(node, needs, in);
  std::unique_ptr<FileLock> baseLock = takeBaseLock(node, needs);
  readNetmailBase(node.fs, needs, in);
  removeLeftovers(node.fs, pendingPlaces(node.fs, node.settings, needs, in));
  ChangePlan changes = plan(in);
  node.progress.writing();
  CommittedChange done{
      commitChanges(node.fs, changes.changes, node.threads, {journal, changes.note})};
  releaseTosserLock(tosserLock);
  return done;
}

void finishStoppedChange(FileSystem& fs, Clock& clock, RequestProgress& progress, bool lockHeld,
                         const std::string& ownFolder) {
  std::string journal = ownFile(ownFolder, "tavimor.jnl");
  if (fs.kindOf(journal) == FileKind::Missing) return;
  if (lockHeld) return finishUnderLock(fs, clock, progress, journal);
  std::unique_ptr<FileLock> requestLock;
  try {
    requestLock = fs.tryLock(ownFile(ownFolder, "tavimor.lck"));
  } catch (const RuntimeError&) {
    return;  // a folder nothing can be written in: no change can have been stopped here
  }
  if (requestLock) finishUnderLock(fs, clock, progress, journal);
}

ChangeInputs readUnlocked(FileSystem& fs, Clock& clock, const ChangeNeeds& needs) {
  ChangeInputs in = readChangeInputs(fs, clock, needs);
  readNetmailBase(fs, needs, in);
  return in;
}

}  // namespace tavimor
