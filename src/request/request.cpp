// The request pipeline.
#include "request/request.h"

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "netmail/netmail_writer.h"

namespace tavimor {

RequestResult runRequest(Session& session, Clock& clock, std::uint32_t& lastSerial,
                         AfterRequest after) {
  RequestMarks marks = requestMarks(session);
  RequestResult result;
  result.listFile = rewriteUplinkList(session);
  result.netmail = writeRequestNetmail(session, marks, clock, lastSerial);
  result.tosser = updateTosserConfig(session, marks);
  result.events =
      after == AfterRequest::SameAka ? reloadCurrentAka(session) : switchToNextAka(session);
  return result;
}

}  // namespace tavimor
