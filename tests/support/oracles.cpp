// The program's steps one at a time, made of the program's own parts.
#include "support/oracles.h"

#include <memory>

#include "arealist/list_rewrite.h"
#include "arealist/own_list.h"
#include "platform/commit.h"
#include "tosser/counter_file.h"

namespace tavimor {

// The kind comes from the name scan alone, while the entry comes from reading the line as if it
// were a whole list.
UplinkLine parseUplinkLine(std::string_view line, bool fileScanMode) {
  UplinkLine result;
  result.kind = scanListLineName(line, fileScanMode).kind;
  std::vector<AreaView> areas = readPlainAreaViews(line, fileScanMode);
  // The entry is filled only for a Listed line that gave exactly one area; otherwise it keeps its
  // defaults and only the kind tells the caller something.
  if (result.kind == LineKind::Listed && areas.size() == 1) result.entry = entryOf(areas[0]);
  return result;
}

OwnListLine parseOwnListLine(std::string_view line, bool fileScanMode) {
  ListLineName parsed = scanListLineName(line, fileScanMode);
  // The name is copied into a string of its own, so the result stays valid after the text behind
  // line is gone.
  return {parsed.kind, std::string(parsed.name)};
}

std::vector<std::string> readOwnListNames(std::string_view content, bool fileScanMode) {
  std::vector<std::string> owned;
  std::vector<std::string_view> names = ownListNames(content, fileScanMode, owned);
  // The views are turned into strings here, while content and owned, which they may point into,
  // still exist.
  return std::vector<std::string>(names.begin(), names.end());
}

void markOwnListNames(EntryTable& table, const std::vector<std::string>& names) {
  // The views point into the caller's strings, and the temporary vector of them lives until the
  // marking call has returned.
  markOwnListNames(table, OwnListNames(std::vector<std::string_view>(names.begin(), names.end())));
}

void applyOwnList(Session& session) {
  // The shared pointer keeps the list alive while its names are used; when it is null the table's
  // marks stay as they are.
  std::shared_ptr<const OwnList> own = readOwnList(session, session.fileScanMode);
  if (own) markOwnListNames(session.table, own->names());
}

std::string rewriteUplinkList(Session& session) {
  const std::string& list = uplinkListName(session);
  // The new text is formatted in full from the table before the commit starts, so the commit works
  // on finished content and not on the table.
  auto content =
      std::make_shared<const std::string>(formatUplinkList(session.table, session.firstAreaSlot()));
  commitChanges(session.fs,
                {uplinkListChange(list, backupName(list, session.settings), content, nullptr)},
                session.threads);
  return list;
}

void replaceUplinkList(FileSystem& fs, const std::string& list, const std::string& content) {
  commitChanges(fs,
                {uplinkListChange(list, backupName(list),
                                  std::make_shared<const std::string>(content), nullptr)},
                Threads::Some);
}

void writeAreaCounter(FileSystem& fs, const std::string& name, std::uint16_t counter) {
  commitChanges(
      fs,
      {replaceFile(name, PiecedText(counterText(counter)), PendingNames::fresh("TAVCFG", ".$$$"))},
      Threads::Some);
}

// Reading, planning and writing run strictly in this order: the plan is computed from the inputs
// just read, and the update is returned only after commitChanges has come back without throwing.
TosserUpdate applyToTosser(FileSystem& fs, const TosserFormat& format, const RequestMarks& marks,
                           Threads threads) {
  TosserInputs inputs = readTosserInputs(fs, format, MarkedTags(format, marks));
  TosserPlan plan = planTosserUpdate(format, marks, inputs);
  commitChanges(fs, tosserChanges(plan), threads);
  return plan.update;
}

std::string tosserLockFile(FileSystem& fs, const TosserFormat& format) {
  RequestMarks none;
  // Only the configuration is used from these inputs, so default marks are enough to read them.
  // The call with three arguments is another overload, not a recursion.
  return tosserLockFile(fs, format, readTosserInputs(fs, format, MarkedTags(format, none)).config);
}

TosserUpdate updateTosserConfig(const Session& session, const RequestMarks& marks) {
  std::unique_ptr<TosserFormat> format =
      tosserFormatOf(session.fs, session.settings, session.aka(), session.fileScanMode);
  // Without a format an empty update is returned before any tosser file is read or changed here.
  if (!format) return {};
  return applyToTosser(session.fs, *format, marks, session.threads);
}

WrittenNetmail writeRequestNetmail(const Session& session, const RequestMarks& marks, Clock& clock,
                                   std::uint32_t& lastSerial) {
  const std::string& netmail = session.settings.NETMAIL;
  // The serial is stored in the caller's variable before the message is composed or written, so a
  // commit that throws has still used it up. The caller passes the same variable to the next call.
  lastSerial = nextSerial(clock.unixSeconds(), lastSerial);
  RequestNetmail message =
      composeRequestNetmail(addressingOf(session.settings, session.aka(), session.fileScanMode),
                            marks, stampOf(clock.now(), lastSerial));
  // The number is worked out from the folder as it is listed now, just before the commit.
  long number = nextMessageNumber(session.fs.listDirectory(netmail));
  std::vector<std::string> names =
      commitChanges(session.fs, {netmailChange(netmail, number, message.content)}, session.threads);
  // One change was committed, so the first name is the message's; it is taken from the commit's
  // answer and not built from number.
  return {names.front(), message.msgid};
}

void appendToRequestRecord(FileSystem& fs, const RecordedRequest& request) {
  // The record is read whole, extended in memory and handed over as one change.
  commitChanges(fs, {recordChange(withRecordEntry(readRecordContent(fs), request))}, Threads::Some);
}

}  // namespace tavimor
