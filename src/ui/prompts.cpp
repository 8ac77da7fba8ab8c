// The three questions and the request they start.
#include "ui/prompts.h"

#include "arealist/modes.h"
#include "platform/keyboard.h"
#include "ui/screen_frame.h"

namespace tavimor {
namespace {

bool isAnswer(int code) {
  return code == kKeyEsc || code == 'J' || code == 'N' || code == 'j' || code == 'n';
}

// The answer as the callers compare it: "j" counts as "J", "n" as "N".
int askForAnswer(App& app, std::string_view text) {
  int code = askQuestion(app, text);
  return code == 'j' || code == 'n' ? code - ('a' - 'A') : code;
}

}  // namespace

int askQuestion(App& app, std::string_view text) {
  int length = static_cast<int>(text.size());
  int x = 40 - length / 2;
  drawClipped(app.console, x, 23, text, kBlack, kLightGrey);
  int code;
  do {
    code = readKey(app);
  } while (!isAnswer(code));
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
  if (askForAnswer(app, "NetMail erstellen J/N") == 'J')
    runRequestSequence(app, AfterRequest::SameAka);
}

void confirmDiscard(App& app) {
  if (askForAnswer(app,
                   "\x8E"
                   "nderungen verwerfen J/N") != 'J')
    return;
  app.console.window(1, 1, Console::kWidth, Console::kHeight);
  app.console.textColor(kBlack);
  app.console.textBackground(kBlack);
  app.console.clearWindow();
  app.loop.quitRequested = true;
}

void confirmAkaSwitch(App& app) {
  int answer = askForAnswer(app, "Netmail erstellen J/N/ESC");
  if (answer == 'J') {
    runRequestSequence(app, AfterRequest::NextAka);
  } else if (answer == 'N') {
    followList(app, switchToNextAka(app.session));
    app.loop.changesPending = false;
  }
}

}  // namespace tavimor
