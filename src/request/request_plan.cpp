// Planning a request from what was read.
#include "request/request_plan.h"

#include "arealist/list_rewrite.h"

namespace tavimor {

namespace {

// The record's entry for the request of the current AKA and mode.
RecordedRequest recordOf(const Session& session, const RequestInputs& inputs,
                         const RequestPlan& plan) {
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
  for (const Entry& area : inputs.marks.areas) r.sent.push_back(area.mark + area.name);
  for (const std::string& command : inputs.marks.commands) r.sent.push_back(command);
  r.defined = plan.tosser.added;
  return r;
}

}  // namespace

std::vector<FileChange> RequestPlan::changes() const {
  std::vector<FileChange> all = {list, message};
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
  plan.message =
      netmailChange(session.settings.NETMAIL, inputs.messageNumber, plan.netmail.content);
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
