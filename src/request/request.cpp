// The request pipeline.
#include "request/request.h"

#include <optional>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "netmail/netmail_writer.h"
#include "platform/text.h"
#include "tosser/tosser_lock.h"

namespace tavimor {

namespace {

// The lock of format's tosser, waited for; nothing when the tosser has none.
std::optional<TosserLock> lockTosser(FileSystem& fs, Clock& clock, const TosserFormat* format) {
  std::string name = format ? tosserLockFile(fs, *format) : "";
  if (name.empty()) return std::nullopt;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, name);
  if (!lock) {
    std::string file = name.substr(name.find_last_of("/\\") + 1);
    throw RequestRefused("Tosser l\x84uft (" + bounded(file, 30) + "), nichts ge\x84ndert");
  }
  return lock;
}

}  // namespace

RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after) {
  RequestMarks marks = requestMarks(session);
  std::unique_ptr<TosserFormat> format = tosserFormatOf(session);
  std::optional<TosserLock> lock = lockTosser(session.fs, clock, format.get());
  std::optional<TosserPlan> tosser;
  if (format) tosser = planTosserUpdate(session.fs, *format, marks);
  RequestResult result;
  result.listFile = rewriteUplinkList(session);
  result.netmail = writeRequestNetmail(session, marks, clock, lastSerial);
  if (tosser) {
    writeTosserPlan(session.fs, *tosser);
    result.tosser = tosser->update;
  }
  if (lock) lock->release();
  result.events =
      after == AfterRequest::SameAka ? reloadCurrentAka(session) : switchToNextAka(session);
  return result;
}

}  // namespace tavimor
