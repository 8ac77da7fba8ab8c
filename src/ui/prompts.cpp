// The three questions, the notices and the request they start.
#include "ui/prompts.h"

#include <string>
#include <vector>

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

// Shows text on row 23 until accept takes a key; the key's code.
int showOnRow23(App& app, std::string_view text, bool (*accept)(int)) {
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

const char* reasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::UnsafeTag:
      return "Zeichen";
    case SkipReason::UnsafePath:
      return "Pfad";
    case SkipReason::UnknownUplink:
      return "Uplink fehlt";
    case SkipReason::UnknownAka:
      return "AKA fehlt";
  }
  return "";
}

// One line on the areas the tosser configuration did not take; "" when none.
std::string tosserNotice(const TosserUpdate& update) {
  std::vector<std::string> parts;
  if (!update.alreadyDefined.empty())
    parts.push_back("Schon definiert: " + joined(update.alreadyDefined));
  std::vector<std::string> skipped;
  for (const SkippedArea& area : update.skipped)
    skipped.push_back(area.tag + " (" + reasonText(area.reason) + ")");
  if (!skipped.empty()) parts.push_back("Nicht eingetragen: " + joined(skipped));
  std::string text = joined(parts, "; ");
  constexpr std::size_t kWidth = 68;
  return text.size() > kWidth ? text.substr(0, kWidth - 3) + "..." : text;
}

}  // namespace

int askQuestion(App& app, std::string_view text) { return showOnRow23(app, text, isAnswer); }

void showNotice(App& app, std::string_view text) {
  showOnRow23(app, text, [](int) { return true; });
}

void runRequestSequence(App& app, AfterRequest after) {
  RequestResult result;
  try {
    result = runRequest(app.session, app.clock, app.lastMsgidSerial, after);
  } catch (const RequestRefused& refused) {
    showNotice(app, refused.what());
    return;
  }
  app.loop.changesPending = false;
  followList(app, result.events);
  std::string notice = tosserNotice(result.tosser);
  if (!notice.empty()) showNotice(app, notice);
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
