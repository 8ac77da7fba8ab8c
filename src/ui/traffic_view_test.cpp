// The traffic on the screen: read after the first frame and only while no
// key waits, T in the description column, its own column from 100 columns
// on, silent and waiting areas in their colour, a new table read anew, and
// the texts of every language fitting the column.
#include "ui/traffic_view.h"

#include "netmail/squish_base.h"
#include "support/traffic_plans.h"
#include "ui/list_view.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

constexpr int kFirstRow = 4;  // the list's first row: LINUX, the first area

// A point whose Squish configuration keeps LINUX (two messages, the newest
// of 2027-01-02), OLD (nothing since 2026), QUIET (ordered on 2026-12-20, no
// base yet) and PASSED (passed through); NEW is not defined. Today is
// 2027-01-10, the language English. GONE is linked, not defined.
class TrafficTest : public UiTest {
 protected:
  TrafficTest() {
    // The order of these lines gives the area numbers the tests use, from LINUX as 1 to GONE as 6.
    fs.write("AREAS.LST",
             "*LINUX  Linux talk\r\n*OLD  Old times\r\n*QUIET  Quiet area\r\n"
             "*PASSED  Passed on\r\n NEW  New area\r\n*GONE  Gone\r\n");
    // NEW and GONE have no line here, which is what makes them not defined; the -0 flag makes
    // PASSED a passthrough area.
    fs.write("SQUISH.CFG",
             "EchoArea LINUX  MSGBASE\\LINUX  -$  2:2400/100\r\n"
             "EchoArea OLD    MSGBASE\\OLD    -$  2:2400/100\r\n"
             "EchoArea QUIET  MSGBASE\\QUIET  -$  2:2400/100\r\n"
             "EchoArea PASSED MSGBASE\\PASSED -0  2:2400/100\r\n");
    fs.mkdir("MSGBASE");
    writeBase("MSGBASE/LINUX", {"20 Dec 26  10:00:00", "02 Jan 27  18:00:00"});
    writeBase("MSGBASE/OLD", {"03 Mar 26  10:00:00"});
    // The recorded request gives QUIET its order date. It carries the same address as the AKA set
    // below.
    RecordedRequest order;
    order.when = "2026-12-20 10:00:00";
    order.origAddr = "2:2400/100.5";
    order.sent = {"+QUIET"};
    fs.write("tavimor.req", formatRecordEntry(order));
    Settings& s = session.settings;
    s.LANGUAGE = "EN";
    s.SQUISHPATH = "SQUISH.CFG";
    s.MSGBASE = "MSGBASE";
    s.akaCount = 1;
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().DESTADDR = "2:2400/100";
    session.aka().AREAFIXLIST = "AREAS.LST";
    // A fixed clock keeps the silent and waiting marks independent of the day the tests run.
    clock.time = {2027, 1, 10, 12, 0, 0};
    switchToAreaFixMode(session);
    resetView(app);
    session.fileScanMode = false;
  }

  void writeBase(const std::string& path, const std::vector<std::string>& dates) {
    // The base is built in memory: each message is appended as a set of writes, which are carried
    // out on the two strings before both are stored as files.
    SquishFiles files = newSquishBase("b");
    for (const std::string& date : dates) {
      StoredMessage m;
      m.fromUserName = "Up Sysop";
      m.toUserName = "All";
      m.subject = "Hello";
      m.dateTime = date;
      BaseChange change = appendToSquish(files, "b", m);
      // The hidden writes are applied before the revealing ones, and both sets are needed for the
      // message to count.
      for (const auto* writes : {&change.hidden, &change.reveal})
        for (const InPlaceWrite& w : *writes) {
          std::string& file = w.file.ends_with(".sqd") ? files.data : files.index;
          // The string grows first, because replace throws when the offset lies past its end; a
          // write of 10 bytes at 256 needs 266.
          if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
          file.replace(w.offset, w.bytes.size(), w.bytes);
        }
    }
    fs.write(path + ".sqd", files.data);
    fs.write(path + ".sqi", files.index);
  }

  // Areas count from 1 and stand below the command entries, so area 1 is on row 4 when there are
  // none. It holds only while the list is not scrolled.
  int rowOf(int area) const { return kFirstRow + session.commandCount() + area - 1; }
  std::string description(int area, int width = 80) {
    return trimmed(console.text(43, width - 2, rowOf(area)));
  }
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
  // is erased.
  static std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }
};

TEST_F(TrafficTest, FiguresAreReadAfterTheFirstFrameIsShown) {
  // Passes each call on to the real reader and runs onOpen before a file is opened, so the test
  // can tell what had happened on the screen by then.
  struct Watched : PartReader {
    test::FileSystemParts& inner;
    std::function<void()> onOpen;
    explicit Watched(test::FileSystemParts& p) : inner(p) {}
    FileFacts factsOf(const std::string& n) override { return inner.factsOf(n); }
    std::unique_ptr<ReadOnlyFile> open(const std::string& n) override {
      onOpen();
      return inner.open(n);
    }
    FolderNames listFolder(const std::string& d, std::size_t l) override {
      return inner.listFolder(d, l);
    }
  } watched(parts);
  // The fixture's app is bound to the plain reader, so this test needs an App of its own over the
  // same session, console and terminal.
  App watchedApp(session, console, keyboard, terminal, clock, watched);
  resetView(watchedApp);
  // Stays -1 until the first file is opened, and only that first opening is recorded. If no file
  // were opened at all, the last check would fail too.
  int presentsAtFirstOpen = -1;
  watched.onOpen = [&] {
    if (presentsAtFirstOpen < 0) presentsAtFirstOpen = terminal.presents;
  };
  // By the time the loop waits for a key the figures have been filled in, so OLD already has its
  // silent colour while the descriptions still stand.
  keyboard.onWait = [&] {
    EXPECT_EQ(trimmed(console.text(43, 78, rowOf(1))), "Linux talk");
    EXPECT_EQ(console.fgAt(3, rowOf(2)), kSilentColour) << "OLD, silent, filled in";
  };
  keyboard.type("<esc>");
  runMainLoop(watchedApp);
  EXPECT_GE(presentsAtFirstOpen, 1) << "a base was read before the first frame was shown";
}

TEST_F(TrafficTest, TShowsTheTrafficInTheDescriptionColumnAndBack) {
  keyboard.onWait = [&] { EXPECT_EQ(description(1), "Linux talk"); };
  // runKeys gives false when the keys run out with the loop still running, which is what is wanted
  // here.
  ASSERT_FALSE(runKeys("t"));
  EXPECT_EQ(description(1), "2 msgs, last 2027-01-02");
  EXPECT_EQ(description(2), "1 msg, last 2026-03-03");
  // QUIET has no base, so its text comes from the order date and not from a count.
  EXPECT_EQ(description(3), "no mail since ordered 2026-12-20");
  EXPECT_EQ(description(4), "passthrough");
  EXPECT_EQ(description(5), "") << "neither linked nor defined";
  EXPECT_EQ(description(6), "not defined") << "linked, not defined";
  // The hook expects the description, but the traffic is in its place when the second run begins,
  // so it must go first.
  keyboard.onWait = nullptr;
  ASSERT_FALSE(runKeys("t"));
  EXPECT_EQ(description(1), "Linux talk");
}

TEST_F(TrafficTest, SilentAndWaitingAreasHaveTheirColour) {
  ASSERT_FALSE(runKeys("<down>"));
  for (int x : {3, 42, 43})
    EXPECT_EQ(console.fgAt(x, rowOf(1)), kGreen) << "LINUX, mail this month";
  // The whole row is checked, so name, gap and description must all have the silent colour.
  EXPECT_TRUE(coloured(console, 3, 78, rowOf(2), kSilentColour, kBlack)) << "OLD";
  EXPECT_TRUE(coloured(console, 3, 78, rowOf(3), kSilentColour, kBlack)) << "QUIET";
  // A passthrough area keeps no mail here, so it gets no mark and stays green like other linked
  // areas.
  EXPECT_EQ(console.fgAt(3, rowOf(4)), kGreen) << "PASSED";
  EXPECT_EQ(console.fgAt(3, rowOf(5)), kWhite) << "NEW";
  EXPECT_EQ(console.fgAt(2, rowOf(2)), kLightCyan) << "the mark keeps its colour";
  // The bar stays light red on a silent area.
  std::string downs;
  // One Down has been typed already; one more for each command entry brings the bar to the second
  // area, OLD.
  for (int i = 0; i < session.commandCount(); ++i) downs += "<down>";
  ASSERT_FALSE(runKeys(downs));
  EXPECT_EQ(app.view.currentIndex, session.firstAreaSlot() + 1);
  EXPECT_EQ(console.fgAt(3, rowOf(2)), kLightRed);
}

// From 100 columns on the traffic stands in its own column after a shorter
// description; T changes nothing there.
TEST_F(TrafficTest, AWideScreenShowsBothColumns) {
  // 100 is the smallest width at which the traffic gets its own column.
  terminal.terminalSize = {100, 30};
  fitConsoleToTerminal(app);
  ASSERT_FALSE(runKeys("<down>"));
  EXPECT_EQ(trimmed(console.text(43, 63, rowOf(1))), "Linux talk");
  // Column 64 is the blank counted in kTrafficColumn; the text has columns 65 to 98, which are the
  // other 34 of its 35.
  EXPECT_EQ(console.text(64, 64, rowOf(1)), " ");
  EXPECT_EQ(trimmed(console.text(65, 98, rowOf(1))), "2 msgs, last 2027-01-02");
  EXPECT_EQ(console.text(99, 99, rowOf(1)), " ");
  EXPECT_EQ(trimmed(console.text(65, 98, rowOf(3))), "no mail since ordered 2026-12-20");
  // T still flips the flag, but trafficInsteadOfDescription is false from 100 columns on, so the
  // description stays.
  ASSERT_FALSE(runKeys("t"));
  EXPECT_EQ(trimmed(console.text(43, 63, rowOf(1))), "Linux talk");
}

// A key typed while the figures are read is taken first; they are read on after it.
TEST_F(TrafficTest, AWaitingKeyGoesFirst) {
  // With a key waiting from the start, fillInTraffic leaves its loop before planning, so no base
  // has been opened when that key is taken.
  keyboard.typeAhead("<down>");
  keyboard.onWait = [&] { EXPECT_EQ(parts.opened(), std::vector<std::string>{}); };
  ASSERT_FALSE(runKeys(""));
  EXPECT_EQ(app.view.cursorRow, 2);
  EXPECT_EQ(app.traffic.areas.read(), app.traffic.areas.size());
  // LINUX, OLD, QUIET and PASSED are in the plan; NEW and GONE are left out of it.
  EXPECT_EQ(app.traffic.areas.size(), 4u) << "the defined ones";
}

TEST_F(TrafficTest, ANewTableIsReadAnewAndNoTosserMeansNoTraffic) {
  // Even without a key the loop fills in the traffic before it runs dry.
  ASSERT_FALSE(runKeys(""));
  ASSERT_TRUE(app.traffic.planned);
  followList(app, ListEvents{.tableRebuilt = true});
  EXPECT_FALSE(app.traffic.planned);
  // The availability is kept per table, so a second rebuilt table is needed before the missing
  // path is noticed.
  session.settings.SQUISHPATH.clear();
  followList(app, ListEvents{.tableRebuilt = true});
  ASSERT_FALSE(runKeys("t"));
  EXPECT_FALSE(trafficAvailable(app));
  EXPECT_EQ(description(1), "Linux talk") << "T shows the description without a tosser";
  // QUIET has no files and PASSED no base, so only two bases are opened, each with its data and
  // its index file.
  const std::vector<std::string> opened = {"MSGBASE\\LINUX.sqd", "MSGBASE\\LINUX.sqi",
                                           "MSGBASE\\OLD.sqd", "MSGBASE\\OLD.sqi"};
  EXPECT_EQ(parts.opened(), opened) << "read once, for the first table";
}

// The texts of a figure in each language, each within the traffic column.
TEST_F(TrafficTest, EveryLanguagesTrafficFitsTheColumn) {
  BaseFigure many;
  many.messages = 1204;
  many.newest = MessageDate{2026, 12, 30, 0, 0, 0};
  BaseFigure none;
  BaseFigure bad;
  bad.problem = FigureProblem::NotAMessage;
  bad.detail = "17.msg";
  // These paths are never opened: the figures are put into the plan by hand and only turned into
  // text.
  const AreaStore base{AreaStore::Kind::Base, NetmailKind::Jam, "/msg/x"};
  const AreaStore folder{AreaStore::Kind::FileFolder, NetmailKind::Msg, "/files/x"};
  struct Case {
    const char* language;
    AreaStore store;
    BaseFigure figure;
    const char* text;
  } cases[] = {
      {"EN", base, many, "1,204 msgs, last 2026-12-30"},
      {"DE", base, many, "1.204 Nachr., zuletzt 2026-12-30"},
      {"RU", base, many, "\xE1\xAE\xAE\xA1\xE9.: 1 204, \xAF\xAE\xE1\xAB. 2026-12-30"},
      {"EN", folder, many, "1,204 files, last 2026-12-30"},
      {"EN", base, none, "empty"},
      {"DE", base, none, "leer"},
      {"EN", base, bad, "17.msg is no message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    session.settings.LANGUAGE = c.language;
    // Stands in for the main loop, which would plan and read; trafficText gives no figure without
    // it.
    app.traffic.planned = true;
    app.traffic.areas =
        test::planOf({AreaTraffic{session.firstAreaSlot(), c.store, std::nullopt, c.figure}});
    std::string text = trafficText(app, session.firstAreaSlot());
    EXPECT_EQ(text, c.text);
    // The text is in a single-byte code page, so its size is its width in columns. One column goes
    // to the blank before it.
    EXPECT_LE(text.size(), static_cast<std::size_t>(kTrafficColumn - 1));
  }
  // The longest of each language: a waiting area, six-figure counts.
  for (const char* language : {"DE", "EN", "RU"}) {
    SCOPED_TRACE(language);
    session.settings.LANGUAGE = language;
    // The German text for 999999 messages takes all 34 columns, so a longer word there would no
    // longer fit.
    many.messages = 999999;
    app.traffic.areas = test::planOf(
        {AreaTraffic{session.firstAreaSlot(), base, std::nullopt, many},
         AreaTraffic{session.firstAreaSlot() + 1, base, MessageDate{2026, 12, 1, 0, 0, 0}, none}});
    for (int i : {0, 1})
      EXPECT_LE(trafficText(app, session.firstAreaSlot() + i).size(),
                static_cast<std::size_t>(kTrafficColumn - 1));
  }
}

}  // namespace
}  // namespace tavimor
