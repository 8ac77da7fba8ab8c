// Planning a request from what was read.
#include "request/request_plan.h"

#include <cstdio>
#include <stdexcept>

#include "arealist/list_rewrite.h"

namespace tavimor {

namespace {

std::string timestamp(const DateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

// The record's entry for the request.
RecordedRequest recordOf(const RequestOrder& order, const ChangeInputs& inputs,
                         const RequestPlan& plan) {
  // Reads plan.message, plan.netmail and plan.tosser, so planRequest must have filled them in
  // before. The answered list stays empty here; withAnswerNoted adds such lines to the record's
  // text later.
  RecordedRequest r;
  r.when = timestamp(inputs.now);
  r.aka = order.aka;
  r.origAddr = order.addressing.origAddr;
  r.fileScanMode = order.fileScanMode;
  r.robot = order.addressing.robot;
  r.uplink = order.addressing.uplink;
  r.message = plan.message.target;
  r.msgid = plan.netmail.msgid;
  // Mark and name join without a blank: "+" and "FIDOTEST" are recorded as "+FIDOTEST". The
  // commands follow the areas.
  for (const Entry& area : order.marks.areas) r.sent.push_back(area.mark + area.name);
  for (const std::string& command : order.marks.commands) r.sent.push_back(command);
  r.defined = plan.tosser.added;
  return r;
}

// The netmail into the folder under its next free number, or appended to the base.
FileChange messageChangeOf(const RequestOrder& order, const ChangeInputs& inputs,
                           const std::string& content) {
  if (!inputs.base) return netmailChange(order.netmail.path, inputs.messageNumber, content);
  // Both kinds of area start from the same composed content, so for a base it is parsed back into
  // a message first. A failure is an error of the program itself, thrown while planning, before
  // there is a plan to commit.
  std::optional<StoredMessage> message = parseStoredMessage(content);
  if (!message) throw std::logic_error("the request netmail does not read back");
  return appendToBase(*inputs.base, *message);
}

}  // namespace

std::size_t RequestPlan::messageChange() const {
  // This index must agree with the order changes() builds: the record's name reference and the
  // lookup of the final message name in commitRequest both rely on it.
  return message.kind == ChangeKind::WriteInPlace ? 0 : 1;
}

std::vector<FileChange> RequestPlan::changes() const {
  std::vector<FileChange> all = {list};
  // While all holds just the list, index 0 gives message, list and index 1 gives list, message.
  // Two tosser files would then stand at 2 and 3, and the record at 4.
  all.insert(all.begin() + static_cast<std::ptrdiff_t>(messageChange()), message);
  all.insert(all.end(), tosserFiles.begin(), tosserFiles.end());
  all.push_back(recordFile);
  return all;
}

ChangePlan RequestPlan::toCommit() const { return {changes(), "request " + record.msgid}; }

RequestPlan planRequest(const RequestOrder& order, const TosserFormat* tosser,
                        const ChangeInputs& inputs) {
  RequestPlan plan;
  plan.list = uplinkListChange(order.list, order.backup, order.newList, inputs.list);
  plan.netmail =
      composeRequestNetmail(order.addressing, order.marks, stampOf(inputs.now, inputs.serial));
  plan.message = messageChangeOf(order, inputs, plan.netmail.content);
  if (tosser) {
    // The files are dereferenced unchecked, so inputs must have been read for this same tosser.
    // Without a tosser, no tosser files join the changes.
    TosserPlan update = planTosserUpdate(*tosser, order.marks, *inputs.tosserFiles);
    plan.tosser = update.update;
    plan.tosserFiles = tosserChanges(update);
  }
  plan.record = recordOf(order, inputs, plan);
  plan.recordFile = recordChange(withRecordEntry(inputs.record, plan.record), inputs.recordFile);
  // The netmail goes to the number planned unless another program took it
  // meanwhile: then the record names the number it took.
  plan.recordFile.names = NameReference{plan.messageChange(), plan.record.message};
  return plan;
}

}  // namespace tavimor
