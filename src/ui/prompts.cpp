// The three questions and the request they start.
#include "ui/prompts.h"

#include "arealist/modes.h"
#include "platform/keyboard.h"
#include "ui/screen_frame.h"

namespace tavimor {
namespace {

int upper(int code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; }

// ESC, or the yes or no key of the language in either case.
bool isAnswer(const App& app, int code) {
  return code == kKeyEsc || upper(code) == texts(app).yes || upper(code) == texts(app).no;
}

// The answer as the callers compare it: yes, no (upper case) or ESC.
int askForAnswer(App& app, std::string_view text) {
  int code = askQuestion(app, text);
  return code == kKeyEsc ? code : upper(code);
}

}  // namespace

int askQuestion(App& app, std::string_view text) {
  int length = static_cast<int>(text.size());
  int x = 40 - length / 2;
  drawClipped(app.console, x, 23, text, kBlack, kLightGrey);
  int code;
  do {
    code = readKey(app);
  } while (!isAnswer(app, code));
  drawPattern(app.console, x, 23, length);
  drawModeLabel(app);
  return code;
}

void runRequestSequence(App& app, AfterRequest after) {
  RequestResult result = runRequest(app.session, app.clock, app.lastMsgidSerial, after);
  app.loop.changesPending = false;
  followList(app, result.events);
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
