// Which request of the record a robot's reply answers, for taking it up
// without asking: anyone can send a netmail with the uplink's address, so a
// reply is acted on unasked only when it answers a request that asked for
// it, and only once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "replies/waiting_replies.h"
#include "request/request_record.h"

namespace tavimor {

/// A request of the record and what a reply answers of it: "list",
/// "linked", "unlinked" or "outcome".
struct AnsweredRequest {
  RecordedRequest request;
  std::string what;
};

/// The request of the record (the AKA's own address origAddr) that reply
/// answers: the one whose MSGID its REPLY kludge names; else, as robots
/// that write none and the later parts of an answer hpt split carry none,
/// the latest request to the robot's address in the reply's mode, sent
/// before the reply, that asked for what it answers (%LIST or %AVAIL for a
/// list, %QUERY or %LINKED for linked areas, %UNLINKED, areas for an
/// outcome, anything for a refusal) and has no answer of that kind taken
/// yet. Nothing when it answers none.
std::optional<AnsweredRequest> requestOfReply(const std::vector<RecordedRequest>& record,
                                              const std::string& origAddr,
                                              const WaitingReply& reply);

/// True when the MSGID or REPLY values a and b name one message: the address
/// compared as an address ("2:5020/200.0" is "2:5020/200"), the serial case-blind.
bool sameMessageId(const std::string& a, const std::string& b);
/// The record's "YYYY-MM-DD HH:MM:SS" as a message date.
std::optional<MessageDate> recordedDate(const std::string& when);

/// What reply answers ("list", ...), by its kind.
std::string answerKindOf(const WaitingReply& reply);

/// The record's note of reply taken as the answer: what it answers and the
/// reply, by its MSGID, else its file.
std::string answerNote(const WaitingReply& reply);

}  // namespace tavimor
