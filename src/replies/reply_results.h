// What a robot's reply says of the areas of the request it answers: the
// request it answers found in the record, and what became of each area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "netmail/outcome_lines.h"
#include "replies/waiting_replies.h"
#include "request/request_record.h"

namespace tavimor {

/// The recorded request that a reply answers: the one whose MSGID its REPLY
/// kludge names, else the latest request of the AKA (its own address
/// origAddr) in the same mode sent before the reply.
std::optional<RecordedRequest> requestAnswered(const std::vector<RecordedRequest>& record,
                                               const std::string& origAddr,
                                               const WaitingReply& reply);

/// What became of one area line of a request.
struct AreaResult {
  char command = '+';  // '+' ordered, '-' cancelled
  std::string tag;
  OutcomeGroup group = OutcomeGroup::Unknown;
  std::string text;  // the robot's words; "" when it said nothing about the area
};

/// For each area line of the request, in its order, what the reply says
/// (NotAnswered when it does not mention the area); a refusal of the whole
/// request fails every area with the robot's sentence.
std::vector<AreaResult> resultsOf(const RecordedRequest& request, const WaitingReply& reply);

/// What a reply says of each area: resultsOf the request it answers when that
/// is in record (request is set then), else the reply's own outcome lines,
/// and for a refusal without a request on record the robot's sentence (as a tag).
std::vector<AreaResult> replyResults(const std::vector<RecordedRequest>& record,
                                     const std::string& origAddr, const WaitingReply& reply,
                                     std::optional<RecordedRequest>& request);

/// The ordered areas that the robot refused or that failed with the request.
std::vector<std::string> refusedOrders(const std::vector<AreaResult>& results);

}  // namespace tavimor
