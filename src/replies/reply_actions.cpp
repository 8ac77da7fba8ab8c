// Taking lists and outcomes from robot replies.
#include "replies/reply_actions.h"

#include <set>

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "arealist/uplink_list.h"
#include "netmail/message_address.h"
#include "netmail/netmail_writer.h"
#include "platform/numbers.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "request/request.h"
#include "tosser/tosser_update.h"

namespace tavimor {

namespace {

const std::string kNoList;

// A reference into the AKA's settings is returned, not a copy, so the settings must outlive its
// use.
const std::string& listFileOf(const AkaSettings& aka, bool fileScan) {
  return fileScan ? aka.FILESCANLIST : aka.AREAFIXLIST;
}

// Address and serial of a MSGID or REPLY value; the address compared as an
// address ("2:5020/200.0" is "2:5020/200"), the serial case-blind.
bool sameMessageId(const std::string& a, const std::string& b) {
  // Both values are split at their last space: "2:5020/200.0 1A2B3C4D" gives the address
  // "2:5020/200.0" and the serial "1A2B3C4D". A value without a space has no serial to compare and
  // matches nothing.
  std::size_t ba = a.find_last_of(' '), bb = b.find_last_of(' ');
  if (ba == std::string::npos || bb == std::string::npos) return false;
  auto addressA = parseNetAddress(a.substr(0, ba)), addressB = parseNetAddress(b.substr(0, bb));
  // An address that does not parse makes the ids differ, even when both texts are identical.
  return addressA && addressB && *addressA == *addressB &&
         equalsIgnoreCase(a.substr(ba + 1), b.substr(bb + 1));
}

// "YYYY-MM-DD HH:MM:SS" of the record as a message date.
std::optional<MessageDate> recordedDate(const std::string& when) {
  MessageDate d;
  // All six numbers must be read: "2024-05-01" alone yields three and so no date, which
  // requestAnswered takes as no objection to the request.
  if (std::sscanf(when.c_str(), "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                  &d.second) != 6)
    return std::nullopt;
  return d;
}

bool containsTag(const std::vector<std::string>& tags, std::string_view tag) {
  for (const std::string& t : tags)
    if (equalsIgnoreCase(t, tag)) return true;
  return false;
}

// The change that takes the '*' of tags off in the list's content.
FileChange withdrawnFromList(const Settings& settings, const std::string& list,
                             std::shared_ptr<const std::string> content, bool fileScan,
                             const std::vector<std::string>& tags) {
  EntryTable table;
  appendUplinkAreas(table, *content, fileScan);
  // Only entries marked exactly '*' are changed, so any other mark in the list survives even for a
  // tag that is in tags.
  for (Entry& e : table.entries)
    if (e.mark == "*" && containsTag(tags, e.name)) e.mark = " ";
  return uplinkListChange(list, backupName(list, settings),
                          std::make_shared<const std::string>(formatUplinkList(table, 1)),
                          std::move(content));
}

// The areas of an area-list or linked-areas reply, as the robot marked them.
EntryTable areasOfReply(const WaitingReply& reply) {
  std::string content;
  // The answer lines are joined into one text, each ended by a carriage return, so that the parser
  // for list files can read the reply as well.
  for (const std::string& line : reply.reply.answerLines) content.append(line).append("\r");
  EntryTable table;
  appendUplinkAreas(table, content, reply.fileScan);
  return table;
}

// The list's content with the areas a linked-areas reply names marked '*' and
// the others without it; taken says what changed. Tags are compared case-blind.
std::string markedLinked(const std::string& list, const WaitingReply& reply, ListTakenOver& taken) {
  std::vector<std::string> named;  // each tag once, as the robot wrote it
  std::set<std::string> namedUpper, found;
  // The loop's reference to entries keeps the whole returned table alive until the loop ends. The
  // upper-case set drops repeats, while named keeps the first spelling and the robot's order for
  // notInList.
  for (const Entry& e : areasOfReply(reply).entries)
    if (namedUpper.insert(upperAscii(e.name)).second) named.push_back(e.name);
  // A part of a split reply leaves out what the other parts name.
  bool wholeReply = !reply.reply.continuedInNext && !reply.reply.continuedFromPrevious;
  EntryTable table;
  appendUplinkAreas(table, list, reply.fileScan);
  // Say the list has A and C marked '*' and B unmarked, and the reply names a, B and D. A and B
  // end up marked (linked 2), C loses its mark (unlinked 1) and D goes to notInList. If the reply
  // is one part of a split one, C keeps its '*' and unlinked stays 0.
  for (Entry& e : table.entries) {
    std::string tag = upperAscii(e.name);
    if (namedUpper.count(tag)) {
      e.mark = "*";
      found.insert(tag);
    } else if (e.mark == "*" && wholeReply) {
      e.mark = " ";
      ++taken.unlinked;
    }
  }
  // found is a set of upper-case tags, so an area that stands twice in the list counts once here,
  // whereas unlinked counts entries.
  taken.linked = found.size();
  for (const std::string& tag : named)
    if (!found.count(upperAscii(tag))) taken.notInList.push_back(tag);
  return formatUplinkList(table, 1);
}

// The number the reply has in the base now: its own, or the one of the same
// message (a tosser may have renumbered the base); none when it is gone.
std::optional<long> numberNow(const std::vector<BaseMessage>& messages, const WaitingReply& w) {
  // The MSGID alone does not decide, as it may be empty or repeated; date, sender, subject and
  // text must agree too.
  auto same = [&w](const StoredMessage& m) {
    return m.kludges.msgid == w.message.kludges.msgid && m.dateTime == w.message.dateTime &&
           m.fromUserName == w.message.fromUserName && m.subject == w.message.subject &&
           m.text == w.message.text;
  };
  // The recorded number is tried first, so that among identical copies the very message that was
  // read is chosen. Only when that number now holds something else, or nothing, does the second
  // loop take the first equal message.
  for (const BaseMessage& m : messages)
    if (m.number == w.number && same(m.message)) return m.number;
  for (const BaseMessage& m : messages)
    if (same(m.message)) return m.number;
  return std::nullopt;
}

// Sets the Received bit in the header of a *.MSG file.
void markFileReceived(FileSystem& fs, const std::string& file) {
  std::optional<std::string> marked = withReceivedBit(fs.readFile(file));
  // Without a new content there is nothing to write and the file is left untouched.
  if (!marked) return;
  commitChanges(fs, {messageChange(file, std::move(*marked))}, Threads::None);
}

// Sets the base's own mark on the reply, under the base's lock, where the
// reply is still in the base.
void markBaseMessageReceived(FileSystem& fs, Clock& clock, RequestProgress& progress,
                             const WaitingReply& w) {
  // The lock is taken before the files are read and held until return, so the number found and the
  // bytes changed belong to the same state of the base.
  std::unique_ptr<FileLock> baseLock = lockNetmailBase(fs, clock, progress, w.area);
  BaseFiles files = readBaseFiles(fs, w.area);
  std::optional<long> number = numberNow(baseMessages(files), w);
  if (!number) return;
  FileChange change = markReceivedInBase(files, *number);
  // A change that reveals no file means there is nothing to commit.
  if (!change.reveal.empty()) commitChanges(fs, {change}, Threads::None);
}

}  // namespace

const std::string& listFileOfReply(const Session& session, const WaitingReply& reply) {
  return listFileOf(session.aka(), reply.fileScan);
}

// Passing the reply's own code page as the target asks for names and descriptions in the page they
// already have.
std::string listOfReply(const WaitingReply& reply) { return listOfReply(reply, reply.codePage); }

std::string listOfReply(const WaitingReply& reply, CodePage page) {
  EntryTable table = areasOfReply(reply);
  for (Entry& e : table.entries) {
    // A linked-areas reply names areas that are linked already, so each gets '*' whatever mark was
    // parsed; an area list keeps the robot's marks.
    if (reply.reply.kind == ReplyKind::LinkedAreas) e.mark = "*";
    e.name = recodeText(e.name, reply.codePage, page);
    e.description = recodeText(e.description, reply.codePage, page);
  }
  return formatUplinkList(table, 1);
}

ListTakenOver takeListFromReply(Session& session, Clock& clock, RequestProgress& progress,
                                const WaitingReply& reply) {
  const std::string& list = listFileOfReply(session, reply);
  // With no list file configured the function returns before locking, and the result is empty.
  if (list.empty()) return {};
  // Held until return, so that reading the old list, writing the new one and reloading the table
  // happen under one lock.
  std::unique_ptr<FileLock> requestLock = lockRequests(session.fs, clock, progress);
  ListTakenOver taken;
  std::shared_ptr<const std::string> old;
  std::shared_ptr<const std::string> content;
  // Linked areas edit the existing list and so need its content; an area list replaces it whole,
  // and old stays null.
  if (reply.reply.kind == ReplyKind::LinkedAreas) {
    if (!fileExists(session.fs, list)) {
      taken.listMissing = true;
      return taken;
    }
    old = std::make_shared<const std::string>(session.fs.readFile(list));
    content = std::make_shared<const std::string>(markedLinked(*old, reply, taken));
  } else {
    content = std::make_shared<const std::string>(listOfReply(reply, codePageOf(session.aka())));
  }
  commitChanges(session.fs,
                {uplinkListChange(list, backupName(list, session.settings), content, old)},
                session.threads);
  // The list is that of the current AKA by construction, so only the mode has to be compared
  // before the table is reloaded.
  if (session.fileScanMode == reply.fileScan) taken.events = reloadCurrentAka(session, content);
  return taken;
}

std::optional<RecordedRequest> requestAnswered(const std::vector<RecordedRequest>& record,
                                               const Session& session, const WaitingReply& reply) {
  const std::string& replyId = reply.message.kludges.reply;
  // A match by MSGID wins at once, without a look at AKA, mode or date. An empty REPLY value must
  // not take part.
  for (const RecordedRequest& r : record)
    if (!replyId.empty() && sameMessageId(r.msgid, replyId)) return r;
  const RecordedRequest* latest = nullptr;
  for (const RecordedRequest& r : record) {
    // Robots sign with their own name or their sysop's: the AKA and the mode decide.
    bool sameRobot = r.origAddr == session.aka().ORIGADDR && r.fileScanMode == reply.fileScan;
    std::optional<MessageDate> sent = recordedDate(r.when);
    // A date missing on either side does not rule a request out; equal times count as before.
    bool before = !reply.date || !sent || *sent <= *reply.date;
    // Each fitting request replaces the one before, so the last in the order of the record is
    // returned; dates are not compared between requests.
    if (sameRobot && before) latest = &r;
  }
  if (!latest) return std::nullopt;
  return *latest;
}

std::vector<AreaResult> replyResults(const Session& session, const WaitingReply& reply,
                                     std::optional<RecordedRequest>& request) {
  request = requestAnswered(readRequestRecord(session.fs), session, reply);
  // request stays set for the caller, which can tell by it whether the results follow a recorded
  // request or only the reply's own lines.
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
    // "+AREA.ONE" becomes the command '+' and the tag "AREA.ONE"; a lone "+" and lines that start
    // with anything else are skipped.
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) continue;
    AreaResult r{line[0], line.substr(1), OutcomeGroup::NotAnswered, ""};
    // A refusal of the whole request goes before single outcomes. An area without an outcome keeps
    // NotAnswered and an empty text.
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
  // Only '+' lines count: a refused cancellation is no order to take back, and the '?' entry that
  // replyResults makes carries a sentence instead of a tag.
  for (const AreaResult& r : results)
    if (r.command == '+' && (r.group == OutcomeGroup::Refused || r.group == OutcomeGroup::Failed))
      tags.push_back(r.tag);
  return tags;
}

ListEvents withdrawRefusedOrders(Session& session, Clock& clock, RequestProgress& progress,
                                 const RecordedRequest& request,
                                 const std::vector<std::string>& tags) {
  // AKA numbers run from 1 to akaCount; a recorded number outside that range ends the call before
  // any lock is taken.
  if (request.aka < 1 || request.aka > session.settings.akaCount) return {};
  std::unique_ptr<FileLock> requestLock = lockRequests(session.fs, clock, progress);
  RequestMarks withdrawn;
  // Only definitions that this request added are withdrawn from the tosser; a refused tag that is
  // not in request.defined just loses its '*' in the list.
  for (const std::string& tag : request.defined)
    if (containsTag(tags, tag)) withdrawn.areas.push_back(Entry{"-", tag, ""});
  // The tosser is looked at only when it has definitions to lose.
  std::unique_ptr<TosserFormat> format =
      withdrawn.areas.empty() ? nullptr : tosserFormatOf(session, request.fileScanMode);
  std::optional<MarkedTags> marked;
  std::optional<TosserInputs> tosserFiles;
  if (format) {
    marked.emplace(*format, withdrawn);
    tosserFiles = readTosserInputs(session.fs, *format, *marked);
  }
  // The tosser's lock comes after the request lock and before the list is read. With no
  // definitions to withdraw it is not taken at all.
  std::optional<TosserLock> tosserLock =
      format ? lockTosser(session.fs, clock, progress, *format, *marked, *tosserFiles)
             : std::nullopt;
  std::vector<FileChange> changes;
  const std::string& list = listFileOf(session.settings.aka(request.aka), request.fileScanMode);
  if (fileExists(session.fs, list)) {
    auto content = std::make_shared<const std::string>(session.fs.readFile(list));
    changes.push_back(
        withdrawnFromList(session.settings, list, std::move(content), request.fileScanMode, tags));
  }
  if (tosserFiles) {
    std::vector<FileChange> tosser =
        tosserChanges(planTosserUpdate(*format, withdrawn, *tosserFiles));
    changes.insert(changes.end(), tosser.begin(), tosser.end());
  }
  // The list and the tosser files go into one commit, made while both locks are held.
  commitChanges(session.fs, changes, session.threads);
  // The tosser is freed as soon as the files are written; the reload below needs only the request
  // lock.
  if (tosserLock) tosserLock->release();
  // The request may belong to another AKA or mode than the table shows; the files are changed all
  // the same, but there is nothing to reload.
  if (session.currentAka != request.aka || session.fileScanMode != request.fileScanMode) return {};
  return reloadCurrentAka(session);
}

void markReceived(FileSystem& fs, Clock& clock, RequestProgress& progress, const WaitingReply& w) {
  // The request lock is taken first and the base's own lock inside it.
  std::unique_ptr<FileLock> requestLock = lockRequests(fs, clock, progress);
  if (w.area.kind == NetmailKind::Msg)
    markFileReceived(fs, w.file);
  else
    markBaseMessageReceived(fs, clock, progress, w);
}

}  // namespace tavimor
