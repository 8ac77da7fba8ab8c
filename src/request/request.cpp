// The request sequence.
#include "request/request.h"

#include "arealist/list_code_page.h"
#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "arealist/uplink_list.h"

namespace tavimor {

namespace {

// What the request reads: the list the table shows, the tosser's files for
// the marked areas, the netmail area, the record.
ChangeNeeds needsOf(const Session& session, const RequestOrder& order) {
  ChangeNeeds needs;
  needs.list = order.list;
  needs.listShown = session.table.list();
  needs.tosser = tosserFormatOf(session.fs, session.settings, session.aka(), order.fileScanMode,
                                listCodePage(session));
  needs.tosserMarks = order.marks;
  needs.netmail = order.netmail;
  needs.record = true;
  needs.recordFile = requestRecordOf(session.settings);
  return needs;
}

// The table a request ends on: the next AKA's, or the current AKA's from its
// new list (also when the next AKA's lists cannot be read: stayed says why;
// the request is done all the same).
ListEvents showTableAfter(Session& session, AfterRequest after,
                          std::shared_ptr<const std::string> newList,
                          std::optional<RuntimeError>& stayed) {
  if (after == AfterRequest::NextAka) {
    try {
      return switchToNextAka(session);
    } catch (const RuntimeError& e) {
      stayed = e;
    }
  }
  return reloadCurrentAka(session, std::move(newList));
}

}  // namespace

ChangeContext changeContextOf(Session& session, Clock& clock, RequestProgress& progress,
                              RequestLock lock) {
  return {session.fs,       clock,           progress,
          session.settings, session.threads, lock == RequestLock::Held};
}

RequestOrder orderOf(const Session& session) {
  RequestOrder order;
  order.aka = session.currentAka;
  order.fileScanMode = session.fileScanMode;
  order.addressing = addressingOf(session.settings, session.aka(), session.fileScanMode);
  order.marks = requestMarks(session);
  order.list = uplinkListName(session);
  order.backup = backupName(order.list, session.settings);
  order.newList = std::make_shared<const std::string>(formatUplinkList(
      session.table, session.firstAreaSlot(),
      session.table.list() ? pageLineOf(*session.table.list()) : std::string_view()));
  order.netmail = netmailAreaOf(session.settings, session.currentAka);
  return order;
}

RequestPlan previewRequest(Session& session, Clock& clock) {
  RequestOrder order = orderOf(session);
  ChangeNeeds needs = needsOf(session, order);
  return planRequest(order, needs.tosser.get(), readUnlocked(session.fs, clock, needs));
}

namespace {

// The request of order planned and committed. What it read and planned is
// dropped on return, the list as read among it, before a table follows.
RequestResult commitRequest(Session& session, Clock& clock, RequestProgress& progress,
                            RequestLock lock, const RequestOrder& order) {
  ChangeNeeds needs = needsOf(session, order);
  RequestPlan plan;
  CommittedChange done = runChange(changeContextOf(session, clock, progress, lock), needs,
                                   [&](const ChangeInputs& in) {
                                     plan = planRequest(order, needs.tosser.get(), in);
                                     return plan.toCommit();
                                   });
  plan.record.message = done.names[plan.messageChange()];
  return {order.list, std::move(plan.tosser), std::move(plan.record), {}, std::nullopt};
}

}  // namespace

RequestResult runRequest(Session& session, Clock& clock, RequestProgress& progress,
                         AfterRequest after, RequestLock lock) {
  RequestOrder order = orderOf(session);
  RequestResult result = commitRequest(session, clock, progress, lock, order);
  result.events = showTableAfter(session, after, order.newList, result.stayed);
  return result;
}

}  // namespace tavimor
