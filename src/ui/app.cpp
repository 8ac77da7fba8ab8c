// The application object's own operations: undo slots, the first table, following the table.
#include "ui/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "arealist/list_code_page.h"
#include "arealist/modes.h"
#include "platform/text.h"
#include "ui/list_view.h"
#include "ui/replies_screen.h"
#include "ui/screen_frame.h"
#include "ui/traffic_view.h"

namespace tavimor {

// Entry i sits in slot i - 1. The vector may be shorter than the table, so an index past its end
// means not marked since, as kNoUndoMark in a slot does.
char LoopState::undoMark(int i) const {
  if (i < 1 || static_cast<std::size_t>(i) > undoMarks.size()) return kNoUndoMark;
  return undoMarks[static_cast<std::size_t>(i - 1)];
}

void LoopState::keepUndoMark(int i, char mark) {
  if (i < 1) return;
  // Grows only as far as the highest entry marked: entry 5 marked first makes five slots, the
  // first four holding kNoUndoMark.
  if (static_cast<std::size_t>(i) > undoMarks.size()) undoMarks.resize(i, kNoUndoMark);
  char& kept = undoMarks[static_cast<std::size_t>(i - 1)];
  // The first mark kept stays, so marking an entry again cannot overwrite the mark it was read
  // with.
  if (kept == kNoUndoMark) kept = mark;
}

// A table read anew has the marks of its files: nothing to go back to.
void followList(App& app, ListEvents events) {
  if (events.tableRebuilt) {
    app.loop.undoMarks.clear();
    resetView(app);
    resetTraffic(app);
    drawAkaLine(app);
    drawModeLabel(app);
  }
  if (events.akaChanged) refreshReplies(app);
}

// The reference points into the pending table while there is one; it must not be kept across
// takePendingTable, which destroys that table.
const EntryTable& shownTable(const App& app) {
  return app.pendingTable ? app.pendingTable->firstRows : app.session.table;
}

void takePendingTable(App& app) {
  if (!app.pendingTable) return;
  PendingTable pending = std::move(*app.pendingTable);
  // From here shownTable answers with the session's table, and a second call returns at once.
  app.pendingTable.reset();
  takeTable(app.session, pending.lists, loadTable(pending.lists, app.session.threads));
}

ListEvents loadFirstTable(App& app) {
  Session& session = app.session;
  ListContents lists = readFirstTableLists(session);
  std::size_t pageSize = static_cast<std::size_t>(pageRows(app.console));
  // Without first rows to show, the whole table is loaded below and nothing is left pending.
  if (std::optional<EntryTable> rows = loadFirstRows(lists, pageSize, session.threads)) {
    app.pendingTable = PendingTable{std::move(*rows), std::move(lists)};
    // takeTable has not run on this path, so the mode is set here.
    session.fileScanMode = false;
    return ListEvents{.tableRebuilt = true, .akaChanged = true};
  }
  ListEvents events = takeTable(session, lists, loadTable(lists, session.threads));
  events.akaChanged = true;
  return events;
}

bool ScreenProgress::waiting(LockHolder holder, const std::string& lockFile, int seconds) {
  const ScreenTexts& t = texts(app_);
  std::string file = bounded(fileNameOf(lockFile), 20);
  char text[100];
  std::snprintf(text, sizeof text,
                holder == LockHolder::Tosser ? t.waitingForTosser : t.waitingForRequest,
                file.c_str(), seconds);
  // Must come before shownWidth_ changes: it wipes the old line by its own width, which may be
  // greater than the new one's.
  clear();
  shownWidth_ = std::min(static_cast<int>(std::strlen(text)), 70);
  drawClipped(app_.console, centredFrom(app_.console, shownWidth_), questionRow(app_.console),
              bounded(text, 70), kBlack, kLightGrey);
  app_.terminal.present();
  // Keys typed meanwhile are dropped; ESC among them stops the waiting, and
  // Ctrl+Z stops the program once the request is done.
  bool stop = false;
  while (app_.keyboard.keyWaiting()) {
    int key = app_.keyboard.readKey();
    // Once set, stop stays set, so ESC counts even when other keys follow it in the queue.
    stop = stop || key == kKeyEsc;
    if (key == kKeyCtrlZ) app_.keyBack = kKeyCtrlZ;
  }
  if (stop) clear();
  return !stop;
}

void ScreenProgress::writing() { clear(); }

void ScreenProgress::finishedStopped(const FinishedCommit& finished) {
  std::vector<std::string> names;
  for (const std::string& file : finished.files) names.push_back(fileNameOf(file));
  char text[100];
  const ScreenTexts& t = texts(app_);
  std::snprintf(text, sizeof text, finished.undone ? t.stoppedUndone : t.stoppedFinished,
                bounded(joined(names), 30).c_str());
  app_.stoppedNotice = text;
}

void ScreenProgress::clear() {
  // Width 0 means no line is shown, so clearing twice draws nothing the second time.
  if (shownWidth_ == 0) return;
  drawPattern(app_.console, centredFrom(app_.console, shownWidth_), questionRow(app_.console),
              shownWidth_);
  drawModeLabel(app_);
  shownWidth_ = 0;
}

CodePage listPage(const App& app) { return listCodePage(app.session); }

CodePage replyPage(const App&, const WaitingReply& reply) { return reply.codePage; }

std::u32string ownText(const App& app, std::string_view text) {
  return decodeText(text, texts(app).page);
}

int commandKey(const App& app, int key) {
  // 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'.
  if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
  // Keys that are no characters leave here, before keyCharacter is asked for one.
  if (!isCharacterKey(key)) return key;
  char32_t c = keyCharacter(key);
  for (const LayoutLetter& l : texts(app).layoutLetters)
    if (l.letter == c) return l.latin;
  return key;
}

}  // namespace tavimor
