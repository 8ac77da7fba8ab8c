// Matching a reply to the request it answers, and what it says of each area.
#include "replies/reply_results.h"

#include "netmail/message_address.h"
#include "platform/text.h"
#include "replies/reply_requests.h"

namespace tavimor {

// Pairs a robot's reply with a recorded request and reports the outcome area by area. replyResults
// ties the steps together: a request found by requestAnswered goes to resultsOf, which walks the
// request's own lines, and without one the reply's outcomes are copied as they stand.
// refusedOrders then narrows such results to tags. Nothing is kept between calls.
std::optional<RecordedRequest> requestAnswered(const std::vector<RecordedRequest>& record,
                                               const std::string& origAddr,
                                               const WaitingReply& reply) {
  const std::string& replyId = reply.message.kludges.reply;
  for (const RecordedRequest& r : record)
    if (!replyId.empty() && sameMessageId(r.msgid, replyId)) return r;
  const RecordedRequest* latest = nullptr;
  for (const RecordedRequest& r : record) {
    // Robots sign with their own name or their sysop's: the AKA and the mode decide.
    bool sameRobot = r.origAddr == origAddr && r.fileScanMode == reply.fileScan;
    std::optional<MessageDate> sent = recordedDate(r.when);
    // A date missing on either side does not rule a request out, and one sent in the very second
    // of the reply still counts.
    bool before = !reply.date || !sent || *sent <= *reply.date;
    // The last match in record order wins; the dates of two requests are not compared with each
    // other.
    if (sameRobot && before) latest = &r;
  }
  if (!latest) return std::nullopt;
  return *latest;
}

std::vector<AreaResult> replyResults(const std::vector<RecordedRequest>& record,
                                     const std::string& origAddr, const WaitingReply& reply,
                                     std::optional<RecordedRequest>& request) {
  request = requestAnswered(record, origAddr, reply);
  if (request) return resultsOf(*request, reply);
  std::vector<AreaResult> results;
  for (const AreaOutcome& o : reply.reply.outcomes)
    results.push_back({o.command, o.tag, o.group, o.text});
  // The command '?' keeps this entry out of refusedOrders, which takes '+' alone, so the sentence
  // is not mistaken for an area.
  if (reply.reply.kind == ReplyKind::RequestRefused)
    results.push_back({'?', reply.reply.refusal, OutcomeGroup::Failed, ""});
  return results;
}

std::vector<AreaResult> resultsOf(const RecordedRequest& request, const WaitingReply& reply) {
  std::vector<AreaResult> results;
  for (const std::string& line : request.sent) {
    // Commands such as %LIST and a bare sign without a tag give no result; "+A.ECHO" gives '+' and
    // "A.ECHO".
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) continue;
    AreaResult r{line[0], line.substr(1), OutcomeGroup::NotAnswered, ""};
    if (reply.reply.kind == ReplyKind::RequestRefused) {
      r.group = OutcomeGroup::Failed;
      r.text = reply.reply.refusal;
    } else if (const AreaOutcome* o = findOutcome(reply.reply.outcomes, r.tag)) {
      r.group = o->group;
      r.text = o->text;
    }
    results.push_back(std::move(r));
  }
  return results;
}

std::vector<std::string> refusedOrders(const std::vector<AreaResult>& results) {
  std::vector<std::string> tags;
  for (const AreaResult& r : results)
    if (r.command == '+' && (r.group == OutcomeGroup::Refused || r.group == OutcomeGroup::Failed))
      tags.push_back(r.tag);
  return tags;
}

}  // namespace tavimor
