// The three questions, the notices and the request they start.
#include "ui/prompts.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "netmail/stored_message.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "request/netmail_area.h"
#include "ui/key_reading.h"
#include "ui/list_view.h"
#include "ui/screen_frame.h"
#include "ui/window.h"

namespace tavimor {
namespace {

// Whether key is the answer's key (or the one that answers the same), in
// either case.
bool answers(int key, char32_t answer, char32_t answerToo) {
  char32_t typed = foldCase(keyCharacter(key));
  return typed != 0 &&
         (typed == foldCase(answer) || (answerToo != 0 && typed == foldCase(answerToo)));
}

// ESC, or the yes or no key of the language in either case.
bool isAnswer(const App& app, int code) {
  const ScreenTexts& t = texts(app);
  return code == kKeyEsc || answers(code, t.yes, t.yesToo) || answers(code, t.no, t.noToo);
}

// Shows text on row 23 until accept takes a key; the key's code.
int showOnRow23(App& app, std::string_view text, const std::function<bool(int)>& accept) {
  app.progress.clear();
  int length = static_cast<int>(text.size());
  int x = centredFrom(app.console, length);
  int row = questionRow(app.console);
  drawClipped(app.console, x, row, text, kBlack, kLightGrey);
  int code;
  do {
    code = awaitKey(app);
  } while (!accept(code));
  drawPattern(app.console, x, row, length);
  drawModeLabel(app);
  return code;
}

// One line on the areas the tosser configuration did not take; "" when none.
std::string tosserNotice(const App& app, const TosserUpdate& update) {
  std::vector<std::string> parts;
  if (update.untouched) parts.push_back(texts(app).noFileAreas);
  if (!update.alreadyDefined.empty())
    parts.push_back(texts(app).alreadyDefined + joined(update.alreadyDefined));
  std::vector<std::string> skipped;
  for (const SkippedArea& area : update.skipped)
    skipped.push_back(area.tag + " (" + texts(app).skipReasons[static_cast<int>(area.reason)] +
                      ")");
  if (!skipped.empty()) parts.push_back(texts(app).notEntered + joined(skipped));
  std::string text = joined(parts, "; ");
  constexpr std::size_t kWidth = 68;
  return text.size() > kWidth ? text.substr(0, kWidth - 3) + "..." : text;
}

// Row 24 says what the request wrote until the next key.
void showWritten(App& app, const RequestResult& result) {
  const std::string& message = result.record.message;
  int lines = static_cast<int>(result.record.sent.size());
  const ScreenTexts& t = texts(app);
  char text[160];
  std::snprintf(text, sizeof text, lines == 1 ? t.requestWrittenOne : t.requestWritten,
                bounded(fileNameOf(message), 12).c_str(), lines,
                static_cast<int>(result.tosser.added.size()),
                static_cast<int>(result.tosser.removed.size()));
  int row = repliesRow(app.console);
  drawPattern(app.console, 1, row, app.console.width());
  app.console.writeAt(2, row, " " + bounded(text, 76) + " ", kBlack, kLightGrey);
  app.summaryShown = true;
}

// What the screen says when a request was refused before it wrote anything.
std::string refusalText(const App& app, const RequestRefused& refused) {
  using Reason = RequestRefused::Reason;
  switch (refused.reason) {
    case Reason::AnotherRequest:
      return withFile(texts(app).anotherRequest, refused.file);
    case Reason::ListChanged:
      return withFile(texts(app).listChanged, refused.file);
    case Reason::NoRequestLock:
      return withFile(texts(app).noRequestLock, refused.file);
    case Reason::TosserBusy:
      break;
  }
  return withFile(texts(app).tosserBusy, refused.file);
}

// The marks were made on a list that is gone: the table shows the new one
// and no changes are pending. False (having said why) when it cannot be read.
bool readChangedList(App& app) {
  try {
    followList(app, reloadCurrentAka(app.session));
  } catch (const RuntimeError& e) {
    showListUnreadable(app, e);
    return false;
  }
  app.loop.changesPending = false;
  return true;
}

// A request refused for a changed list: the new list is on the screen at
// once, and the key that takes the notice away acts on it (but ESC, which
// only takes it away).
void showListChanged(App& app, const RequestRefused& refused) {
  if (!readChangedList(app)) return;
  drawPage(app, app.view.topIndex, app.view.bottomIndex);
  drawCursorBar(app, app.view.cursorRow, app.view.currentIndex);
  int key = showOnRow23(app, refusalText(app, refused), [](int) { return true; });
  if (key != kKeyEsc) app.keyBack = key;
}

}  // namespace

std::string withFile(std::string_view text, const std::string& file) {
  std::string shown(text);
  std::size_t at = shown.find("%s");
  if (at == std::string::npos) return shown;
  return shown.replace(at, 2, bounded(fileNameOf(file), 30));
}

void showListUnreadable(App& app, const RuntimeError& error) {
  showNotice(app, withFile(texts(app).listUnreadable, error.file()));
}

Answer askForAnswer(App& app, std::string_view text) {
  int code = askQuestion(app, text);
  if (code == kKeyEsc) return Answer::Escape;
  const ScreenTexts& t = texts(app);
  return answers(code, t.yes, t.yesToo) ? Answer::Yes : Answer::No;
}

void showRefusal(App& app, const RequestRefused& refused) {
  if (refused.reason == RequestRefused::Reason::ListChanged && !readChangedList(app)) return;
  showNotice(app, refusalText(app, refused));
}

int askQuestion(App& app, std::string_view text) {
  return showOnRow23(app, text, [&app](int code) { return isAnswer(app, code); });
}

void showNotice(App& app, std::string_view text) {
  showOnRow23(app, text, [](int) { return true; });
}

void runRequestSequence(App& app, AfterRequest after) {
  RequestResult result;
  try {
    result = runRequest(app.session, app.clock, app.progress, after);
  } catch (const RequestRefused& refused) {
    if (refused.reason != RequestRefused::Reason::ListChanged) {
      showRefusal(app, refused);
      return;
    }
    showListChanged(app, refused);
    return;
  }
  app.loop.changesPending = false;
  followList(app, result.events);
  showWritten(app, result);
  if (result.stayed) showListUnreadable(app, *result.stayed);
  std::string notice = tosserNotice(app, result.tosser);
  if (!notice.empty()) showNotice(app, notice);
  // Said once a run, where it matters: before the sysop waits for an answer
  // that CrashMail II may never send.
  if (!app.loop.jamNetmailTold &&
      crashmailKeepsJamNetmail(app.session.settings, result.record.aka)) {
    app.loop.jamNetmailTold = true;
    showNotice(app, texts(app).crashmailJamNetmail);
  }
}

namespace {

std::string filled(const char* format, const std::string& a, const std::string& b = "",
                   const std::string& c = "") {
  char text[200];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
  return text;
}

// The preview's lines: the netmail as the robot reads it (its subject, the
// password, is not shown), the tosser's lines, the files. The netmail and the
// tosser's lines are shown in the list's code page, the rest is the program's.
WindowLines previewLines(const App& app, const RequestPlan& plan) {
  const ScreenTexts& t = texts(app);
  CodePage page = listPage(app);
  WindowLines lines;
  auto add = [&](const std::string& line) { appendFolded(lines, ownText(app, line)); };
  auto addData = [&](std::string_view indent, const std::string& line) {
    appendFolded(lines, ownText(app, indent) + decodeText(line, page));
  };
  add(filled(t.previewNetmail, systemName(plan.record.message), plan.record.robot,
             plan.record.uplink));
  if (std::optional<StoredMessage> message = parseStoredMessage(plan.netmail.content))
    for (const std::string& line : message->bodyLines) addData("  ", line);
  const TosserUpdate& tosser = plan.tosser;
  if (!tosser.file.empty()) {
    add("");
    add(filled(t.previewTosser, systemName(tosser.file)));
    for (const std::string& line : tosser.linesAdded) addData("  + ", line);
    for (const std::string& line : tosser.linesRemoved) addData("  - ", line);
    std::string notice = tosserNotice(app, tosser);
    if (!notice.empty()) add("  " + notice);
  }
  add("");
  add(t.previewFiles);
  for (const FileChange& change : plan.changes()) add("  " + systemName(change.target));
  return lines;
}

}  // namespace

void showPreview(App& app) {
  if (requestMarks(app.session).empty()) return showNotice(app, texts(app).nothingToSend);
  RequestPlan plan;
  try {
    plan = previewRequest(app.session, app.clock);
  } catch (const RuntimeError& e) {
    return showListUnreadable(app, e);
  }
  runListWindow(app, texts(app).previewTitle, previewLines(app, plan), texts(app).outcomeHint,
                false);
  closeWindow(app);
}

bool nothingToSend(App& app) {
  if (!requestMarks(app.session).empty()) return false;
  app.loop.changesPending = false;
  showNotice(app, texts(app).nothingToSend);
  return true;
}

void confirmNetmail(App& app) {
  if (askForAnswer(app, texts(app).confirmNetmail) == Answer::Yes)
    runRequestSequence(app, AfterRequest::SameAka);
}

void confirmDiscard(App& app) {
  if (askForAnswer(app, texts(app).confirmDiscard) != Answer::Yes) return;
  app.console.window(1, 1, app.console.width(), app.console.height());
  app.console.textColor(kBlack);
  app.console.textBackground(kBlack);
  app.console.clearWindow();
  app.loop.quitRequested = true;
}

bool switchAka(App& app) {
  try {
    followList(app, switchToNextAka(app.session));
    return true;
  } catch (const RuntimeError& e) {
    showListUnreadable(app, e);
    return false;
  }
}

void confirmAkaSwitch(App& app) {
  Answer answer = askForAnswer(app, texts(app).confirmAkaSwitch);
  if (answer == Answer::Yes) {
    runRequestSequence(app, AfterRequest::NextAka);
  } else if (answer == Answer::No) {
    if (switchAka(app)) app.loop.changesPending = false;
  }
}

}  // namespace tavimor
