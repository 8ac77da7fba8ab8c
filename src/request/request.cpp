// The request pipeline.
#include "request/request.h"

#include <cstdio>
#include <optional>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "netmail/netmail_writer.h"
#include "tosser/tosser_lock.h"

namespace tavimor {

namespace {

// The lock of format's tosser, waited for; nothing when the tosser has none.
std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, const TosserFormat* format) {
  std::string name = format ? tosserLockFile(fs, *format) : "";
  if (name.empty()) return std::nullopt;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, name);
  if (!lock) throw RequestRefused(RequestRefused::Reason::TosserBusy, name);
  return lock;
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

RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after) {
  RequestMarks marks = requestMarks(session);
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session);
  std::optional<TosserLock> lock = lockTosser(session.fs, clock, format.get());
  std::optional<TosserPlan> tosser;
  if (format) tosser = planTosserUpdate(session.fs, *format, marks);
  RequestResult result;
  std::string when = timestamp(clock);
  result.listFile = rewriteUplinkList(session);
  WrittenNetmail netmail = writeRequestNetmail(session, marks, clock, lastSerial);
  if (tosser) {
    writeTosserPlan(session.fs, *tosser);
    result.tosser = tosser->update;
  }
  result.record = recordOf(session, marks, netmail, result.tosser, when);
  appendToRequestRecord(session.fs, result.record);
  if (lock) lock->release();
  result.events =
      after == AfterRequest::SameAka ? reloadCurrentAka(session) : switchToNextAka(session);
  return result;
}

}  // namespace tavimor
