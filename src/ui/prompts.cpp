// The three questions and the request sequence.
#include "ui/prompts.h"

#include "arealist/list_rewrite.h"
#include "arealist/modes.h"
#include "netmail/netmail_writer.h"
#include "platform/keyboard.h"
#include "tosser/tosser_update.h"
#include "ui/screen_frame.h"

namespace tavimor {
namespace {

bool isAnswer(int code) {
  return code == kKeyEsc || code == 'J' || code == 'N' || code == 'j' || code == 'n';
}

// The answer as the callers compare it: "j" counts as "J", "n" as "N".
int askForAnswer(App& app, std::string_view text) {
  askQuestion(app, text);
  int code = app.loop.lastKey;
  return code == 'j' || code == 'n' ? code - ('a' - 'A') : code;
}

}  // namespace

void askQuestion(App& app, std::string_view text) {
  int length = static_cast<int>(text.size());
  int x = 40 - length / 2;
  drawClipped(app.console, x, 23, text, kBlack, kLightGrey);
  int code;
  do {
    code = readKey(app);
  } while (!isAnswer(code));
  drawPattern(app.console, x, 23, length);
  drawModeLabel(app);
  app.loop.lastKey = code;
}

void runRequestSequence(App& app) {
  // The tosser update relies on what the two steps before it leave in the
  // table: names without trailing blanks and no command entry still marked.
  rewriteUplinkList(app.session);
  writeRequestNetmail(app.session, app.clock, app.lastMsgidSerial);
  updateTosserConfig(app.session);
  app.loop.changesPending = false;
}

void confirmNetmail(App& app) {
  if (askForAnswer(app, "NetMail erstellen J/N") != 'J') return;
  runRequestSequence(app);
  // Step back one AKA so that the switch to the next one reloads this one;
  // AKA 1 steps back to the last, never to a slot 0.
  Session& s = app.session;
  s.currentAka = s.currentAka > 1 ? s.currentAka - 1 : s.settings.akaCount;
  switchToNextAka(s);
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
    runRequestSequence(app);
    switchToNextAka(app.session);
  } else if (answer == 'N') {
    switchToNextAka(app.session);
    app.loop.changesPending = false;
  }
}

}  // namespace tavimor
