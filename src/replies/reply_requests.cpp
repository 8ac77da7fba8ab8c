// Matching a reply to the request of the record it answers.
#include "replies/reply_requests.h"

#include <cstdio>

#include "netmail/message_address.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// The recorded line, less its outer blanks, must equal a command whole, case aside: "%list" counts
// as %LIST, but a line with more text after the command does not.
bool sent(const RecordedRequest& r, std::initializer_list<std::string_view> commands) {
  for (const std::string& line : r.sent)
    for (std::string_view command : commands)
      if (equalsIgnoreCase(trimBlanks(line), command)) return true;
  return false;
}

// An outcome answers a request of areas that names one of them (or none,
// as "Nothing to do." does).
bool askedForOutcome(const RecordedRequest& r, const WaitingReply& reply) {
  bool areas = false, named = reply.reply.outcomes.empty();
  for (const std::string& line : r.sent) {
    // Skips % commands and a lone sign, so line[0] is safe to read and the substr(1) below is
    // never an empty tag. A request of "+A.ECHO" and "%LIST" is thus judged by A.ECHO alone.
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) continue;
    areas = true;
    for (const AreaOutcome& o : reply.reply.outcomes)
      named = named || equalsIgnoreCase(o.tag, std::string_view(line).substr(1));
  }
  return areas && named;
}

bool askedFor(const RecordedRequest& r, const WaitingReply& reply) {
  switch (reply.reply.kind) {
    case ReplyKind::AreaList:
      return sent(r, {"%LIST", "%AVAIL"});
    case ReplyKind::LinkedAreas:
      return sent(r, {"%QUERY", "%LINKED"});
    case ReplyKind::UnlinkedAreas:
      return sent(r, {"%UNLINKED"});
    case ReplyKind::RequestOutcome:
      return askedForOutcome(r, reply);
    case ReplyKind::RequestRefused:
      return true;
    case ReplyKind::Unknown:
      // A reply of unknown kind is matched to no request by what it asked for; only its REPLY
      // kludge can tie it to one.
      break;
  }
  return false;
}

// Looks at the first word of each note, the kind that answerNote puts there: "list 2:2400/100
// 6b000001" closes the request for "list" but leaves it open for "outcome".
bool taken(const RecordedRequest& r, const std::string& what) {
  for (const std::string& answer : r.answered)
    if (firstWord(answer) == what) return true;
  return false;
}

// An uplink in the record that does not parse as an address matches no sender.
bool fromItsRobot(const RecordedRequest& r, const WaitingReply& reply) {
  std::optional<NetAddress> uplink = parseNetAddress(r.uplink);
  return uplink && addressMatches(reply.message.from, *uplink);
}

}  // namespace

bool sameMessageId(const std::string& a, const std::string& b) {
  // The serial is what follows the last blank: "2:2400/100.5 00000001" splits into the address and
  // "00000001". A value without a blank names no message, so even two equal ones do not match.
  std::size_t ba = a.find_last_of(' '), bb = b.find_last_of(' ');
  if (ba == std::string::npos || bb == std::string::npos) return false;
  auto addressA = parseNetAddress(a.substr(0, ba)), addressB = parseNetAddress(b.substr(0, bb));
  return addressA && addressB && *addressA == *addressB &&
         equalsIgnoreCase(a.substr(ba + 1), b.substr(bb + 1));
}

std::optional<MessageDate> recordedDate(const std::string& when) {
  MessageDate d;
  // All six numbers must be read; "2026-12-16" alone gives three and so no date. Their ranges are
  // not checked here.
  if (std::sscanf(when.c_str(), "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                  &d.second) != 6)
    return std::nullopt;
  return d;
}

std::string answerKindOf(const WaitingReply& reply) {
  switch (reply.reply.kind) {
    case ReplyKind::AreaList:
      return "list";
    case ReplyKind::LinkedAreas:
      return "linked";
    case ReplyKind::UnlinkedAreas:
      return "unlinked";
    case ReplyKind::RequestOutcome:
    case ReplyKind::RequestRefused:
    case ReplyKind::Unknown:
      break;
  }
  return "outcome";
}

// The kind has to stay the first word, since taken() finds it there when a later reply is matched.
std::string answerNote(const WaitingReply& reply) {
  const std::string& msgid = reply.message.kludges.msgid;
  return answerKindOf(reply) + " " + (msgid.empty() ? systemName(reply.file) : msgid);
}

std::optional<AnsweredRequest> requestOfReply(const std::vector<RecordedRequest>& record,
                                              const std::string& origAddr,
                                              const WaitingReply& reply) {
  std::string what = answerKindOf(reply);
  const std::string& replyId = reply.message.kludges.reply;
  // A REPLY match settles it: date, mode, kind and answers already taken are not looked at, and
  // the first such request in the record wins.
  for (const RecordedRequest& r : record)
    if (!replyId.empty() && sameMessageId(r.msgid, replyId)) return AnsweredRequest{r, what};
  if (!reply.date) return std::nullopt;  // not known to come after any request
  const RecordedRequest* latest = nullptr;
  for (const RecordedRequest& r : record) {
    std::optional<MessageDate> when = recordedDate(r.when);
    // Each match replaces the one before, so "latest" is the last in record order, not the
    // greatest date; this relies on the record running from old to new. A request of the same
    // second as the reply still counts as sent before it.
    if (r.origAddr == origAddr && r.fileScanMode == reply.fileScan && when &&
        *when <= *reply.date && fromItsRobot(r, reply) && askedFor(r, reply) && !taken(r, what))
      latest = &r;
  }
  if (!latest) return std::nullopt;
  return AnsweredRequest{*latest, what};
}

}  // namespace tavimor
