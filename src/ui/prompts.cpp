// The three questions, the notices and the request they start.
#include "ui/prompts.h"

#include <functional>
#include <string>
#include <vector>

#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "ui/screen_frame.h"

namespace tavimor {
namespace {

int upper(int code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; }

// ESC, or the yes or no key of the language in either case.
bool isAnswer(const App& app, int code) {
  return code == kKeyEsc || upper(code) == texts(app).yes || upper(code) == texts(app).no;
}

// Shows text on row 23 until accept takes a key; the key's code.
int showOnRow23(App& app, std::string_view text, const std::function<bool(int)>& accept) {
  int length = static_cast<int>(text.size());
  int x = 40 - length / 2;
  drawClipped(app.console, x, 23, text, kBlack, kLightGrey);
  int code;
  do {
    code = readKey(app);
  } while (!accept(code));
  drawPattern(app.console, x, 23, length);
  drawModeLabel(app);
  return code;
}

std::string joined(const std::vector<std::string>& names, std::string_view separator = ", ") {
  std::string text;
  for (const std::string& name : names) text.append(text.empty() ? "" : separator).append(name);
  return text;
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

// What the screen says when a request was refused before it wrote anything.
std::string refusalText(const App& app, const RequestRefused& refused) {
  using Reason = RequestRefused::Reason;
  std::string file = bounded(refused.file.substr(refused.file.find_last_of("/\\") + 1), 30);
  std::string text = refused.reason == Reason::AnotherRequest ? texts(app).anotherRequest
                     : refused.reason == Reason::ListChanged  ? texts(app).listChanged
                                                              : texts(app).tosserBusy;
  std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, file);
}

}  // namespace

int askForAnswer(App& app, std::string_view text) {
  int code = askQuestion(app, text);
  return code == kKeyEsc ? code : upper(code);
}

void showRefusal(App& app, const RequestRefused& refused) {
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
    result = runRequest(app.session, app.clock, app.progress, app.lastMsgidSerial, after);
  } catch (const RequestRefused& refused) {
    if (refused.reason == RequestRefused::Reason::ListChanged) {
      // The marks were made on a list that is gone: the table shows the new one.
      followList(app, reloadCurrentAka(app.session));
      app.loop.changesPending = false;
    }
    showRefusal(app, refused);
    return;
  }
  app.loop.changesPending = false;
  followList(app, result.events);
  std::string notice = tosserNotice(app, result.tosser);
  if (!notice.empty()) showNotice(app, notice);
}

bool nothingToSend(App& app) {
  if (!requestMarks(app.session).empty()) return false;
  app.loop.changesPending = false;
  showNotice(app, texts(app).nothingToSend);
  return true;
}

void confirmNetmail(App& app) {
  if (askForAnswer(app, texts(app).confirmNetmail) == texts(app).yes)
    runRequestSequence(app, AfterRequest::SameAka);
}

void confirmDiscard(App& app) {
  if (askForAnswer(app, texts(app).confirmDiscard) != texts(app).yes) return;
  app.console.window(1, 1, Console::kWidth, Console::kHeight);
  app.console.textColor(kBlack);
  app.console.textBackground(kBlack);
  app.console.clearWindow();
  app.loop.quitRequested = true;
}

void confirmAkaSwitch(App& app) {
  int answer = askForAnswer(app, texts(app).confirmAkaSwitch);
  if (answer == texts(app).yes) {
    runRequestSequence(app, AfterRequest::NextAka);
  } else if (answer == texts(app).no) {
    followList(app, switchToNextAka(app.session));
    app.loop.changesPending = false;
  }
}

}  // namespace tavimor
