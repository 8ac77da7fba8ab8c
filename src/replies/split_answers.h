// Answers a robot split over several messages: husky numbers its parts in
// the subject ("list request (2)"), CrashMail II, SBBSecho and FMail say
// "continued" at a part's end. The parts of one answer become one reply,
// whatever order they arrived in, and one whose parts are not all here yet
// says what it waits for.
#pragma once

#include <string>
#include <vector>

#include "replies/waiting_replies.h"

namespace tavimor {

/// replies (one message each) with the parts of each split answer joined
/// into one reply: its first part's message, the later parts in their order,
/// the answer read from all their text, what is missing. The parts of one
/// answer come from the same robot and sysop with the same subject; husky's
/// are numbered and written in the same second, the others follow one
/// another in time and number.
std::vector<WaitingReply> joinSplitAnswers(std::vector<WaitingReply> replies);

/// The parts of reply not here yet, as they are told: their numbers, "..."
/// for parts before the first or after the last still to come ("2, 4, ...").
std::string missingPartsText(const WaitingReply& reply);

/// True when a came in after b: by date (no date: the oldest), in the same
/// second by number.
bool laterThan(const WaitingReply& a, const WaitingReply& b);

}  // namespace tavimor
