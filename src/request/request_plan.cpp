// Planning a request from what was read.
#include "request/request_plan.h"

#include <stdexcept>

#include "arealist/list_rewrite.h"

namespace tavimor {

namespace {

// The record's entry for the request of the current AKA and mode.
RecordedRequest recordOf(const Session& session, const RequestInputs& inputs,
                         const RequestPlan& plan) {
  // The entry is read out of plan, so plan's message, netmail and tosser must be filled before
  // this runs; planRequest calls it last but for the record file.
  const AkaSettings& aka = session.aka();
  RecordedRequest r;
  r.when = inputs.when;
  r.aka = session.currentAka;
  r.origAddr = aka.ORIGADDR;
  r.fileScanMode = session.fileScanMode;
  r.robot = session.fileScanMode ? aka.FILESCANNAME : aka.AREAFIXNAME;
  r.uplink = uplinkAddress(aka);
  r.message = plan.message.target;
  r.msgid = plan.netmail.msgid;
  // The mark goes in front of the name: GONE marked "-" is recorded as "-GONE". Commands follow
  // the areas, unmarked.
  for (const Entry& area : inputs.marks.areas) r.sent.push_back(area.mark + area.name);
  for (const std::string& command : inputs.marks.commands) r.sent.push_back(command);
  r.defined = plan.tosser.added;
  return r;
}

// The netmail into the folder under its next free number, or appended to the base.
FileChange messageChangeOf(const RequestInputs& inputs, const std::string& content) {
  if (!inputs.base) return netmailChange(inputs.netmail.path, inputs.messageNumber, content);
  // A base takes a parsed message, so the text composed for the netmail is read back here. A
  // failure is a logic_error and not a RuntimeError, as the text comes from this program.
  std::optional<StoredMessage> message = parseStoredMessage(content);
  if (!message) throw std::logic_error("the request netmail does not read back");
  return appendToBase(*inputs.base, *message);
}

}  // namespace

std::size_t RequestPlan::messageChange() const {
  // Must be called with message planned, since its kind decides the place.
  return message.kind == ChangeKind::WriteInPlace ? 0 : 1;
}

// Starts from the list alone and inserts the message before it (index 0) or after it (index 1). A
// folder netmail with two tosser files gives list, message, both tosser files, record.
std::vector<FileChange> RequestPlan::changes() const {
  std::vector<FileChange> all = {list};
  all.insert(all.begin() + static_cast<std::ptrdiff_t>(messageChange()), message);
  all.insert(all.end(), tosserFiles.begin(), tosserFiles.end());
  all.push_back(recordFile);
  return all;
}

RequestPlan planRequest(const Session& session, const RequestInputs& inputs) {
  RequestPlan plan;
  plan.newList =
      std::make_shared<const std::string>(formatUplinkList(session.table, session.firstAreaSlot()));
  plan.list = uplinkListChange(inputs.list, backupName(inputs.list, session.settings), plan.newList,
                               inputs.listOnDisk);
  plan.netmail = composeRequestNetmail(session, inputs.marks, inputs.stamp);
  plan.message = messageChangeOf(inputs, plan.netmail.content);
  // Whoever sets inputs.tosser must set tosserFiles too: it is dereferenced unchecked. Without a
  // tosser, plan.tosser and tosserFiles stay empty.
  if (inputs.tosser) {
    TosserPlan tosser = planTosserUpdate(*inputs.tosser, inputs.marks, *inputs.tosserFiles);
    plan.tosser = tosser.update;
    plan.tosserFiles = tosserChanges(tosser);
  }
  plan.record = recordOf(session, inputs, plan);
  plan.recordFile = recordChange(withRecordEntry(inputs.record, plan.record));
  return plan;
}

}  // namespace tavimor
