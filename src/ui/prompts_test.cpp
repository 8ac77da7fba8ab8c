// Tests of the questions on row 23 and of the request they start.
#include "ui/prompts.h"

#include <algorithm>
#include <functional>

#include "netmail/netmail_base.h"
#include "tosser/tosser_lock.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using QuestionTest = UiTest;

// The text has one byte for each character, so its size, 24, is also its width on the screen; the
// centring counts on that.
const std::string kDiscard =
    "\x8E"
    "nderungen verwerfen J/N";  // 0x8E: A-umlaut
// The label takes columns 34 to 45, and the pattern fills the rest: 33 + 12 + 35 = 80. Tests
// compare the whole row with this to see that a question or notice left nothing behind.
const std::string kModeRow = pattern(33) + "AreaFix Mode" + pattern(35);

TEST_F(QuestionTest, QuestionIsCentredOnRow23AndRow23IsRestored) {
  struct Case {
    std::string text;
    int column;
  };
  // A text starts at column 40 minus half its length, rounded down: 21 characters start at 40 - 10
  // = 30, while 24 and 25 both start at 28.
  const Case cases[] = {
      {"NetMail erstellen J/N", 30}, {kDiscard, 28}, {"Netmail erstellen J/N/ESC", 28}};
  drawScreenFrame(app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int waits = 0;
    // Runs before each key is read, so the question must still be there, in its colours, after
    // every key that was ignored.
    keyboard.onWait = [&] {
      ++waits;
      int last = c.column + static_cast<int>(c.text.size()) - 1;
      EXPECT_EQ(console.text(c.column, last, 23), c.text);
      EXPECT_TRUE(coloured(console, c.column, last, 23, kBlack, kLightGrey));
    };
    keyboard.type("x<f1><enter> n");
    // The key comes back as it was typed; upper and lower case are only made equal for the
    // comparison with the answers.
    EXPECT_EQ(askQuestion(app, c.text), 'n');
    EXPECT_EQ(waits, 5);  // the other keys were ignored
    EXPECT_EQ(console.row(23), kModeRow);
    EXPECT_TRUE(coloured(console, 1, 33, 23, kLightBlue, kLightGrey));
    EXPECT_TRUE(coloured(console, 46, 80, 23, kLightBlue, kLightGrey));
  }
}

// An extended key is no letter, whatever its scan code: keypad plus (78, N)
// and F10 (68, D) answer nothing, and D asks nothing in the main loop.
TEST_F(QuestionTest, ExtendedKeysAreNoAnswersAndLettersNoExtendedKeys) {
  // Pressed before the j: if the extended key counted as the letter N, the question would return
  // its code instead of 'j'.
  keyboard.press(extendedKey('N'));
  keyboard.type("j");
  EXPECT_EQ(askQuestion(app, "NetMail erstellen J/N"), 'j');
  makeEntries(5);
  drawScreenFrame(app);
  int waits = 0;
  keyboard.onWait = [&] {
    ++waits;
    EXPECT_EQ(console.row(23), kModeRow) << "no question";
  };
  // The plus comes first so that changes are pending; a D taken for F10 would then put a question
  // on row 23 and fail the check before the next key.
  EXPECT_FALSE(runKeys("+D;"));
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(console.row(8).find("Einf/+"), std::string::npos) << "; is not F1: no help";
}

TEST_F(QuestionTest, DiscardAnsweredJBlanksTheScreenAndEndsTheLoop) {
  makeEntries(30);
  drawScreenFrame(app);
  EXPECT_TRUE(runKeys("+<esc>j"));
  // Tells the agreed discard from a plain ESC, which ends the loop without setting this flag.
  EXPECT_TRUE(app.loop.quitRequested);
  // Taking the question away draws the pattern and the mode label on row 23 again, so the screen
  // must be cleared after the answer, not before. A blank row 23 shows that order.
  for (int y = 1; y <= 25; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(console.row(y), std::string(80, ' '));
    EXPECT_TRUE(coloured(console, 1, 80, y, kBlack, kBlack));
  }
}

TEST_F(QuestionTest, DeclinedQuestionsKeepMarksAndPendingChanges) {
  makeEntries(30);
  drawScreenFrame(app);
  std::vector<std::string> asked;
  keyboard.onWait = [&] { asked.push_back(trimRightBlanks(console.text(28, 52, 23)).data()); };
  // Seven keys give seven looks at row 23. The questions are seen before their answers: F10's
  // before the first N and the first ESC (asked[2] and asked[4]), the discard question before the
  // last N (asked[6]). The first ESC only answers F10's question; the second asks about the
  // discard.
  EXPECT_FALSE(runKeys("+<f10>N<f10><esc><esc>N"));
  EXPECT_EQ(session.table.at(1).mark, "+");
  EXPECT_TRUE(app.loop.changesPending);
  EXPECT_FALSE(app.loop.quitRequested);
  EXPECT_EQ(console.row(23), kModeRow);
  // Stops here on a wrong count, because the lines below index up to asked[6].
  ASSERT_EQ(asked.size(), 7u);
  // The watched columns start at 28 but this question starts at 30, so two pattern characters come
  // before it. The discard question starts at 28 itself.
  const std::string netmail = pattern(2) + "NetMail erstellen J/N";
  EXPECT_EQ(asked[2].substr(0, netmail.size()), netmail);
  EXPECT_EQ(asked[4].substr(0, netmail.size()), netmail);
  EXPECT_EQ(asked[6].substr(0, 24), kDiscard);
}

using RequestTest = NodeTest;

TEST_F(RequestTest, F10AnsweredJWritesEverythingAndReloadsTheSameAka) {
  // Both rounds work on the same files, so the second builds on the first: NETMAIL holds one
  // message and then two, and AREASQ.DAT goes from 2 to 3.
  for (int aka : {1, 2}) {
    SCOPED_TRACE(aka);
    session.currentAka = aka;
    switchToAreaFixMode(session);
    std::string area = aka == 1 ? "LINUX" : "OTHER.SYSOP";
    int index = indexOf(area);
    ASSERT_GT(index, 0);
    drawScreenFrame(app);
    // The final ESC ends the loop without a question only because the request has cleared the
    // pending flag.
    EXPECT_TRUE(runKeys(downs(index - 1) + "+<f10>J<esc>"));
    EXPECT_EQ(session.currentAka, aka);
    EXPECT_FALSE(session.fileScanMode);
    EXPECT_FALSE(app.loop.changesPending);
    // The request reads the list again, which puts the bar back on entry 1; the ordered area now
    // has the mark of a subscribed one.
    EXPECT_EQ(app.view.currentIndex, 1);
    EXPECT_EQ(session.table.at(index).mark, "*");
    EXPECT_EQ(console.text(3, 2 + int(area.size()), 3 + index), area);
    EXPECT_TRUE(coloured(console, 3, 78, 3 + index, kGreen, kBlack));
    EXPECT_NE(fs.read("SQUISH.CFG").find("EchoArea " + area), std::string::npos);
    EXPECT_EQ(fs.read("AREASQ.DAT"), aka == 1 ? "2" : "3");
    EXPECT_EQ(fs.listDirectory("NETMAIL").size(), static_cast<std::size_t>(aka));
  }
  std::vector<std::string> files = fs.listDirectory("");
  EXPECT_EQ(std::count_if(files.begin(), files.end(),
                          [](const std::string& f) { return f.ends_with("old"); }),
            2);  // one backup of each rewritten list
}

TEST_F(RequestTest, CtrlAWithPendingChangesAsksAndActsOnTheAnswer) {
  struct Case {
    const char* keys;
    int aka;
    bool pending;
    int netmails;
  };
  // ESC stays on the AKA with its marks, n moves on and drops them, J writes the netmail and then
  // moves on. NETMAIL is not emptied between the cases, so a case put after the last one would
  // have to count its message too.
  const Case cases[] = {
      {"+<ctrl-a><esc>", 1, true, 0},
      {"+<ctrl-a>n", 2, false, 0},
      {"+<ctrl-a>J", 2, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    session.currentAka = 1;
    switchToAreaFixMode(session);
    app.loop = LoopState{};
    drawScreenFrame(app);
    int questions = 0;
    // The comparison adds 1 for each key read while exactly this question is shown. Its 25
    // characters fill columns 28 to 52.
    keyboard.onWait = [&] { questions += console.text(28, 52, 23) == "Netmail erstellen J/N/ESC"; };
    runKeys(c.keys);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(session.currentAka, c.aka);
    EXPECT_EQ(app.loop.changesPending, c.pending);
    // After n and J this is the first entry of AKA 2, which has no mark; only after ESC is it
    // still the entry that was marked.
    EXPECT_EQ(session.table.at(1).mark, c.pending ? "+" : " ");
    EXPECT_EQ(fs.listDirectory("NETMAIL").size(), static_cast<std::size_t>(c.netmails));
    EXPECT_EQ(console.row(23), kModeRow);
  }
}

TEST_F(RequestTest, RefusedRequestShowsWhyAndKeepsMarksAndPendingChanges) {
  session.settings.SQUISHPATH = "";
  session.settings.CRASHMAILPREFS = "CM.PREFS";
  fs.write("CM.PREFS", "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n");
  // This file is the tosser's lock. Nothing in the test takes it away, so the request waits its
  // full time and is then refused.
  fs.write("CM.PREFS.busy", "");
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  const std::string notice = "Tosser l\x84uft (CM.PREFS.busy), nichts ge\x84ndert";
  bool shown = false;
  keyboard.onWait = [&] {
    int x = 40 - static_cast<int>(notice.size()) / 2;
    // The hook runs before every key, and most of them find another row 23. The colours are
    // checked only while the notice is up, and shown proves that this happened.
    if (console.text(x, x + static_cast<int>(notice.size()) - 1, 23) != notice) return;
    shown = true;
    EXPECT_TRUE(
        coloured(console, x, x + static_cast<int>(notice.size()) - 1, 23, kBlack, kLightGrey));
  };
  EXPECT_FALSE(runKeys(downs(index - 1) + "+<f10>J<down>"));
  EXPECT_TRUE(shown);
  // One sleep for each second of waiting, recorded by the test's clock.
  EXPECT_EQ(clock.sleeps.size(), static_cast<std::size_t>(kLockWaitSeconds));
  EXPECT_EQ(console.row(23), kModeRow);
  EXPECT_EQ(session.table.at(index).mark, "+");
  EXPECT_TRUE(app.loop.changesPending);
  EXPECT_EQ(app.view.currentIndex, index) << "the key that ends the notice does nothing else";
  EXPECT_TRUE(fs.listDirectory("NETMAIL").empty());
}

// Watches row 23 for notice, centred as the notices are.
std::function<void()> watchFor(const Console& console, const std::string& notice, bool& shown) {
  // The notice is copied because callers pass temporary strings, but console and shown are held by
  // reference and must live as long as the hook is set. Once shown is true it stays true, so a
  // test that watches a second time has to reset it.
  return [&console, notice, &shown] {
    int x = 40 - static_cast<int>(notice.size()) / 2;
    shown = shown || console.text(x, x + static_cast<int>(notice.size()) - 1, 23) == notice;
  };
}

// While the tosser holds its lock, row 23 says so and how long the request
// still waits; ESC stops the waiting, and the request is refused as when the
// time is up.
TEST_F(RequestTest, WaitingForTheTosserIsShownAndEscStopsIt) {
  session.settings.LANGUAGE = "EN";
  session.settings.SQUISHPATH = "";
  session.settings.CRASHMAILPREFS = "CM.PREFS";
  fs.write("CM.PREFS", "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n");
  fs.write("CM.PREFS.busy", "");
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "ESC" : "waited out");
    switchToAreaFixMode(session);
    app.loop = LoopState{};
    clock.sleeps.clear();
    drawScreenFrame(app);
    std::vector<std::string> rows;
    // Runs at each sleep, when the row for that second is already drawn. ESC is put in at the
    // first sleep only, so it arrives while the request is waiting and not before.
    clock.onSleep = [&] {
      rows.push_back(console.text(1, 80, 23));
      if (esc && rows.size() == 1) {
        keyboard.typeAhead("<esc>");  // pressed during the first second
        keyboard.type("x");           // and a key for the notice
      }
    };
    bool refused = false;
    keyboard.onWait = watchFor(console, "Tosser running (CM.PREFS.busy), nothing changed", refused);
    // With ESC, the x that takes the notice away comes from the sleep hook; otherwise it follows Y
    // here.
    EXPECT_FALSE(runKeys(esc ? "+<f10>Y" : "+<f10>Yx"));
    EXPECT_TRUE(refused);
    // ESC is noticed after the sleep in which it was pressed, so one sleep is counted instead of
    // all of them.
    EXPECT_EQ(clock.sleeps.size(), esc ? 1u : static_cast<std::size_t>(kLockWaitSeconds));
    if (!esc) {
      // The countdown names the seconds left before each sleep: the first of the five rows says 5
      // s, the last 1 s. The size is checked first because rows[4] is read below.
      ASSERT_EQ(rows.size(), 5u);
      EXPECT_NE(rows[0].find("Waiting for the tosser (CM.PREFS.busy): 5 s more, ESC stops"),
                std::string::npos)
          << rows[0];
      EXPECT_NE(rows[4].find(": 1 s more"), std::string::npos) << rows[4];
    }
    EXPECT_EQ(session.table.at(1).mark, "+");
    EXPECT_TRUE(fs.listDirectory("NETMAIL").empty());
  }
}

TEST_F(RequestTest, AnotherRequestRunningIsShownAndNothingIsWritten) {
  struct Case {
    const char* language;
    const char* keys;
    std::string notice;
    bool lockable;  // false: the lock file cannot be made at all
  } cases[] = {
      {"DE", "+<f10>J<down>", "Andere Anforderung l\x84uft, nichts ge\x84ndert", true},
      {"EN", "+<f10>Y<down>", "Another request is running, nothing changed", true},
      {"EN", "+<f10>Y<down>", "Cannot make the lock file tavimor.lck, nothing changed", false},
  };
  // Held through the first two cases, so the request finds its lock taken by another holder.
  std::unique_ptr<FileLock> other = fs.tryLock(kRequestLock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // The last case needs a lock file that cannot be made: the held lock is let go, its file
    // removed and something put there that cannot be locked. The lock is not taken again, so cases
    // that need it held must come before this one.
    if (!c.lockable && other) {
      other.reset();
      fs.remove(kRequestLock);
      fs.makeSpecial(kRequestLock);
    }
    session.settings.LANGUAGE = c.language;
    switchToAreaFixMode(session);
    app.loop = LoopState{};
    clock.sleeps.clear();
    drawScreenFrame(app);
    bool shown = false;
    keyboard.onWait = watchFor(console, c.notice, shown);
    EXPECT_FALSE(runKeys(c.keys));
    EXPECT_TRUE(shown);
    // Another holder may finish, so the request waits for it; when the lock file cannot be made,
    // waiting would not help and there is no sleep at all.
    EXPECT_EQ(clock.sleeps.size(), c.lockable ? static_cast<std::size_t>(kRequestWaitSeconds) : 0u);
    EXPECT_EQ(session.table.at(1).mark, "+");
    EXPECT_TRUE(app.loop.changesPending);
    EXPECT_TRUE(fs.listDirectory("NETMAIL").empty());
    // The backup is made when the list is rewritten, so its absence shows that the request stopped
    // before that.
    EXPECT_FALSE(fs.exists("AREAS.old"));
  }
}

TEST_F(RequestTest, ListChangedOnDiskIsReadAnewAndNotOverwritten) {
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  const std::string newer = "*FIDONEWS  FidoNet news\r\n LINUX  Linux talk\r\n LATER  Added\r\n";
  // Written after the session has read the list, so the table and the file differ when the request
  // starts.
  fs.write("AREAS.LST", newer);
  bool shown = false, newTableShown = false;
  auto watch = watchFor(console, "AREAS.LST wurde ge\x84ndert und neu eingelesen", shown);
  // Calls the first watcher before it looks for the new entry, so that shown is already true on
  // the wait at which the notice appears. The new table has to be on the screen during the notice,
  // not only after it.
  keyboard.onWait = [&] {
    watch();
    // While the notice is up, the screen shows the new table already.
    newTableShown =
        newTableShown || (shown && console.text(1, 80, 12).find("LATER") != std::string::npos);
  };
  EXPECT_FALSE(runKeys(downs(index - 1) + "+<f10>J<down>"));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(newTableShown);
  // Reading the list again puts the bar on entry 1; the Down that ends the notice is handed back
  // to the loop and moves it to 2. Other refusals swallow that key.
  EXPECT_EQ(app.view.currentIndex, 2) << "the key that takes the notice away acts";
  EXPECT_EQ(fs.read("AREAS.LST"), newer);
  EXPECT_FALSE(fs.exists("AREAS.old"));
  EXPECT_TRUE(fs.listDirectory("NETMAIL").empty());
  EXPECT_GT(indexOf("LATER"), 0) << "the table shows the list on disk";
  // The mark was made on the old list and is gone, although LINUX is in the new one too.
  EXPECT_EQ(session.table.at(indexOf("LINUX")).mark, " ");
  EXPECT_FALSE(app.loop.changesPending);
}

// After a request row 24 says what was written, until the next key.
TEST_F(RequestTest, Row24SaysWhatTheRequestWroteUntilTheNextKey) {
  session.settings.LANGUAGE = "EN";
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  std::vector<std::string> rows;
  keyboard.onWait = [&] { rows.push_back(console.text(1, 80, 24)); };
  // Marks LINUX and the entry above it, so the netmail has two lines and the plural text is used;
  // one line has a text of its own.
  EXPECT_FALSE(runKeys(downs(index - 1) + "+<up>+<f10>Y<down><down>"));
  ASSERT_GE(rows.size(), 3u);
  // The row before the last was taken while the loop waited for the first Down after the request.
  // That Down clears the summary, so the wait for the second sees only the pattern.
  EXPECT_EQ(
      rows[rows.size() - 2],
      pattern(1) + " Written: 2.msg with 2 lines; tosser: 1 defined, 0 taken out " + pattern(18));
  EXPECT_EQ(rows.back(), pattern(80));
}

// P shows what F10 and J would write, and writes nothing.
TEST_F(RequestTest, PreviewShowsTheNetmailTheTosserLinesAndTheFiles) {
  session.settings.LANGUAGE = "EN";
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  // Names and contents of the files as they were, to prove at the end that the preview wrote
  // nothing.
  std::map<std::string, std::string> before = fs.contents();
  std::vector<std::string> windows;
  // Keeps the window's area as it is before each key, one string for each wait, so its pages can
  // be compared after the loop.
  keyboard.onWait = [&] {
    std::string shown;
    for (int y = 6; y <= 19; ++y) shown += console.text(8, 73, y) + "\n";
    windows.push_back(shown);
  };
  EXPECT_FALSE(runKeys(downs(index - 1) + "+p<pgdn><esc><down>"));
  ASSERT_GE(windows.size(), 3u);
  // The last three waits are those before PgDn, ESC and Down: the first page of the preview, its
  // second page, and the screen after it was closed.
  const std::string& first = windows[windows.size() - 3];
  EXPECT_NE(first.find("Preview of the request"), std::string::npos) << first;
  EXPECT_NE(first.find("Netmail NETMAIL/2.msg to AreaFix (2:2400/100):"), std::string::npos)
      << first;
  // The two spaces are the preview's indent and the plus is part of the netmail line. In the
  // tosser's lines below, the plus is the preview's own sign for a line to be added.
  EXPECT_NE(first.find("  +LINUX"), std::string::npos) << first;
  EXPECT_NE(first.find("Tosser SQUISH.CFG:"), std::string::npos) << first;
  EXPECT_NE(first.find("  + EchoArea LINUX"), std::string::npos) << first;
  const std::string& second = windows[windows.size() - 2];
  EXPECT_NE(second.find("Files that change:"), std::string::npos) << second;
  EXPECT_NE(second.find("  ./AREASQ.DAT"), std::string::npos) << second;
  EXPECT_EQ(fs.contents(), before);
  // The preview leaves the mark and the pending flag alone, so F10 can still send the same
  // request.
  EXPECT_EQ(session.table.at(index).mark, "+");
  EXPECT_TRUE(app.loop.changesPending);
}

TEST_F(RequestTest, NoticeAfterARequestNamesAreasTheTosserDefinesAlready) {
  // The tosser has LINUX already while the list does not show it as subscribed, so the request
  // finds nothing to add for it.
  fs.write("SQUISH.CFG", "EchoArea LINUX  .\\MSGBASE\\AR000001  -$  2:2400/100\r\n");
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  std::vector<std::string> texts;
  // The notice has 22 characters, so it starts at 40 - 11 = 29 and ends at column 50.
  keyboard.onWait = [&] { texts.push_back(console.text(29, 50, 23)); };
  // Marks LINUX and the entry after it. The ESC at the end takes the notice away and does not
  // reach the loop, so runKeys is false.
  EXPECT_FALSE(runKeys(downs(index - 1) + "+<down>+<f10>J<esc>"));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Schon definiert: LINUX"), texts.end());
  EXPECT_EQ(console.row(23), kModeRow);
  EXPECT_FALSE(app.loop.changesPending);
  EXPECT_EQ(session.table.at(index).mark, "*");
  // The area that is already defined does not hold up the other one, which is entered as usual.
  EXPECT_NE(fs.read("SQUISH.CFG").find("EchoArea TOSSERS"), std::string::npos);
}

// CrashMail II carries no file areas: a FileScan request is sent, and the
// notice says why its prefs stay as they are.
TEST_F(RequestTest, FileScanRequestSaysCrashmailCarriesNoFileAreas) {
  struct Case {
    const char* language;
    const char* keys;
    std::string notice;
  } cases[] = {
      {"DE", "+<f10>J<down>",
       "CrashMail II f\x81hrt keine File-Areas: Konfiguration unver\x84ndert"},
      {"EN", "+<f10>Y<down>",
       "CrashMail II carries no file areas: its configuration left unchanged"},
  };
  const std::string prefs = "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    setUpNode();
    session.settings.LANGUAGE = c.language;
    session.settings.SQUISHPATH = "";
    session.settings.CRASHMAILPREFS = "CM.PREFS";
    fs.write("CM.PREFS", prefs);
    switchToFileScanMode(session);
    app.loop = LoopState{};
    drawScreenFrame(app);
    bool shown = false;
    keyboard.onWait = watchFor(console, c.notice, shown);
    // Counted before the keys, so the check below is for one new message, whatever the folder
    // held.
    std::size_t netmails = fs.listDirectory("NETMAIL").size();
    EXPECT_FALSE(runKeys(downs(indexOf("NODELIST") - 1) + c.keys));
    EXPECT_TRUE(shown);
    EXPECT_EQ(fs.listDirectory("NETMAIL").size(), netmails + 1);
    // The request goes out, but the tosser's file must stay the same to the byte.
    EXPECT_EQ(fs.read("CM.PREFS"), prefs);
    EXPECT_FALSE(app.loop.changesPending);
  }
}

// CrashMail II 1.7 misreads JAM netmail: where it keeps the netmail in a
// JAM base, the first request of the run says so, the next ones do not.
TEST_F(RequestTest, CrashmailWithJamNetmailIsToldOnceARun) {
  session.settings.SQUISHPATH = "";
  session.settings.CRASHMAILPREFS = "CM.PREFS";
  fs.write("CM.PREFS", "AKA 2:2400/100.5\nNODE 2:2400/100 \"\" \"\"\n");
  // Both entries name the same JAM base, so the two requests below write to one place.
  session.settings.netmailAreas.assign(2, NetmailArea{"NETMAIL/netmail", NetmailKind::Jam});
  switchToAreaFixMode(session);
  drawScreenFrame(app);
  const std::string notice =
      "CrashMail II 1.7 liest JAM-Netmail falsch: NETMAIL besser als *.MSG-Ordner";
  bool shown = false;
  keyboard.onWait = watchFor(console, notice, shown);
  int index = indexOf("LINUX");
  EXPECT_FALSE(runKeys(downs(index - 1) + "+<f10>J<down>"));
  EXPECT_TRUE(shown);
  // The watcher never sets this back to false itself; without the reset the second check would see
  // the first notice.
  shown = false;
  // The flag that the notice was told is in app.loop, so the loop state must not be renewed
  // between the two requests.
  EXPECT_FALSE(runKeys("<down>+<f10>J<down>"));
  EXPECT_FALSE(shown);
  // Both requests wrote their message, so the notice was missing because it had been told, not
  // because the second request failed.
  EXPECT_EQ(baseMessages(readBaseFiles(fs, {"NETMAIL/netmail", NetmailKind::Jam})).size(), 2u);
}

// A mark set and taken back again leaves changes pending but nothing to
// send: F10 says so and writes nothing, Ctrl+A moves on without asking.
TEST_F(RequestTest, NothingMarkedIsNothingToSend) {
  switchToAreaFixMode(session);
  int index = indexOf("LINUX");
  drawScreenFrame(app);
  const std::vector<std::string> files = fs.files();
  bool shown = false;
  keyboard.onWait = watchFor(console, "Nichts zu senden: keine Area markiert", shown);
  // Minus marks LINUX and Space takes the mark back, which leaves the pending flag set. F10
  // therefore acts, finds no marks, says so and clears the flag; the Down only ends the notice.
  EXPECT_FALSE(runKeys(downs(index - 1) + "- <f10><down>"));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(app.loop.changesPending);
  EXPECT_EQ(fs.files(), files);
  EXPECT_EQ(console.row(23), kModeRow);
  int questions = 0;
  // Replaces the watcher for the notice: from here on, only the question of Ctrl+A is counted.
  keyboard.onWait = [&] { questions += console.text(28, 52, 23) == "Netmail erstellen J/N/ESC"; };
  // The same two keys set the pending flag again without leaving a mark, so Ctrl+A has nothing to
  // ask about and goes straight to AKA 2.
  EXPECT_FALSE(runKeys("- <ctrl-a>"));
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(session.currentAka, 2);
  EXPECT_EQ(fs.files(), files);
}

}  // namespace
}  // namespace tavimor
