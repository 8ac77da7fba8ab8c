// The commands for scripts, each a short sequence over the session the screen uses.
#include "main/commands.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/list_code_page.h"
#include "arealist/modes.h"
#include "arealist/uplink_list.h"
#include "main/config_command.h"
#include "main/launch.h"
#include "main/startup.h"
#include "netmail/stored_message.h"
#include "platform/file_system.h"
#include "platform/locale_text.h"
#include "platform/numbers.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "replies/reply_actions.h"
#include "replies/reply_lists.h"
#include "replies/split_answers.h"
#include "replies/waiting_replies.h"
#include "request/area_traffic.h"
#include "request/netmail_area.h"
#include "request/request.h"
#include "request/request_record.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// Text from outside (a list's description, a robot's words) as printed: as
// the screen shows it, decoded from its code page into the locale's
// encoding, each control character (a TAB among them, which separates the
// fields; and the C1 ones, which are letters in CP437 and CP866 but act on a
// terminal as bytes) as '?'.
std::string shown(std::string_view text, CodePage page) {
  return inLocaleEncoding(decodeText(text, page));
}

/// A command could not go on: its status and what it says on standard error.
struct Stop {
  // Becomes the exit status of runCommand, which catches the Stop.
  int status;
  // Complete but for the final newline, which runCommand adds; a message may hold several lines.
  std::string message;
};

// What a waiting request says on standard error: who holds the lock.
class WaitingNotes : public RequestProgress {
 public:
  explicit WaitingNotes(std::ostream& err) : err_(err) {}
  bool waiting(LockHolder holder, const std::string& lockFile, int seconds) override {
    // Said once for each lock waited for.
    if (lockFile == waitedFor_) return true;
    waitedFor_ = lockFile;
    err_ << "tavimor: waiting for "
         << (holder == LockHolder::Tosser ? "the tosser" : "another request") << " ("
         << systemName(lockFile) << "), " << seconds << " s at most\n"
         << std::flush;
    return true;
  }
  void writing() override { waitedFor_.clear(); }
  void finishedStopped(const FinishedCommit& finished) override {
    err_ << "tavimor: a request that was stopped while its files were written is "
         << (finished.undone ? "put back" : "finished") << ":";
    for (const std::string& file : finished.files) err_ << ' ' << systemName(file);
    if (finished.undone) err_ << " (" << finished.problem << ")";
    err_ << '\n' << std::flush;
  }

 private:
  std::ostream& err_;
  std::string waitedFor_;  // the lock file the note is said for
};

// The configuration read and checked as at the screen's start; givenName:
// the file as -c named it.
void readSettings(Session& session, const std::string& configFile, const std::string& givenName,
                  const Environment& environment) {
  ConfigSource source = findConfiguration(session.fs, configFile, givenName, environment);
  if (source.file.empty()) throw Stop{kConfigExit, configMissingText(givenName)};
  std::vector<std::string> messages =
      readCheckedConfiguration(session.fs, session.settings, source, environment);
  if (messages.empty()) return;
  std::string text;
  for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
  throw Stop{kConfigExit, text};
}

// The AKA that --aka names: its number, its uplink's address, or its own
// address.
int akaNamed(const Settings& settings, const std::string& named) {
  if (named.empty()) return 1;
  if (std::optional<long> number = readUnsignedDecimal(named, 2))
    if (*number >= 1 && *number <= settings.akaCount) return static_cast<int>(*number);
  for (int aka = 1; aka <= settings.akaCount; ++aka)
    if (!settings.aka(aka).DESTADDR.empty() && sameAddress(settings.aka(aka).DESTADDR, named))
      return aka;
  for (int aka = 1; aka <= settings.akaCount; ++aka)
    if (equalsIgnoreCase(settings.aka(aka).ORIGADDR, named)) return aka;
  throw Stop{kUsageExit, "tavimor: no AKA '" + named + "' in the configuration"};
}

// The table of the AKA and mode as the screen shows it on arriving there: an
// AreaFix table marked from the own list, a FileScan table as 'f' reads it.
void openTable(Session& session, const CommandLine& line) {
  // Set before anything else here, because the loading and session.aka() below work on the current
  // AKA. An unknown AKA throws before the session is changed.
  session.currentAka = akaNamed(session.settings, line.aka);
  if (!line.fileScan) {
    reloadCurrentAka(session);
    return;
  }
  // Checked before the switch, so that the mode is not entered without a list to read. It is
  // reported with the status of a bad command line, since the options ask for something this AKA
  // does not have.
  if (session.aka().FILESCANLIST.empty()) {
    throw Stop{kUsageExit, "tavimor: AKA " + std::to_string(session.currentAka) +
                               " has no FILESCANLIST, so no file areas"};
  }
  switchToFileScanMode(session);
}

// The entry whose name is tag, letter case aside; 0 when there is none.
int entryNamed(const EntryTable& table, const std::string& tag) {
  // Entries count from 1, which leaves 0 free to mean "none". Of several entries with the same
  // name the first is taken.
  for (int i = 1; i <= table.entryCount(); ++i)
    if (equalsIgnoreCase(table.at(i).name, tag)) return i;
  return 0;
}

// Marks each tag to order ('+') or cancel ('-'), or stops with nothing marked.
void markTags(Session& session, const std::vector<std::string>& tags, char mark) {
  const std::string& list =
      session.fileScanMode ? session.aka().FILESCANLIST : session.aka().AREAFIXLIST;
  std::vector<int> marked;
  for (const std::string& tag : tags) {
    int i = entryNamed(session.table, tag);
    if (i == 0) throw Stop{kTagNotInList, "tavimor: " + tag + " is not in " + systemName(list)};
    EntryView e = session.table.at(i);
    bool command = i <= session.commandCount();
    if (!command && mark == '+' && e.mark == "*")
      throw Stop{kAlreadySo, "tavimor: " + std::string(e.name) + " is linked already"};
    if (!command && mark == '-' && e.mark == " ")
      throw Stop{kAlreadySo, "tavimor: " + std::string(e.name) + " is not linked"};
    marked.push_back(i);
  }
  for (int i : marked) session.table.setMark(i, mark);
}

// The text has no "tavimor: " in front; both callers add it when they turn the refusal into a
// Stop. TosserBusy leaves the switch for the last return, which also gives the function a value on
// every path.
std::string refusalMessage(const RequestRefused& refused) {
  std::string file = systemName(refused.file);
  switch (refused.reason) {
    case RequestRefused::Reason::AnotherRequest:
      return "another request is running (" + file + "), nothing changed";
    case RequestRefused::Reason::ListChanged:
      return file + " changed on disk since it was read, nothing changed";
    case RequestRefused::Reason::NoRequestLock:
      return "cannot make the lock file " + file + ", nothing changed";
    case RequestRefused::Reason::TosserBusy:
      break;
  }
  return "the tosser is running (" + file + "), nothing changed";
}

// The request lock, for a command that writes, waited for as long as
// kCommandWaitSeconds; nothing for one that only reads.
std::unique_ptr<FileLock> lockForWriting(FileSystem& fs, Clock& clock, const CommandLine& line,
                                         const Settings& settings, std::ostream& err) {
  bool writes = ((line.command == "order" || line.command == "cancel") && !line.dryRun) ||
                (line.command == "replies" && line.take);
  if (!writes) return nullptr;
  WaitingNotes progress(err);
  try {
    return lockRequests(fs, clock, progress, kCommandWaitSeconds, requestLockOf(settings));
  } catch (const RequestRefused& refused) {
    throw Stop{kRefused, "tavimor: " + refusalMessage(refused)};
  }
}

// A change a run stopped while its files took their new content is finished
// before any of them is read.
void finishStoppedRun(FileSystem& fs, Clock& clock, std::ostream& err, bool lockHeld,
                      const Settings& settings) {
  WaitingNotes progress(err);
  try {
    finishStoppedChange(fs, clock, progress, lockHeld, settings.ownFolder);
  } catch (const RequestRefused& refused) {
    throw Stop{kRefused, "tavimor: " + refusalMessage(refused)};
  }
}

// The texts are string literals, so the pointers stay valid. A new SkipReason needs a case here,
// or its area is printed with empty parentheses.
const char* skipText(SkipReason reason) {
  switch (reason) {
    case SkipReason::UnsafeTag:
      return "the tag holds characters the configuration cannot carry";
    case SkipReason::UnsafePath:
      return "its message base path cannot be written there";
    case SkipReason::UnknownUplink:
      return "the configuration has no link for the uplink";
    case SkipReason::UnknownAka:
      return "the configuration lacks the own address";
  }
  return "";
}

// What a request wrote, a line each: "netmail", "sent", "list", "tosser",
// "defined", "taken out", "already defined", "skipped".
void printRequest(std::ostream& out, const RequestResult& r) {
  // Each line begins with a fixed word that tells its kind, and the lines keep this order, so a
  // script can read them by their start. The commands_test.cpp tests compare the output exactly.
  out << "netmail " << systemName(r.record.message) << " to " << r.record.robot << " at "
      << r.record.uplink << "\n";
  for (const std::string& line : r.record.sent) out << "sent " << line << "\n";
  out << "list " << systemName(r.listFile) << "\n";
  // Without a tosser file in the result there is nothing to say about definitions, and the output
  // ends with the list.
  if (r.tosser.file.empty()) return;
  if (r.tosser.untouched) {
    out << "tosser " << systemName(r.tosser.file) << " left unchanged (it carries no file areas)\n";
    return;
  }
  out << "tosser " << systemName(r.tosser.file) << "\n";
  for (const std::string& tag : r.tosser.added) out << "defined " << tag << "\n";
  for (const std::string& tag : r.tosser.removed) out << "taken out " << tag << "\n";
  for (const std::string& tag : r.tosser.alreadyDefined) out << "already defined " << tag << "\n";
  for (const SkippedArea& area : r.tosser.skipped)
    out << "skipped " << area.tag << " (" << skipText(area.reason) << ")\n";
}

// What a request would write, as the screen's preview shows it, a line each:
// "netmail", "line" (of its text), "tosser", "add" and "remove" (its lines),
// "already defined", "skipped", "file" (each file that would change).
void printPlan(std::ostream& out, const RequestPlan& plan, CodePage page) {
  out << "netmail " << systemName(plan.record.message) << " to " << plan.record.robot << " at "
      << plan.record.uplink << "\n";
  if (std::optional<StoredMessage> message = parseStoredMessage(plan.netmail.content))
    for (const std::string& line : message->bodyLines) out << "line " << shown(line, page) << "\n";
  const TosserUpdate& tosser = plan.tosser;
  if (!tosser.file.empty() && tosser.untouched) {
    out << "tosser " << systemName(tosser.file) << " left unchanged (it carries no file areas)\n";
  } else if (!tosser.file.empty()) {
    out << "tosser " << systemName(tosser.file) << "\n";
    for (const std::string& line : tosser.linesAdded) out << "add " << shown(line, page) << "\n";
    for (const std::string& line : tosser.linesRemoved)
      out << "remove " << shown(line, page) << "\n";
    for (const std::string& tag : tosser.alreadyDefined) out << "already defined " << tag << "\n";
    for (const SkippedArea& area : tosser.skipped)
      out << "skipped " << area.tag << " (" << skipText(area.reason) << ")\n";
  }
  for (const FileChange& change : plan.changes())
    out << "file " << systemName(change.target) << "\n";
}

int runOrderOrCancel(Session& session, Clock& clock, const CommandLine& line, std::ostream& out,
                     std::ostream& err) {
  markTags(session, line.operands, line.command == "order" ? '+' : '-');
  if (line.dryRun) {
    printPlan(out, previewRequest(session, clock), codePageOf(session.aka()));
    return 0;
  }
  WaitingNotes progress(err);
  RequestResult result;
  try {
    result = runRequest(session, clock, progress, AfterRequest::SameAka, RequestLock::Held);
  } catch (const RequestRefused& refused) {
    throw Stop{kRefused, "tavimor: " + refusalMessage(refused)};
  }
  printRequest(out, result);
  if (crashmailKeepsJamNetmail(session.settings, result.record.aka))
    err << "tavimor: note: CrashMail II 1.7 misreads JAM netmail bases (\"Failed to read message"
           "\"), so the request may never leave: keep NETMAIL in a *.MSG folder\n";
  return 0;
}

// Why an area gives no figure, where it is defined (t) or linked; "" for an
// area with a figure and one that is neither.
std::string noFigureWhy(const std::optional<AreaTraffic>& t, const EntryView& e) {
  if (!t) return e.mark == "*" ? "not defined in the tosser's configuration" : "";
  if (t->store.kind == AreaStore::Kind::Passthrough) return "a pass-through area, no base";
  if (t->store.kind == AreaStore::Kind::Unread) return "a kind of base not read";
  return t->figure && t->figure->problem ? t->figure->detail : "";
}

// The two fields of --traffic: the messages and the day of the newest, each
// empty where no figure tells it.
std::string trafficFields(const std::optional<AreaTraffic>& t) {
  if (!t || !t->figure || t->figure->problem) return "\t";
  std::string fields = std::to_string(t->figure->messages) + '\t';
  if (const std::optional<MessageDate>& d = t->figure->newest) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", d->year % 10000, d->month % 100, d->day % 100);
    fields += day;
  }
  return fields;
}

// With --traffic every area's figure is read first: planned from the
// tosser's configuration and the record, each base on its own.
TrafficPlan trafficOf(Session& session, PartReader& parts) {
  TrafficPlan plan = planTraffic(session);
  while (plan.read() < plan.size()) readTraffic(parts, plan);
  return plan;
}

int runList(Session& session, PartReader& parts, const CommandLine& line, std::ostream& out,
            std::ostream& err) {
  CodePage page = listCodePage(session);
  TrafficPlan traffic = line.traffic ? trafficOf(session, parts) : TrafficPlan{};
  for (int i = session.firstAreaSlot(); i <= session.table.entryCount(); ++i) {
    EntryView e = session.table.at(i);
    out << (e.mark == " " ? "" : e.mark) << '\t' << e.name << '\t';
    if (line.traffic) {
      std::optional<AreaTraffic> t = trafficOf(traffic, i);
      out << trafficFields(t) << '\t';
      if (std::string why = noFigureWhy(t, e); !why.empty())
        err << "tavimor: " << e.name << ": " << shown(why, page) << '\n';
    }
    out << shown(writtenDescription(e.description), page) << '\n';
  }
  return 0;
}

// The kind of a reply as the replies command names it.
const char* kindName(ReplyKind kind) {
  // These words are output that scripts may compare, so changing one changes the command's
  // interface. The same holds for groupName below.
  switch (kind) {
    case ReplyKind::AreaList:
      return "area-list";
    case ReplyKind::LinkedAreas:
      return "linked-areas";
    case ReplyKind::UnlinkedAreas:
      return "unlinked-areas";
    case ReplyKind::RequestOutcome:
      return "outcome";
    case ReplyKind::RequestRefused:
      return "refused";
    case ReplyKind::Unknown:
      break;
  }
  return "unknown";
}

// Gives the outcome word in the second field of a result line; Unknown leaves the switch for the
// last return.
const char* groupName(OutcomeGroup group) {
  switch (group) {
    case OutcomeGroup::Done:
      return "done";
    case OutcomeGroup::NoChange:
      return "no-change";
    case OutcomeGroup::Refused:
      return "refused";
    case OutcomeGroup::Failed:
      return "failed";
    case OutcomeGroup::Forwarded:
      return "forwarded";
    case OutcomeGroup::NotAnswered:
      return "not-answered";
    case OutcomeGroup::Unknown:
      break;
  }
  return "unknown";
}

// A usual date takes 16 characters, as in "1995-03-07 09:05"; snprintf cuts off a longer one at
// the size of the buffer.
std::string dateText(const WaitingReply& w) {
  if (!w.date) return "unknown date";
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", w.date->year, w.date->month,
                w.date->day, w.date->hour, w.date->minute);
  return text;
}

// The areas of a list reply, or what became of each area of the request an
// outcome answers, a line each.
void printOffer(const WaitingReply& w, const ReplyOffer& offer, std::ostream& out) {
  if (offer.action != ReplyAction::ShowOutcome) {
    for (const std::string& area : splitLines(listOfReply(w)))
      out << "\tarea " << shown(area, w.codePage) << '\n';
    return;
  }
  for (const AreaResult& r : offer.results) {
    std::string command = r.command == '?' ? "" : std::string(1, r.command);
    out << '\t' << command << shown(r.tag, w.codePage) << '\t' << groupName(r.group) << '\t'
        << shown(r.text, w.codePage) << '\n';
  }
}

// Why a list reply waits: its list has no place to go.
void printBlocked(const WaitingReply& w, const std::string& list, std::ostream& err) {
  if (list.empty()) {
    err << "tavimor: no list file for the mode of " << systemName(w.file) << ", left waiting\n";
    return;
  }
  err << "tavimor: " << systemName(list) << " is missing, nothing marked; " << systemName(w.file)
      << " left waiting\n";
}

// What taking a reply up did, a line each.
void printOutcome(const ReplyOffer& offer, const ReplyOutcome& outcome, std::ostream& out) {
  if (offer.action == ReplyAction::TakeList)
    out << "\ttaken over as " << systemName(offer.list) << '\n';
  if (offer.action == ReplyAction::MarkLinked) {
    out << "\tmarked in " << systemName(offer.list) << ": " << outcome.linked << " linked, "
        << outcome.unlinked << " no longer\n";
    for (const std::string& tag : outcome.notInList) out << "\tnot in the list " << tag << '\n';
  }
  for (const std::string& tag : outcome.withdrawn) out << "\ttaken back " << tag << '\n';
  out << "\treceived\n";
}

// Prints one reply and, with --take, acts on it as J does in the window: a
// split answer once all its parts are here, and only a reply that answers a
// request of the record (anyone can send one with the uplink's address).
void showReply(Session& session, Clock& clock, const CommandLine& line, const WaitingReply& w,
               std::ostream& out, std::ostream& err) {
  out << "reply " << systemName(w.file) << ' ' << dateText(w) << ' ' << kindName(w.reply.kind)
      << (w.fileScan ? " filescan" : "") << '\n';
  for (const ReplyPart& part : w.laterParts) out << "\tpart " << systemName(part.file) << '\n';
  ReplyOffer offer = offerOf(session, w);
  printOffer(w, offer, out);
  if (offer.partsMissing)
    out << "\tnot all its parts are here (missing: " << missingPartsText(w) << ")\n";
  if (!line.take) return;
  if (offer.partsMissing) {
    out << "\tleft waiting for its other parts\n";
    return;
  }
  if (!offer.answers) {
    out << "\tnot acted on: answers no request of ours (from "
        << shown(w.message.fromUserName, w.codePage) << ", " << formatNetAddress(w.message.from)
        << ")\n";
    return;
  }
  if (offer.blocked()) return printBlocked(w, offer.list, err);
  WaitingNotes progress(err);
  ReplyOutcome outcome =
      answerReply(session, clock, progress, w, offer, ReplyChoice::Act, RequestLock::Held);
  if (outcome.listMissing) return printBlocked(w, offer.list, err);
  printOutcome(offer, outcome, out);
}

int runReplies(Session& session, Clock& clock, const CommandLine& line, std::ostream& out,
               std::ostream& err) {
  std::string problem;
  std::vector<std::string> tooLarge;
  std::vector<WaitingReply> replies = findWaitingReplies(session, &problem, &tooLarge);
  if (!problem.empty()) throw Stop{kReadError, "tavimor: " + problem};
  for (const std::string& file : tooLarge)
    out << "skipped " << systemName(file) << " (over 1 MB, not read)\n";
  // Oldest first, as they came in.
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) {
    try {
      showReply(session, clock, line, *it, out, err);
    } catch (const RequestRefused& refused) {
      throw Stop{kRefused, "tavimor: " + refusalMessage(refused)};
    }
  }
  return 0;
}

}  // namespace

int runCommand(FileSystem& fs, PartReader& parts, Clock& clock, const CommandLine& line,
               const std::string& configFile, std::ostream& out, std::ostream& err,
               const Environment& environment) {
  Session session(fs);
  try {
    if (line.command == "config")
      return runConfigCommand(fs, line, configFile, out, err, environment);
    readSettings(session, configFile, line.configFile, environment);
    makeOwnLists(fs, session.settings);
    // A command that writes waits for other requests before it reads
    // anything: it has no screen to keep in step with the disk.
    std::unique_ptr<FileLock> requestLock = lockForWriting(fs, clock, line, session.settings, err);
    finishStoppedRun(fs, clock, err, requestLock != nullptr, session.settings);
    openTable(session, line);
    if (line.command == "list") return runList(session, parts, line, out, err);
    if (line.command == "replies") return runReplies(session, clock, line, out, err);
    return runOrderOrCancel(session, clock, line, out, err);
  } catch (const Stop& stop) {
    err << stop.message << '\n';
    return stop.status;
  } catch (const RuntimeError& e) {
    err << e.what() << '\n';
    return e.code();
  } catch (const std::bad_alloc&) {
    err << "Runtime error 203: out of memory\n";
    return kOutOfMemory;
  }
}

}  // namespace tavimor
