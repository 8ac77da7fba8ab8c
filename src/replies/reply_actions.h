// What the sysop can do with a robot's reply, worked out once for the screen
// and the commands: what the reply offers (take its area list over, mark its
// linked areas in the list, show its areas, show the outcome of the request
// it answers and take back what the robot refused), and the sysop's answer
// carried out as one change of the node's files, the reply marked received
// with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "platform/clock.h"
#include "replies/reply_requests.h"
#include "replies/reply_results.h"
#include "replies/waiting_replies.h"
#include "request/change.h"
#include "request/request.h"
#include "request/request_record.h"

namespace tavimor {

/// What a reply offers.
enum class ReplyAction {
  TakeList,     // an area list: it can become the uplink list of its mode
  MarkLinked,   // linked areas: they can be marked in the uplink list of its mode
  ShowAreas,    // unlinked areas: shown, nothing to take over
  ShowOutcome,  // the outcome of a request: shown; refused orders can be taken back
};

/// What a reply offers now, for the screen and the commands to present.
struct ReplyOffer {
  ReplyAction action = ReplyAction::ShowAreas;
  // TakeList, MarkLinked: the current AKA's list of the reply's mode ("":
  // the AKA has none), and whether that file is missing (a list is not made
  // from linked areas alone).
  std::string list;
  bool listMissing = false;
  // ShowOutcome: the request answered, when it is on record; what became of
  // each area; the ordered areas the robot refused, which can be taken back
  // when the request is on record.
  std::optional<RecordedRequest> request;
  std::vector<AreaResult> results;
  std::vector<std::string> refused;
  // The request of the record the reply answers (requestOfReply): only then
  // is it taken up without asking, and the record notes the answer taken.
  std::optional<AnsweredRequest> answers;
  // A split answer not all of whose parts are here: it can wait, or be
  // marked received, but nothing of it is taken over.
  bool partsMissing = false;

  /// True when the reply's list has no place to go: it can only wait.
  bool blocked() const;
  /// True when taking the offer up asks the sysop first.
  bool asks() const;
};

/// What reply offers on the current AKA; reads the request record.
ReplyOffer offerOf(const Session& session, const WaitingReply& reply);

/// The sysop's answer to a reply.
enum class ReplyChoice {
  Act,      // take the offer up (where it asks nothing: only look), then mark it received
  Receive,  // mark it received, nothing else
  Leave,    // leave it waiting
};

/// What answering a reply did.
struct ReplyOutcome {
  bool received = false;     // the reply is marked received
  bool listMissing = false;  // the list to mark was gone: nothing was written
  // MarkLinked: areas marked linked, areas that lost their '*', and named
  // areas the list does not have.
  std::size_t linked = 0;
  std::size_t unlinked = 0;
  std::vector<std::string> notInList;
  std::vector<std::string> withdrawn;  // ShowOutcome: the orders taken back
  ListEvents events;                   // what the table reload did
};

/// Carries out choice on reply as one change (runChange: the request lock
/// and, for a base, its lock held throughout; a list the screen shows that
/// changed on disk refuses it): with Act, what the offer does (the list
/// taken over or marked and kept once under its backup name; refused orders
/// unmarked in the list of their request and their definitions taken out of
/// the tosser's configuration), and every part of the reply marked received
/// in its header or its base; the answer noted in the record when it answers
/// a request there. Reloads the table when it shows the list that changed.
/// Leave, an offer that is blocked and Act on one whose parts are missing
/// change nothing (listMissing says when the list to mark is missing).
ReplyOutcome answerReply(Session& session, Clock& clock, RequestProgress& progress,
                         const WaitingReply& reply, const ReplyOffer& offer, ReplyChoice choice,
                         RequestLock lock = RequestLock::Take);

}  // namespace tavimor
