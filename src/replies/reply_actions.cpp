// Offering what a reply holds, and carrying out the sysop's answer.
#include "replies/reply_actions.h"

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "netmail/netmail_base.h"
#include "netmail/netmail_writer.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "replies/reply_lists.h"
#include "request/request.h"
#include "tosser/tosser_update.h"

namespace tavimor {

namespace {

const std::string& listFileOf(const AkaSettings& aka, bool fileScan) {
  return fileScan ? aka.FILESCANLIST : aka.AREAFIXLIST;
}

ReplyAction actionOf(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::AreaList:
      return ReplyAction::TakeList;
    case ReplyKind::LinkedAreas:
      return ReplyAction::MarkLinked;
    case ReplyKind::RequestOutcome:
    case ReplyKind::RequestRefused:
      return ReplyAction::ShowOutcome;
    case ReplyKind::UnlinkedAreas:
    case ReplyKind::Unknown:
      break;
  }
  return ReplyAction::ShowAreas;
}

bool takesList(ReplyAction action) {
  return action == ReplyAction::TakeList || action == ReplyAction::MarkLinked;
}

// The AKA and mode whose uplink list an offer taken up rewrites.
struct ListOwner {
  int aka = 0;
  bool fileScan = false;
};

ListOwner ownerOf(const Session& session, const WaitingReply& w, const ReplyOffer& offer) {
  if (offer.action == ReplyAction::ShowOutcome && offer.request)
    return {offer.request->aka, offer.request->fileScanMode};
  return {session.currentAka, w.fileScan};
}

bool shows(const Session& session, const ListOwner& owner) {
  return session.currentAka == owner.aka && session.fileScanMode == owner.fileScan;
}

// The withdrawn orders of an outcome: the refused ones the request defined.
RequestMarks withdrawnMarks(const ReplyOffer& offer) {
  RequestMarks marks;
  for (const std::string& tag : offer.request->defined)
    for (const std::string& refused : offer.refused)
      if (equalsIgnoreCase(refused, tag)) {
        marks.areas.push_back(Entry{"-", tag, ""});
        break;
      }
  return marks;
}

// Whether the offer taken up changes anything: refused orders are taken
// back only from a request on record of an AKA that still exists.
bool changesFiles(const Settings& settings, const ReplyOffer& offer) {
  if (takesList(offer.action)) return true;
  if (offer.action != ReplyAction::ShowOutcome || !offer.request || offer.refused.empty())
    return false;
  return offer.request->aka >= 1 && offer.request->aka <= settings.akaCount;
}

// What the offer taken up reads: the list it rewrites and, for withdrawn
// orders, the tosser's definitions of them.
ChangeNeeds offerNeeds(const Session& session, const WaitingReply& w, const ReplyOffer& offer) {
  ChangeNeeds needs;
  if (!changesFiles(session.settings, offer)) return needs;
  ListOwner owner = ownerOf(session, w, offer);
  needs.list = listFileOf(session.settings.aka(owner.aka), owner.fileScan);
  if (shows(session, owner)) needs.listShown = session.table.list();
  if (offer.action != ReplyAction::ShowOutcome) return needs;
  needs.tosserMarks = withdrawnMarks(offer);
  // The tosser is looked at only when it has definitions to lose.
  if (!needs.tosserMarks.empty())
    needs.tosser = tosserFormatOf(session.fs, session.settings, session.settings.aka(owner.aka),
                                  owner.fileScan);
  return needs;
}

// The list's new content as the offer taken up makes it from the list as it
// stands; nullptr when it leaves the list alone.
std::shared_ptr<const std::string> newListOf(const Session& session, const WaitingReply& w,
                                             const ReplyOffer& offer, const ChangeInputs& in,
                                             ReplyOutcome& outcome) {
  switch (offer.action) {
    case ReplyAction::TakeList:
      return std::make_shared<const std::string>(listOfReply(w, codePageOf(session.aka())));
    case ReplyAction::MarkLinked: {
      if (!in.list) {
        outcome.listMissing = true;
        return nullptr;
      }
      LinkedMarks marks = markLinked(*in.list, w);
      outcome.linked = marks.linked;
      outcome.unlinked = marks.unlinked;
      outcome.notInList = marks.notInList;
      return std::make_shared<const std::string>(std::move(marks.list));
    }
    case ReplyAction::ShowOutcome:
      if (!in.list) return nullptr;
      return std::make_shared<const std::string>(
          withoutStars(*in.list, ownerOf(session, w, offer).fileScan, offer.refused));
    case ReplyAction::ShowAreas:
      break;
  }
  return nullptr;
}

// The number the reply has in the base now: its own, or the one of the same
// message (a tosser may have renumbered the base); none when it is gone.
std::optional<long> numberNow(const std::vector<BaseMessage>& messages, const WaitingReply& w) {
  auto same = [&w](const StoredMessage& m) {
    return m.kludges.msgid == w.message.kludges.msgid && m.dateTime == w.message.dateTime &&
           m.fromUserName == w.message.fromUserName && m.subject == w.message.subject &&
           m.text == w.message.text;
  };
  for (const BaseMessage& m : messages)
    if (m.number == w.number && same(m.message)) return m.number;
  for (const BaseMessage& m : messages)
    if (same(m.message)) return m.number;
  return std::nullopt;
}

// What marking the reply received reads: its *.MSG file, or its base.
void needReceived(ChangeNeeds& needs, const WaitingReply& w) {
  if (w.area.kind == NetmailKind::Msg)
    needs.messageFile = w.file;
  else
    needs.netmail = w.area;
}

// The reply marked received: the Received bit of a *.MSG file's header, or
// the base's own mark where the reply is still in the base; nothing when it
// is marked already.
std::optional<FileChange> receivedChange(const WaitingReply& w, const ChangeInputs& in) {
  if (w.area.kind == NetmailKind::Msg) {
    std::optional<std::string> marked = withReceivedBit(in.message);
    if (!marked) return std::nullopt;
    return messageChange(w.file, std::move(*marked));
  }
  std::optional<long> number = numberNow(baseMessages(*in.base), w);
  if (!number) return std::nullopt;
  FileChange change = markReceivedInBase(*in.base, *number);
  if (change.reveal.empty()) return std::nullopt;
  return change;
}

// The changes of the answer: a mark in a base first (its reveal writes, which
// are undone when they fail, come before any file takes its name), then the
// list, the tosser's files, the mark of a *.MSG file.
ChangePlan answerPlan(const Session& session, const WaitingReply& w, const ChangeNeeds& needs,
                      const ChangeInputs& in, std::shared_ptr<const std::string> newList,
                      ReplyOutcome& outcome) {
  ChangePlan plan;
  if (outcome.listMissing) return plan;
  std::optional<FileChange> received = receivedChange(w, in);
  if (received && received->kind == ChangeKind::WriteInPlace) plan.changes.push_back(*received);
  if (newList && !in.list) plan.changes.push_back(newListChange(needs.list, std::move(newList)));
  if (newList && in.list) {
    plan.changes.push_back(uplinkListChange(needs.list, backupName(needs.list, session.settings),
                                            std::move(newList), in.list));
  }
  if (needs.tosser) {
    std::vector<FileChange> tosser =
        tosserChanges(planTosserUpdate(*needs.tosser, needs.tosserMarks, *in.tosserFiles));
    plan.changes.insert(plan.changes.end(), tosser.begin(), tosser.end());
  }
  if (received && received->kind != ChangeKind::WriteInPlace) plan.changes.push_back(*received);
  return plan;
}

}  // namespace

bool ReplyOffer::blocked() const { return takesList(action) && (list.empty() || listMissing); }

bool ReplyOffer::asks() const {
  if (takesList(action)) return !blocked();
  return action == ReplyAction::ShowOutcome && request && !refused.empty();
}

ReplyOffer offerOf(const Session& session, const WaitingReply& reply) {
  ReplyOffer offer;
  offer.action = actionOf(reply.reply.kind);
  if (takesList(offer.action)) {
    offer.list = listFileOf(session.aka(), reply.fileScan);
    offer.listMissing = offer.action == ReplyAction::MarkLinked && !offer.list.empty() &&
                        !fileExists(session.fs, offer.list);
  }
  if (offer.action == ReplyAction::ShowOutcome) {
    offer.results =
        replyResults(readRequestRecord(session.fs), session.aka().ORIGADDR, reply, offer.request);
    if (offer.request) offer.refused = refusedOrders(offer.results);
  }
  return offer;
}

ReplyOutcome answerReply(Session& session, Clock& clock, RequestProgress& progress,
                         const WaitingReply& w, const ReplyOffer& offer, ReplyChoice choice,
                         RequestLock lock) {
  ReplyOutcome outcome;
  if (choice == ReplyChoice::Leave) return outcome;
  if (offer.blocked()) {
    outcome.listMissing = offer.listMissing;
    return outcome;
  }
  bool act = choice == ReplyChoice::Act;
  ChangeNeeds needs = act ? offerNeeds(session, w, offer) : ChangeNeeds{};
  needReceived(needs, w);
  std::shared_ptr<const std::string> newList;
  runChange(changeContextOf(session, clock, progress, lock), needs, [&](const ChangeInputs& in) {
    if (!needs.list.empty()) newList = newListOf(session, w, offer, in, outcome);
    return answerPlan(session, w, needs, in, newList, outcome);
  });
  if (outcome.listMissing) return outcome;
  outcome.received = true;
  if (act && offer.action == ReplyAction::ShowOutcome) outcome.withdrawn = offer.refused;
  if (newList && shows(session, ownerOf(session, w, offer)))
    outcome.events = reloadCurrentAka(session, newList);
  return outcome;
}

}  // namespace tavimor
