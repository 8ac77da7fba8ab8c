// What the sysop can do with a robot's reply: take an area list from it, see
// what each area of the request it answers came to, take back what the robot
// refused, and mark the reply as received.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "netmail/outcome_lines.h"
#include "platform/clock.h"
#include "replies/waiting_replies.h"
#include "request/request.h"
#include "request/request_record.h"

namespace tavimor {

/// The uplink list file that a reply's list belongs to: the current AKA's list
/// of the reply's mode; "" when the AKA has none for that mode.
const std::string& listFileOfReply(const Session& session, const WaitingReply& reply);

/// The plain list (marker, name, description a line, '*' for linked areas)
/// that an area-list or linked-areas reply gives.
std::string listOfReply(const WaitingReply& reply);
/// The same list written in page: its names and descriptions recoded from
/// the reply's code page when that is another.
std::string listOfReply(const WaitingReply& reply, CodePage page);

/// What taking a list from a reply did.
struct ListTakenOver {
  ListEvents events;
  // Linked areas only:
  bool listMissing = false;            // listFileOfReply does not exist; nothing was written
  std::size_t linked = 0;              // areas of the list the reply names, now marked '*'
  std::size_t unlinked = 0;            // areas of the list that lost their '*'
  std::vector<std::string> notInList;  // areas the reply names that the list does not have
};

/// An area-list reply: puts the reply's list in place of listFileOfReply,
/// written in the AKA's code page (CHARSET) when the reply is in another.
/// A linked-areas reply names what the uplink carries for us, not what it
/// offers: the areas of listFileOfReply that it names are marked '*', the
/// others lose their '*' (not when the reply is a part of a split one, which
/// names only some), and the list keeps its areas; a list that does not exist
/// is left so. Either way the old list is kept under the backup name once, as
/// by a request, and the table is reloaded when it shows that list. Like
/// every action below that writes, it holds the request lock meanwhile
/// (RequestRefused when another request holds it; nothing is changed then)
/// and writes its files as a request does.
ListTakenOver takeListFromReply(Session& session, Clock& clock, RequestProgress& progress,
                                const WaitingReply& reply);

/// The recorded request that a reply answers: the one whose MSGID its REPLY
/// kludge names, else the latest request of the current AKA in the same mode
/// sent before the reply.
std::optional<RecordedRequest> requestAnswered(const std::vector<RecordedRequest>& record,
                                               const Session& session, const WaitingReply& reply);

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
/// is on record (request is set then), else the reply's own outcome lines, and
/// for a refusal without a request on record the robot's sentence (as a tag).
std::vector<AreaResult> replyResults(const Session& session, const WaitingReply& reply,
                                     std::optional<RecordedRequest>& request);

/// The ordered areas that the robot refused or that failed with the request.
std::vector<std::string> refusedOrders(const std::vector<AreaResult>& results);

/// Takes the '*' of tags off in the request's uplink list (backup rule as for a
/// request) and removes the tosser definitions the request added for them;
/// reloads the table when it shows that list.
/// Holds the tosser's lock meanwhile, as a request does (RequestRefused when
/// the tosser holds it; nothing is changed then).
ListEvents withdrawRefusedOrders(Session& session, Clock& clock, RequestProgress& progress,
                                 const RecordedRequest& request,
                                 const std::vector<std::string>& tags);

/// Sets the Received bit in the message's header, nothing else changed.
void markReceived(FileSystem& fs, Clock& clock, RequestProgress& progress, const std::string& file);

}  // namespace tavimor
