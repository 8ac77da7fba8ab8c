// Recognising a robot's reply in a stored message: what it is (an area list, linked or
// unlinked areas, the outcome of a request, a refusal of the whole request) and which
// robot family wrote it.
#pragma once

#include <string>
#include <vector>

#include "netmail/outcome_lines.h"
#include "netmail/stored_message.h"

namespace tavimor {

enum class ReplyKind {
  AreaList,        // %LIST: the areas the uplink offers
  LinkedAreas,     // %QUERY / %LINKED
  UnlinkedAreas,   // %UNLINKED
  RequestOutcome,  // what the +AREA / -AREA lines did
  RequestRefused,  // the whole request was refused (wrong password, unknown node)
  Unknown,
};

struct RobotReply {
  ReplyKind kind = ReplyKind::Unknown;
  RobotFamily robot = RobotFamily::Unknown;
  std::vector<std::string> answerLines;    // body lines before the quote of the request
  std::vector<std::string> quotedRequest;  // the request lines the robot quoted back
  std::vector<AreaOutcome> outcomes;       // RequestOutcome: one per outcome line, in order
  std::string refusal;                     // RequestRefused: the robot's sentence
  bool continuedInNext = false;            // the robot split the reply; more follows
  bool continuedFromPrevious = false;      // a later part of a split reply
};

/// Reads what the message's text is and who wrote it. The answer's own unmistakable lines
/// decide first (the first such line in the text wins), then the From name, the subject,
/// the PID kludge and the tear line. A message that is none of the known replies is
/// Unknown.
RobotReply readRobotReply(const StoredMessage& message);

}  // namespace tavimor
