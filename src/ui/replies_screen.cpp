// The replies window and what each kind of reply offers.
#include "ui/replies_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "replies/reply_actions.h"
#include "replies/waiting_replies.h"
#include "request/request.h"
#include "ui/prompts.h"
#include "ui/screen_frame.h"
#include "ui/window.h"

namespace tavimor {
namespace {

std::string dateText(const WaitingReply& w) {
  if (!w.date) return std::string(14, '?');
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d %02d:%02d", w.date->day, w.date->month,
                w.date->year % 100, w.date->hour, w.date->minute);
  return buf;
}

// One line of the replies window: date, who signed it, what it is.
std::u32string replyLine(const App& app, const WaitingReply& w) {
  std::string kind = texts(app).replyKinds[static_cast<int>(w.reply.kind)];
  if (w.fileScan) kind += " (FileScan)";
  return ownText(app, dateText(w) + "  ") +
         padToCells(decodeText(w.message.fromUserName, replyPage(app, w)), 20) +
         ownText(app, "  " + kind);
}

std::u32string groupHeading(const App& app, OutcomeGroup group) {
  if (group == OutcomeGroup::NotAnswered) return ownText(app, texts(app).notAnswered);
  return ownText(app, texts(app).outcomeGroups[static_cast<int>(group)]);
}

// The window lines of an outcome: a heading per group, then its areas and
// what the robot said of them (in the reply's code page).
WindowLines outcomeLines(const App& app, const WaitingReply& w,
                         const std::vector<AreaResult>& results, bool onRecord) {
  CodePage page = replyPage(app, w);
  WindowLines lines;
  if (!onRecord) lines.push_back(ownText(app, texts(app).noRequestOnRecord));
  for (int g = 0; g <= static_cast<int>(OutcomeGroup::NotAnswered); ++g) {
    auto group = static_cast<OutcomeGroup>(g);
    bool heading = false;
    for (const AreaResult& r : results) {
      if (r.group != group) continue;
      if (!heading) {
        if (!lines.empty()) lines.emplace_back();
        lines.push_back(groupHeading(app, group));
        heading = true;
      }
      std::u32string area = U"  " +
                            decodeText(std::string(1, r.command == '?' ? ' ' : r.command), page) +
                            decodeText(r.tag, page);
      if (group == OutcomeGroup::NotAnswered) {
        lines.push_back(area);  // the heading says all there is
        continue;
      }
      lines.push_back(
          padToCells(area, 42) + U" " +
          (r.text.empty() ? ownText(app, texts(app).noAnswer) : decodeText(r.text, page)));
    }
  }
  return lines;
}

// What marking the linked areas did, in one line: how many areas are marked
// and unmarked, and the areas named that the list does not have.
std::string linkedNotice(const App& app, const ListTakenOver& taken) {
  char text[160];
  std::snprintf(text, sizeof text, texts(app).linkedMarked, static_cast<int>(taken.linked),
                static_cast<int>(taken.unlinked));
  std::string notice = text;
  if (!taken.notInList.empty()) {
    std::snprintf(text, sizeof text, texts(app).notInList,
                  static_cast<int>(taken.notInList.size()));
    notice += text;
    for (std::size_t i = 0; i < taken.notInList.size(); ++i)
      notice += (i > 0 ? ", " : "") + taken.notInList[i];
  }
  constexpr std::size_t kWidth = 68;
  return notice.size() > kWidth ? notice.substr(0, kWidth - 3) + "..." : notice;
}

// Asks and, on yes, takes the reply's list over: an area list replaces the
// list, linked areas are marked in it. False on ESC, or when there is no list
// to mark (the reply stays waiting).
bool offerList(App& app, const WaitingReply& w) {
  const std::string& list = listFileOfReply(app.session, w);
  if (list.empty()) {
    showNotice(app, texts(app).noListFile);
    return false;
  }
  bool linked = w.reply.kind == ReplyKind::LinkedAreas;
  if (linked && !fileExists(app.session.fs, list)) {
    showNotice(app, withFile(texts(app).listMissing, list));
    return false;
  }
  Answer answer =
      askForAnswer(app, linked ? texts(app).markLinkedQuestion : texts(app).takeListQuestion);
  if (answer == Answer::Escape) return false;
  if (answer != Answer::Yes) return true;
  ListTakenOver taken = takeListFromReply(app.session, app.clock, app.progress, w);
  followList(app, taken.events);
  if (taken.listMissing) {
    showNotice(app, withFile(texts(app).listMissing, list));
    return false;
  }
  if (linked) showNotice(app, linkedNotice(app, taken));
  return true;
}

// Shows the outcome and offers to take the refused orders back. False on ESC.
bool offerOutcome(App& app, const WaitingReply& w) {
  std::optional<RecordedRequest> request;
  std::vector<AreaResult> results = replyResults(app.session, w, request);
  runListWindow(app, texts(app).outcomeTitle, outcomeLines(app, w, results, request.has_value()),
                texts(app).outcomeHint, false);
  closeWindow(app);
  std::vector<std::string> refused = refusedOrders(results);
  if (!request || refused.empty()) return true;
  Answer answer = askForAnswer(app, texts(app).withdrawQuestion);
  if (answer == Answer::Escape) return false;
  if (answer == Answer::Yes)
    followList(app, withdrawRefusedOrders(app.session, app.clock, app.progress, *request, refused));
  return true;
}

// Shows the areas of an unlinked-areas reply; nothing to take over.
bool showUnlinked(App& app, const WaitingReply& w) {
  WindowLines lines;
  for (const std::string& line : splitLines(listOfReply(w)))
    lines.push_back(decodeText(line, replyPage(app, w)));
  runListWindow(app, texts(app).replyKinds[static_cast<int>(w.reply.kind)], lines,
                texts(app).outcomeHint, false);
  closeWindow(app);
  return true;
}

// What choosing a reply does; true when it was seen through (then it is marked received).
bool actOnReply(App& app, const WaitingReply& w) {
  switch (w.reply.kind) {
    case ReplyKind::AreaList:
    case ReplyKind::LinkedAreas:
      return offerList(app, w);
    case ReplyKind::UnlinkedAreas:
      return showUnlinked(app, w);
    case ReplyKind::RequestOutcome:
    case ReplyKind::RequestRefused:
      return offerOutcome(app, w);
    case ReplyKind::Unknown:
      break;
  }
  return false;
}

// The whole text of a reply as the window shows it, in the reply's code page:
// who wrote it when, then its lines (kludges left out), each long one over as
// many lines as it takes.
WindowLines replyTextLines(const App& app, const WaitingReply& w) {
  const StoredMessage& m = w.message;
  CodePage page = replyPage(app, w);
  WindowLines lines = {
      decodeText(m.fromUserName + " (" + formatNetAddress(m.from) + ")  " + m.dateTime, page),
      decodeText(m.subject, page), U""};
  for (const std::string& line : m.bodyLines) appendFolded(lines, decodeText(line, page));
  return lines;
}

}  // namespace

void showReplyText(App& app, const WaitingReply& w) {
  runListWindow(app, texts(app).replyKinds[static_cast<int>(w.reply.kind)], replyTextLines(app, w),
                texts(app).outcomeHint, false);
}

void refreshReplies(App& app) {
  app.netmailProblem.clear();
  app.waitingReplies = findWaitingReplies(app.session, &app.netmailProblem);
  drawRepliesLine(app);
}

void drawRepliesLine(App& app) {
  int row = repliesRow(app.console);
  drawPattern(app.console, 1, row, app.console.width());
  if (!app.netmailProblem.empty()) {
    // A damaged netmail base: its name and what is wrong, in place of the replies.
    std::string text = " " + app.netmailProblem + " ";
    app.console.writeAt(2, row, text.substr(0, static_cast<std::size_t>(app.console.width() - 2)),
                        kWhite, kRed);
    return;
  }
  if (app.waitingReplies.empty()) return;
  char text[80];
  std::snprintf(text, sizeof text, texts(app).repliesWaiting,
                static_cast<int>(app.waitingReplies.size()));
  // Like the key bar: the key in red, what it does in black, on light grey.
  app.console.writeAt(2, row, " ", kBlack, kLightGrey);
  app.console.writeAt(3, row, "R", kRed, kLightGrey);
  app.console.writeAt(4, row, std::string(" ") + text + " ", kBlack, kLightGrey);
}

void openReplies(App& app) {
  auto readText = [&app](int key, int chosen) {
    key = commandKey(app, key);
    if (key != 't' && key != 'T') return false;
    showReplyText(app, app.waitingReplies[static_cast<std::size_t>(chosen)]);
    return true;
  };
  while (!app.waitingReplies.empty()) {
    WindowLines lines;
    for (const WaitingReply& w : app.waitingReplies) lines.push_back(replyLine(app, w));
    int chosen =
        runListWindow(app, texts(app).repliesTitle, lines, texts(app).repliesHint, true, readText);
    closeWindow(app);
    if (chosen < 0) return;
    WaitingReply w = app.waitingReplies[static_cast<std::size_t>(chosen)];
    try {
      if (actOnReply(app, w)) markReceived(app.session.fs, app.clock, app.progress, w);
    } catch (const RequestRefused& refused) {
      showRefusal(app, refused);
    }
    refreshReplies(app);
  }
}

}  // namespace tavimor
