// The interactive program's state: the session, the view, the main loop's
// flags and the platform it draws on and reads keys from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/modes.h"
#include "arealist/session.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/part_reader.h"
#include "platform/terminal.h"
#include "replies/waiting_replies.h"
#include "request/area_traffic.h"
#include "request/request.h"
#include "ui/texts.h"

namespace tavimor {

/// Which entries the page shows and where the cursor bar is.
struct View {
  int topIndex = 1;      // entry on the first row of the page
  int bottomIndex = 18;  // last position of the page
  int currentIndex = 1;  // entry under the cursor bar
  int cursorRow = 1;     // row of the bar in the list window, 1..18
};

struct LoopState {
  // Per entry index, the mark it had when the table was read, kept when the
  // sysop first marks it; kNoUndoMark where it was not marked since.
  std::vector<char> undoMarks;
  bool changesPending = false;  // a mark was set since the last request
  bool quitRequested = false;   // the sysop agreed to discard and leave
  bool jamNetmailTold = false;  // CrashMail II's fault with JAM netmail was said

  static constexpr char kNoUndoMark = 0;
  /// The mark entry i (1-based) had when the table was read, if it was
  /// marked since; kNoUndoMark otherwise.
  char undoMark(int i) const;
  /// Keeps mark as entry i's mark as read, unless one is kept already.
  void keepUndoMark(int i, char mark);
};

struct App;

/// What the screen shows of a running request: while it waits for a lock,
/// row 23 says for what and how long still, and ESC stops the waiting.
class ScreenProgress : public RequestProgress {
 public:
  explicit ScreenProgress(App& app) : app_(app) {}
  bool waiting(LockHolder holder, const std::string& lockFile, int seconds) override;
  void writing() override;
  /// Noted, to be said on row 23 before the main loop reads its next key.
  void finishedStopped(const FinishedCommit& finished) override;
  /// Takes the waiting line off row 23, if it is there.
  void clear();

 private:
  App& app_;
  int shownWidth_ = 0;  // the width of the waiting line on row 23; 0: none
};

/// A table whose first rows are on the screen before the whole of it is
/// read; the session gets it whole.
struct PendingTable {
  EntryTable firstRows;
  ListContents lists;  // what the whole table is read from
};

/// The traffic of the table's areas as far as it is read: planned once the
/// table is whole, the figures read between keys.
struct TrafficState {
  std::optional<bool> available;  // the tosser carries the mode's areas; none: not asked yet
  bool column = false;            // below 100 columns the description column shows it
  bool planned = false;           // areas holds the table's defined areas
  TrafficPlan areas;              // in table order, the first areas.read() with their figures
};

struct App {
  App(Session& s, Console& c, Keyboard& k, Terminal& t, Clock& clk, PartReader& p)
      : session(s), console(c), keyboard(k), terminal(t), clock(clk), parts(p), progress(*this) {}

  Session& session;
  Console& console;
  Keyboard& keyboard;
  Terminal& terminal;
  Clock& clock;
  PartReader& parts;  // where the figures of the areas' bases are read
  View view;
  LoopState loop;
  std::vector<WaitingReply> waitingReplies;  // the robot's replies for the current AKA
  std::string netmailProblem;                // why the netmail base could not be read
  std::vector<std::string> tooLargeReplies;  // replies not read: their text is over 1 MB
  ScreenProgress progress;
  std::optional<PendingTable> pendingTable;  // the first table, while it is read
  std::optional<int> keyBack;                // a key read already, to be read again
  bool summaryShown = false;                 // row 24 says what a request wrote
  std::string stoppedNotice;                 // a stopped change finished: said before the next key
  TrafficState traffic;
};

/// The table the screen shows: the first rows of the pending table, else the session's.
const EntryTable& shownTable(const App& app);

/// The first table of the run (AreaFix mode of AKA 1): of a long plain list
/// the first page is read first, to be shown; the whole table is read once it
/// is on the screen, before the first key.
ListEvents loadFirstTable(App& app);

/// Gives the session the pending table whole, if there is one: the first
/// table's first page is on the screen, and a key may need the whole of it.
void takePendingTable(App& app);

/// Brings the screen in line with what an operation did to the table: a
/// rebuilt table starts at its first entry, with its AKA line and mode label,
/// its traffic read anew; another AKA has its own waiting replies.
void followList(App& app, ListEvents events);

/// The screen texts of the language the settings ask for.
inline const ScreenTexts& texts(const App& app) {
  return screenTexts(app.session.settings.LANGUAGE);
}

/// The code page of the current AKA's lists: the names and descriptions of the table.
CodePage listPage(const App& app);
/// The code page of a reply's text (its sender, subject and lines): its CHRS
/// kludge's, else the AKA's.
CodePage replyPage(const App& app, const WaitingReply& reply);
/// The program's own text (in its language's page) as the screen shows it.
std::u32string ownText(const App& app, std::string_view text);
/// A key as the command it stands for: a Latin capital as its small letter,
/// a letter of the language's keyboard layout (ScreenTexts::layoutLetters) as
/// its Latin command letter, any other key as it is.
int commandKey(const App& app, int key);

}  // namespace tavimor
