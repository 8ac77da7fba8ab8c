// Matching a reply to the request it answers, and what it says of each area.
#include "replies/reply_results.h"

#include <cstdio>

#include "netmail/message_address.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// Address and serial of a MSGID or REPLY value; the address compared as an
// address ("2:5020/200.0" is "2:5020/200"), the serial case-blind.
bool sameMessageId(const std::string& a, const std::string& b) {
  std::size_t ba = a.find_last_of(' '), bb = b.find_last_of(' ');
  if (ba == std::string::npos || bb == std::string::npos) return false;
  auto addressA = parseNetAddress(a.substr(0, ba)), addressB = parseNetAddress(b.substr(0, bb));
  return addressA && addressB && *addressA == *addressB &&
         equalsIgnoreCase(a.substr(ba + 1), b.substr(bb + 1));
}

// "YYYY-MM-DD HH:MM:SS" of the record as a message date.
std::optional<MessageDate> recordedDate(const std::string& when) {
  MessageDate d;
  if (std::sscanf(when.c_str(), "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                  &d.second) != 6)
    return std::nullopt;
  return d;
}

}  // namespace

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
    bool before = !reply.date || !sent || *sent <= *reply.date;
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
  if (reply.reply.kind == ReplyKind::RequestRefused)
    results.push_back({'?', reply.reply.refusal, OutcomeGroup::Failed, ""});
  return results;
}

std::vector<AreaResult> resultsOf(const RecordedRequest& request, const WaitingReply& reply) {
  std::vector<AreaResult> results;
  for (const std::string& line : request.sent) {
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
