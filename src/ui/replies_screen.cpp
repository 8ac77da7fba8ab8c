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
#include "replies/reply_lists.h"
#include "replies/split_answers.h"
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
  if (!w.complete()) kind += texts(app).partialReply;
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
std::string linkedNotice(const App& app, const ReplyOutcome& outcome) {
  char text[160];
  std::snprintf(text, sizeof text, texts(app).linkedMarked, static_cast<int>(outcome.linked),
                static_cast<int>(outcome.unlinked));
  std::string notice = text;
  if (!outcome.notInList.empty()) {
    std::snprintf(text, sizeof text, texts(app).notInList,
                  static_cast<int>(outcome.notInList.size()));
    notice += text;
    for (std::size_t i = 0; i < outcome.notInList.size(); ++i)
      notice += (i > 0 ? ", " : "") + outcome.notInList[i];
  }
  constexpr std::size_t kWidth = 68;
  return notice.size() > kWidth ? notice.substr(0, kWidth - 3) + "..." : notice;
}

// The sysop's answer to question: J acts, N only marks the reply received,
// ESC leaves it waiting.
ReplyChoice choiceOf(App& app, std::string_view question) {
  switch (askForAnswer(app, question)) {
    case Answer::Yes:
      return ReplyChoice::Act;
    case Answer::No:
      return ReplyChoice::Receive;
    case Answer::Escape:
      break;
  }
  return ReplyChoice::Leave;
}

// An area-list or linked-areas reply: asks whether to take its list over;
// one whose list has no place to go says why and waits.
ReplyChoice chooseForList(App& app, const ReplyOffer& offer) {
  if (offer.list.empty()) {
    showNotice(app, texts(app).noListFile);
    return ReplyChoice::Leave;
  }
  if (offer.listMissing) {
    showNotice(app, withFile(texts(app).listMissing, offer.list));
    return ReplyChoice::Leave;
  }
  bool linked = offer.action == ReplyAction::MarkLinked;
  return choiceOf(app, linked ? texts(app).markLinkedQuestion : texts(app).takeListQuestion);
}

// Shows the outcome and asks whether to take the refused orders back.
ReplyChoice chooseForOutcome(App& app, const WaitingReply& w, const ReplyOffer& offer) {
  runListWindow(app, texts(app).outcomeTitle,
                outcomeLines(app, w, offer.results, offer.request.has_value()),
                texts(app).outcomeHint, false);
  closeWindow(app);
  if (!offer.asks()) return ReplyChoice::Receive;
  return choiceOf(app, texts(app).withdrawQuestion);
}

// Shows the areas of an unlinked-areas reply; nothing to take over.
ReplyChoice showAreas(App& app, const WaitingReply& w) {
  WindowLines lines;
  for (const std::string& line : splitLines(listOfReply(w)))
    lines.push_back(decodeText(line, replyPage(app, w)));
  runListWindow(app, texts(app).replyKinds[static_cast<int>(w.reply.kind)], lines,
                texts(app).outcomeHint, false);
  closeWindow(app);
  return ReplyChoice::Receive;
}

// A question whose %s is filled with text (bounded as withFile bounds a name).
std::string filledQuestion(const char* format, const std::string& text) {
  char question[160];
  std::snprintf(question, sizeof question, format, bounded(text, 30).c_str());
  return question;
}

// Who sent a reply, as a question names them: name and address.
std::string senderOf(const WaitingReply& w) {
  return w.message.fromUserName + " " + formatNetAddress(w.message.from);
}

// What the sysop chooses to do with a reply, shown what it offers: an answer
// whose parts are not all here can only wait or be marked received; one that
// answers no request of the record is looked at only when the sysop says so,
// told who sent it.
ReplyChoice chooseOnScreen(App& app, const WaitingReply& w, const ReplyOffer& offer) {
  if (offer.partsMissing) {
    std::string question = filledQuestion(texts(app).partsMissingQuestion, missingPartsText(w));
    return askForAnswer(app, question) == Answer::Yes ? ReplyChoice::Receive : ReplyChoice::Leave;
  }
  if (!offer.answers) {
    ReplyChoice look = choiceOf(app, filledQuestion(texts(app).foreignReplyQuestion, senderOf(w)));
    if (look != ReplyChoice::Act) return look;
  }
  switch (offer.action) {
    case ReplyAction::TakeList:
    case ReplyAction::MarkLinked:
      return chooseForList(app, offer);
    case ReplyAction::ShowOutcome:
      return chooseForOutcome(app, w, offer);
    case ReplyAction::ShowAreas:
      break;
  }
  return showAreas(app, w);
}

// What the answer did, as the screen shows it.
void showOutcome(App& app, const ReplyOffer& offer, ReplyChoice choice,
                 const ReplyOutcome& outcome) {
  followList(app, outcome.events);
  if (outcome.listMissing) {
    showNotice(app, withFile(texts(app).listMissing, offer.list));
  } else if (offer.action == ReplyAction::MarkLinked && choice == ReplyChoice::Act) {
    showNotice(app, linkedNotice(app, outcome));
  }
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
  for (const std::string& line : w.bodyLines()) appendFolded(lines, decodeText(line, page));
  return lines;
}

// The replies passed over since they are too long to read, after column on
// the replies row, as many names as fit.
void drawTooLargeReplies(App& app, int row, int column) {
  if (app.tooLargeReplies.empty()) return;
  std::string names;
  for (const std::string& name : app.tooLargeReplies) names += (names.empty() ? "" : ", ") + name;
  char text[240];
  std::snprintf(text, sizeof text, texts(app).repliesTooLarge, names.c_str());
  int room = app.console.width() - 1 - column;
  if (room < 3) return;
  std::string shown = " " + std::string(text) + " ";
  app.console.writeAt(column, row, shown.substr(0, static_cast<std::size_t>(room)), kWhite, kRed);
}

}  // namespace

void showReplyText(App& app, const WaitingReply& w) {
  runListWindow(app, texts(app).replyKinds[static_cast<int>(w.reply.kind)], replyTextLines(app, w),
                texts(app).outcomeHint, false);
}

void refreshReplies(App& app) {
  app.netmailProblem.clear();
  app.tooLargeReplies.clear();
  app.waitingReplies = findWaitingReplies(app.session, &app.netmailProblem, &app.tooLargeReplies);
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
  int column = 2;
  if (!app.waitingReplies.empty()) {
    char text[80];
    std::snprintf(text, sizeof text, texts(app).repliesWaiting,
                  static_cast<int>(app.waitingReplies.size()));
    // Like the key bar: the key in red, what it does in black, on light grey.
    app.console.writeAt(2, row, " ", kBlack, kLightGrey);
    app.console.writeAt(3, row, "R", kRed, kLightGrey);
    std::string shown = std::string(" ") + text + " ";
    app.console.writeAt(4, row, shown, kBlack, kLightGrey);
    column = 4 + static_cast<int>(shown.size()) + 1;
  }
  drawTooLargeReplies(app, row, column);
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
      ReplyOffer offer = offerOf(app.session, w);
      ReplyChoice choice = chooseOnScreen(app, w, offer);
      ReplyOutcome outcome = answerReply(app.session, app.clock, app.progress, w, offer, choice);
      showOutcome(app, offer, choice, outcome);
    } catch (const RequestRefused& refused) {
      showRefusal(app, refused);
    }
    refreshReplies(app);
  }
}

}  // namespace tavimor
