// Start-up, the screen and shut-down, and how each end of the run is reported.
#include "main/startup.h"

#include <new>

#include "arealist/modes.h"
#include "config/config_reader.h"
#include "platform/code_pages.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "request/change.h"
#include "request/netmail_area.h"
#include "ui/app.h"
#include "ui/list_view.h"
#include "ui/run_screen.h"
#include "ui/texts.h"

namespace tavimor {

namespace {

constexpr int kBreakExit = 255;

// What start-up tells of a stopped change it finishes: nothing while it
// waits (the screen is not there yet), the notice for the screen after.
class StartingProgress : public RequestProgress {
 public:
  explicit StartingProgress(ScreenProgress& screen) : screen_(screen) {}
  bool waiting(LockHolder, const std::string&, int) override { return true; }
  void writing() override {}
  void finishedStopped(const FinishedCommit& finished) override {
    screen_.finishedStopped(finished);
  }

 private:
  ScreenProgress& screen_;
};

// A change a run stopped while its files took their new content is finished
// before any of them is read; while a tosser holds a base it writes, the
// next change does it.
void finishStoppedRun(Platform& p, App& app) {
  StartingProgress progress(app.progress);
  try {
    finishStoppedChange(p.fs, p.clock, progress, false, app.session.settings.ownFolder);
  } catch (const RequestRefused&) {
  }
}

/// Reads and checks the configuration; false (after the messages) when the
/// program must end with status 20.
bool startUp(Platform& p, App& app, const std::string& configFile, const std::string& givenName) {
  Session& session = app.session;
  p.terminal.hideCursor();
  ConfigSource source = findConfiguration(p.fs, configFile, givenName, p.environment);
  if (source.file.empty()) {
    p.terminal.restoreCursor();
    p.terminal.printLine("");
    p.terminal.printLine(configMissingText(givenName));
    return false;
  }
  std::vector<std::string> messages =
      readCheckedConfiguration(p.fs, session.settings, source, p.environment);
  if (!messages.empty()) {
    p.terminal.restoreCursor();
    for (const std::string& m : messages) p.terminal.printLine(m);
    return false;
  }
  makeOwnLists(p.fs, session.settings);
  finishStoppedRun(p, app);
  // Nothing is on screen yet: the frame and the main loop draw this table,
  // whose first page is there before the rest of a long list is read. The
  // console takes the terminal's size first, so that the page is as long.
  TerminalSize size = p.terminal.size();
  p.console.resize(size.width, size.height);
  static_cast<void>(loadFirstTable(app));
  return true;
}

void shutDown(Platform& p, Session& session) {
  p.terminal.restoreCursor();
  p.console.window(1, 1, p.console.width(), p.console.height());
  p.console.textColor(kLightGrey);
  p.console.textBackground(kBlack);
  p.console.clearWindow();
  p.terminal.present();
  p.terminal.endScreen();
  session.table.clear();
}

/// Hands the terminal back and reports how the program ended.
int endWith(Platform& p, int status, const std::string& report) {
  p.terminal.endScreen();
  p.terminal.restoreCursor();
  p.terminal.printLine(report);
  return status;
}

}  // namespace

std::vector<std::string> readCheckedConfiguration(FileSystem& fs, Settings& settings,
                                                  const ConfigSource& source,
                                                  const Environment& environment) {
  std::vector<std::string> messages = readSource(fs, settings, source, environment);
  // A tavimor.cfg that numbers its AKAs reads as it always has: German unless
  // it says LANGUAGE; the locale speaks only where the tosser gives the AKAs.
  bool ownAkas = settings.origins.find("ANZAKA") != nullptr;
  if (settings.LANGUAGE.empty() && !settings.origins.find("LANGUAGE") && !ownAkas) {
    std::string from;
    settings.LANGUAGE = localeLanguage(environment, &from);
    if (!from.empty()) settings.origins.set("LANGUAGE", 0, {"", 0, from + " in the environment"});
  }
  // The languages are the screen's tables, so the screen is asked which it has.
  if (!knownLanguage(settings.LANGUAGE))
    messages.push_back("Unknown language " + settings.LANGUAGE + " (LANGUAGE)" + kReconfigure);
  // Where the netmail goes is looked for once the paths are known to be there.
  if (messages.empty()) messages = findNetmailAreas(fs, settings);
  return messages;
}

std::string configMissingText(const std::string& givenName) {
  std::string text = "Config File not found";
  return givenName.empty() ? text : text + ": " + givenName;
}

int runProgram(Platform& p, const std::string& configFile, const std::string& givenName) {
  Session session(p.fs);
  App app(session, p.console, p.keyboard, p.terminal, p.clock, p.parts);
  try {
    if (!startUp(p, app, configFile, givenName)) return kConfigExit;
    const ScreenTexts& t = texts(app);
    p.terminal.setTooSmallText(decodeText(t.tooSmall, t.page));
    p.terminal.beginScreen(p.console);
    runScreen(app);
    shutDown(p, session);
    return 0;
  } catch (const LeaveAtOnce&) {
    shutDown(p, session);
    return 0;
  } catch (const RuntimeError& e) {
    return endWith(p, e.code(), e.what());
  } catch (const CtrlBreak&) {
    return endWith(p, kBreakExit, "^C");
  } catch (const std::bad_alloc&) {
    return endWith(p, kOutOfMemory, "Runtime error 203: out of memory");
  }
}

}  // namespace tavimor
