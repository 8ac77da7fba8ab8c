// The main loop and its key table.
#include "ui/main_loop.h"

#include <utility>

#include "arealist/modes.h"
#include "arealist/request_marks.h"
#include "platform/keyboard.h"
#include "ui/help.h"
#include "ui/key_reading.h"
#include "ui/list_view.h"
#include "ui/prompts.h"
#include "ui/replies_screen.h"
#include "ui/screen_frame.h"
#include "ui/search.h"
#include "ui/traffic_view.h"
#include "ui/window.h"

namespace tavimor {
namespace {

int entryCount(const App& app) { return app.session.table.entryCount(); }
int rows(const App& app) { return pageRows(app.console); }
// Paging keeps one entry of the old page in view (17 at 80x25).
int pageStep(const App& app) { return rows(app) - 1; }

void shiftView(View& v, int by) {
  v.topIndex += by;
  v.bottomIndex += by;
  v.currentIndex += by;
}

void moveDown(App& app) {
  View& v = app.view;
  if (v.currentIndex == entryCount(app)) return;
  if (v.cursorRow == rows(app) && v.bottomIndex + 1 <= entryCount(app)) {
    shiftView(v, 1);
  } else if (v.cursorRow < rows(app)) {
    ++v.cursorRow;
    ++v.currentIndex;
  }
}

void moveUp(App& app) {
  View& v = app.view;
  if (v.cursorRow == 1 && v.topIndex >= 2) {
    shiftView(v, -1);
  } else if (v.cursorRow >= 2) {
    --v.cursorRow;
    --v.currentIndex;
  }
}

// Paging is refused, not shortened, when a full step does not fit.
void pageDown(App& app) {
  if (app.view.bottomIndex + pageStep(app) <= entryCount(app)) shiftView(app.view, pageStep(app));
}

void pageUp(App& app) {
  if (app.view.topIndex - pageStep(app) >= 1) shiftView(app.view, -pageStep(app));
}

void goHome(App& app) { resetView(app); }

void goEnd(App& app) {
  int n = entryCount(app);
  bool full = n > rows(app);
  app.view = View{full ? n - rows(app) + 1 : 1, n, n, full ? rows(app) : n};
}

// The entry under the bar; 0 only for an empty table.
int currentEntry(App& app) {
  int i = app.view.currentIndex;
  return i >= 1 && i <= entryCount(app) ? i : 0;
}

// Ins and Del keep the mark the entry was read with, for Space.
void markEntry(App& app, char mark) {
  app.loop.changesPending = true;
  int i = currentEntry(app);
  if (i == 0) return;
  app.loop.keepUndoMark(i, app.session.table.at(i).mark[0]);
  app.session.table.setMark(i, mark);
}

void orderEntry(App& app) { markEntry(app, '+'); }

void cancelEntry(App& app) { markEntry(app, '-'); }

void undoEntry(App& app) {
  int i = currentEntry(app);
  char asRead = app.loop.undoMark(app.view.currentIndex);
  if (i != 0 && asRead != LoopState::kNoUndoMark) app.session.table.setMark(i, asRead);
}

void openHelp(App& app) {
  showHelp(app);
  closeWindow(app);
}

void openSearch(App& app) { searchArea(app); }

// A mode whose list cannot be read is not entered: the table stays.
void switchMode(App& app, ListEvents (*to)(Session&)) {
  try {
    followList(app, to(app.session));
  } catch (const RuntimeError& e) {
    showListUnreadable(app, e);
  }
}

void toFileScanMode(App& app) {
  if (!app.session.fileScanMode && !app.session.aka().FILESCANLIST.empty())
    switchMode(app, switchToFileScanMode);
}

void toAreaFixMode(App& app) {
  if (app.session.fileScanMode) switchMode(app, switchToAreaFixMode);
}

bool nextAkaReachable(const Session& s) {
  if (s.settings.akaCount <= 1) return false;
  const AkaSettings& next = s.settings.aka(s.currentAka % s.settings.akaCount + 1);
  return !(s.fileScanMode ? next.FILESCANLIST : next.AREAFIXLIST).empty();
}

void toNextAka(App& app) {
  if (!nextAkaReachable(app.session)) return;
  // Marks set and taken back again leave nothing to ask about.
  if (app.loop.changesPending && requestMarks(app.session).empty()) app.loop.changesPending = false;
  if (app.loop.changesPending) {
    confirmAkaSwitch(app);
  } else {
    switchAka(app);
  }
}

void confirmRequest(App& app) {
  if (app.loop.changesPending && !nothingToSend(app)) confirmNetmail(app);
}

constexpr int kNoKey = -1;

// One key, or two that act the same.
struct Keys {
  int code;
  int alsoCode = kNoKey;

  constexpr bool has(int c) const { return c == code || c == alsoCode; }
};

// A key, what it does, and what the key bar and the help say of it (null:
// nothing). The bar and the help show the keys in the table's order.
struct KeyCommand {
  Keys keys;
  void (*act)(App&);
  KeyText KeyTexts::*text = nullptr;
};

// A letter acts in either case (commandKey), an extended key as itself: no
// letter stands for one. ESC without changes pending ends the loop before the
// table is looked at; Ctrl+Z never comes here: it suspends wherever a key is
// read (awaitKey).
constexpr KeyCommand kKeyTable[] = {
    {{kKeyF1}, openHelp, &KeyTexts::help},
    {{kKeyIns, '+'}, orderEntry, &KeyTexts::order},
    {{kKeyDel, '-'}, cancelEntry, &KeyTexts::cancel},
    {{' '}, undoEntry, &KeyTexts::undo},
    {{'f'}, toFileScanMode, &KeyTexts::fileScan},
    {{'a'}, toAreaFixMode, &KeyTexts::areaFix},
    {{'p'}, showPreview, &KeyTexts::preview},
    {{kKeyCtrlA}, toNextAka, &KeyTexts::nextAka},
    {{'s'}, openSearch, &KeyTexts::search},
    {{kKeyF10}, confirmRequest, &KeyTexts::netmail},
    {{kKeyEsc}, confirmDiscard, &KeyTexts::quit},
    {{'r'}, openReplies, &KeyTexts::replies},
    {{'t'}, toggleTraffic, &KeyTexts::traffic},
    {{kKeyCtrlZ}, nullptr, &KeyTexts::suspend},
    {{kKeyDown}, moveDown},
    {{kKeyUp}, moveUp},
    {{kKeyPgDn}, pageDown},
    {{kKeyPgUp}, pageUp},
    {{kKeyHome, kKeyCtrlPgUp}, goHome},
    {{kKeyEnd, kKeyCtrlPgDn}, goEnd},
};

}  // namespace

void sayStoppedChange(App& app) {
  if (app.stoppedNotice.empty()) return;
  showNotice(app, std::exchange(app.stoppedNotice, std::string()));
}

bool dispatchKey(App& app, int code) {
  code = commandKey(app, code);
  if (code == kKeyEsc && !app.loop.changesPending) return false;
  for (const KeyCommand& k : kKeyTable) {
    if (k.keys.has(code)) {
      if (k.act) k.act(app);
      break;
    }
  }
  return true;
}

std::vector<HelpLine> helpLines(const ScreenTexts& t) {
  std::vector<HelpLine> lines;
  for (const KeyCommand& k : kKeyTable)
    if (k.text && (t.keys.*k.text).line.key) lines.push_back((t.keys.*k.text).line);
  return lines;
}

std::vector<BarItem> barItems(const ScreenTexts& t) {
  std::vector<BarItem> items;
  for (const KeyCommand& k : kKeyTable)
    if (k.text && (t.keys.*k.text).bar.keys) items.push_back((t.keys.*k.text).bar);
  return items;
}

void runMainLoop(App& app) {
  drawAkaLine(app);
  clearListWindow(app.console);
  do {
    fitConsoleToTerminal(app);
    drawList(app);
    sayStoppedChange(app);
    if (!dispatchKey(app, awaitListKey(app))) return;
  } while (!app.loop.quitRequested);
}

}  // namespace tavimor
