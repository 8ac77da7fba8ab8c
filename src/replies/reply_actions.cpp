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

// The record's note of an answer taken: the entry of the request answered
// (by its MSGID) and the line it gets.
struct AnswerNote {
  std::string msgid;
  std::string text;
};

// A reference into the AKA's settings is returned, not a copy, so the settings must outlive its
// use.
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
      return std::make_shared<const std::string>(listTakenOver(w, session.aka()));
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

// The number a part has in the base now: its own, or the one of the same
// message (a tosser may have renumbered the base); none when it is gone.
std::optional<long> numberNow(const std::vector<BaseMessage>& messages, const ReplyPart& part) {
  auto same = [&part](const StoredMessage& m) {
    const StoredMessage& p = part.message;
    return m.kludges.msgid == p.kludges.msgid && m.dateTime == p.dateTime &&
           m.fromUserName == p.fromUserName && m.subject == p.subject && m.text == p.text;
  };
  for (const BaseMessage& m : messages)
    if (m.number == part.number && same(m.message)) return m.number;
  for (const BaseMessage& m : messages)
    if (same(m.message)) return m.number;
  return std::nullopt;
}

// Every part of the reply: the first, then the later ones.
std::vector<ReplyPart> partsOf(const WaitingReply& w) {
  std::vector<ReplyPart> parts = {{w.file, w.number, w.message}};
  parts.insert(parts.end(), w.laterParts.begin(), w.laterParts.end());
  return parts;
}

// What marking the reply received reads: its first *.MSG file, or its base.
void needReceived(ChangeNeeds& needs, const WaitingReply& w) {
  if (w.area.kind == NetmailKind::Msg)
    needs.messageFile = w.file;
  else
    needs.netmail = w.area;
}

// The *.MSG files of a split answer's later parts as they stand; read under
// the request lock with the first one, which the change reads itself.
std::vector<std::string> laterPartFiles(FileSystem& fs, const WaitingReply& w) {
  std::vector<std::string> contents;
  if (w.area.kind != NetmailKind::Msg) return contents;
  for (const ReplyPart& part : w.laterParts) contents.push_back(fs.readFile(part.file));
  return contents;
}

// Each part of the reply marked received: the Received bit of its *.MSG
// file's header, or the base's own mark where it is still in the base;
// nothing for a part marked already.
std::vector<FileChange> receivedChanges(const WaitingReply& w, const ChangeInputs& in,
                                        const std::vector<std::string>& laterFiles) {
  std::vector<FileChange> changes;
  std::vector<ReplyPart> parts = partsOf(w);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (w.area.kind == NetmailKind::Msg) {
      std::optional<std::string> marked = withReceivedBit(i == 0 ? in.message : laterFiles[i - 1]);
      if (marked) changes.push_back(messageChange(parts[i].file, std::move(*marked)));
      continue;
    }
    std::optional<long> number = numberNow(baseMessages(*in.base), parts[i]);
    if (!number) continue;
    FileChange change = markReceivedInBase(*in.base, *number);
    if (!change.reveal.empty()) changes.push_back(std::move(change));
  }
  return changes;
}

// The changes of the answer: the marks in a base first (their reveal writes,
// which are undone when they fail, come before any file takes its name),
// then the list, the tosser's files, the record, the marks of *.MSG files.
ChangePlan answerPlan(const Session& session, const WaitingReply& w, const ChangeNeeds& needs,
                      const ChangeInputs& in, const std::vector<std::string>& laterFiles,
                      const AnswerNote& note, std::shared_ptr<const std::string> newList,
                      ReplyOutcome& outcome) {
  ChangePlan plan;
  if (outcome.listMissing) return plan;
  std::vector<FileChange> received = receivedChanges(w, in, laterFiles);
  for (const FileChange& change : received)
    if (change.kind == ChangeKind::WriteInPlace) plan.changes.push_back(change);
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
  if (needs.record) {
    std::string record = withAnswerNoted(in.record, note.msgid, note.text);
    if (record != in.record) plan.changes.push_back(recordChange(std::move(record), in.recordFile));
  }
  for (const FileChange& change : received)
    if (change.kind != ChangeKind::WriteInPlace) plan.changes.push_back(change);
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
  offer.partsMissing = !reply.complete();
  std::vector<RecordedRequest> record =
      readRequestRecord(session.fs, requestRecordOf(session.settings));
  offer.answers = requestOfReply(record, session.aka().ORIGADDR, reply);
  if (takesList(offer.action)) {
    offer.list = listFileOf(session.aka(), reply.fileScan);
    offer.listMissing = offer.action == ReplyAction::MarkLinked && !offer.list.empty() &&
                        !fileExists(session.fs, offer.list);
  }
  if (offer.action == ReplyAction::ShowOutcome) {
    if (offer.answers) {
      offer.request = offer.answers->request;
      offer.results = resultsOf(offer.answers->request, reply);
    } else {
      offer.results = replyResults(record, session.aka().ORIGADDR, reply, offer.request);
    }
    if (offer.request) offer.refused = refusedOrders(offer.results);
  }
  return offer;
}

ReplyOutcome answerReply(Session& session, Clock& clock, RequestProgress& progress,
                         const WaitingReply& w, const ReplyOffer& offer, ReplyChoice choice,
                         RequestLock lock) {
  ReplyOutcome outcome;
  bool act = choice == ReplyChoice::Act;
  if (choice == ReplyChoice::Leave || (act && offer.partsMissing)) return outcome;
  if (offer.blocked()) {
    outcome.listMissing = offer.listMissing;
    return outcome;
  }
  ChangeNeeds needs = act ? offerNeeds(session, w, offer) : ChangeNeeds{};
  needReceived(needs, w);
  AnswerNote note;
  if (offer.answers) {
    needs.record = true;
    needs.recordFile = requestRecordOf(session.settings);
    note = {offer.answers->request.msgid, answerNote(w)};
  }
  std::shared_ptr<const std::string> newList;
  runChange(changeContextOf(session, clock, progress, lock), needs, [&](const ChangeInputs& in) {
    if (!needs.list.empty()) newList = newListOf(session, w, offer, in, outcome);
    return answerPlan(session, w, needs, in, laterPartFiles(session.fs, w), note, newList, outcome);
  });
  if (outcome.listMissing) return outcome;
  outcome.received = true;
  if (act && offer.action == ReplyAction::ShowOutcome) outcome.withdrawn = offer.refused;
  if (newList && shows(session, ownerOf(session, w, offer)))
    outcome.events = reloadCurrentAka(session, newList);
  return outcome;
}

}  // namespace tavimor
