// The robot's replies on screen: the line on row 24, the window, taking a list
// over, the outcome window and its question, in both modes.
#include "ui/replies_screen.h"

#include "replies/reply_actions.h"
#include "support/message_bytes.h"
#include "support/oracles.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

// Messages from the uplink 2:2400/100 to the point 2:2400/100.5 of the node.
test::MessageFields fromUplink(const std::string& robot, const std::string& date) {
  return test::fromBossToPoint(robot, "Demo Sysop", date);
}

// Pads the command with blanks to 30 characters and adds one more, so the outcome starts at the
// 32nd character: +TOSSERS (8) gets 22 blanks and then the separator. A command over 30 characters
// would be cut by resize.
std::string crashOutcome(std::string command, const std::string& outcome) {
  command.resize(30, ' ');
  return command + " " + outcome;
}

// What row 23 says besides its pattern and the mode label.
std::string row23(const Console& console) {
  // Drops each pattern character (0xB0), trims the blanks, and turns a bare mode label into an
  // empty string. An empty result therefore means that no question or notice stands on the row,
  // which the recorders below rely on.
  std::string row = console.row(23);
  std::erase(row, '\xB0');
  row = std::string(trimLeftBlanks(trimRightBlanks(row)));
  return row == "AreaFix Mode" || row == "FileScan Mode" ? "" : row;
}

// Sets up two waiting replies, the two requests they can be matched with, and an area list with
// both areas marked. The tests count on 6.msg being the newer: r<enter> chooses the outcome,
// r<down><enter> the linked areas in 5.msg.
struct RepliesTest : NodeTest {
  RepliesTest() {
    // Names LINUX and TOSSERS, while AREAS.LST below has TOSSERS and NOSUCH. One area thus gets
    // its mark, one loses it and one is not in the list, so all three parts of the notice have
    // something to say.
    fs.write("NETMAIL/5.msg",
             test::replyBytes(fromUplink("AreaFix", "16 Dec 26  10:00:00"),
                              {"This is a list of all connected areas at 2:2400/100.0:", "",
                               " LINUX                         Linux talk"
                               "                                        ?",
                               " TOSSERS                       Tosser software"
                               "                                   ?",
                               "", "2 linked areas."}));
    // One order is carried out and one refused, which gives the outcome window two groups and the
    // withdraw question something to take back.
    fs.write("NETMAIL/6.msg", test::replyBytes(fromUplink("AreaFix", "16 Dec 26  11:00:00"),
                                               {crashOutcome("+TOSSERS", "Attached"),
                                                crashOutcome("+NOSUCH", "Unknown area")}));
    RecordedRequest r;
    r.when = "2026-12-16 09:00:00";
    r.aka = 1;
    r.origAddr = "2:2400/100.5";
    r.robot = "AreaFix";
    r.uplink = "2:2400/100";
    r.msgid = "2:2400/100.5 00000001";
    // The outcome in 6.msg speaks of the first two orders only, so -QUIET ends up under the
    // heading for areas not answered. %QUERY asks for the linked areas, which is what 5.msg sends.
    r.sent = {"+TOSSERS", "+NOSUCH", "-QUIET", "%QUERY"};
    r.defined = {"TOSSERS", "NOSUCH"};
    appendToRequestRecord(fs, r);
    // The FileScan robot was asked for its linked areas too.
    r.fileScanMode = true;
    // The same record is used again: when, aka, origAddr and uplink carry over from the first
    // request. The msgid has to differ, and defined is cleared below because a query adds no
    // areas.
    r.robot = "FileScan";
    r.msgid = "2:2400/100.5 00000002";
    r.sent = {"%QUERY"};
    r.defined.clear();
    appendToRequestRecord(fs, r);
    // One EchoArea line for each area in defined, so withdrawing the refused NOSUCH has a line to
    // remove and one to leave alone.
    fs.write("SQUISH.CFG",
             "EchoArea TOSSERS C:\\M\\AR000002 -$\r\nEchoArea NOSUCH C:\\M\\AR000003 -$\r\n");
    fs.write("AREAS.LST", "*TOSSERS Tosser software\r\n*NOSUCH Not there\r\n");
    switchToAreaFixMode(session);
    drawScreenFrame(app);
    // Has to come after the messages and the record are written: it is the call that fills
    // app.waitingReplies and draws row 24 from them.
    refreshReplies(app);
  }
};

TEST_F(RepliesTest, RowTwentyFourSaysHowManyWaitAndTheWindowListsThemNewestFirst) {
  // Column 1 is pattern, the 27 characters from the blank before R to the blank after the count
  // fill columns 2 to 28, and pattern follows again.
  EXPECT_EQ(console.text(1, 30, 24), pattern(1) + " R Antworten des Robots: 2 " + pattern(2));
  EXPECT_TRUE(coloured(console, 3, 3, 24, kRed, kLightGrey));
  std::vector<std::string> rows;
  bool bar = false;
  // onWait runs before each key is read. The title check keeps the rows from being taken off the
  // main screen, before r has opened the window.
  keyboard.onWait = [&] {
    if (console.text(30, 51, 6) != " Antworten des Robots ") return;
    rows = {std::string(trimRightBlanks(console.text(8, 73, 8))),
            std::string(trimRightBlanks(console.text(8, 73, 9)))};
    bar = coloured(console, 8, 73, 8, kLightRed, kBlack);  // on the newest
  };
  EXPECT_FALSE(runKeys("r<esc>"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "16.12.26 11:00  AreaFix               Ergebnis einer Anfrage");
  EXPECT_EQ(rows[1], "16.12.26 10:00  AreaFix               Verbundene Areas");
  EXPECT_TRUE(bar);

  // The other AKA has none: row 24 is background again.
  EXPECT_FALSE(runKeys("<ctrl-a>"));
  EXPECT_EQ(console.row(24), pattern(80));
}

// A robot's reply too long to read is named after the count, not offered.
TEST_F(RepliesTest, AReplyOverAMegabyteIsNamedAsNotRead) {
  std::string areas;
  // Each line is 47 bytes, so 30000 of them make 1,410,000 bytes, clearly over 1 MB.
  for (int i = 0; i < 30000; ++i) areas += " S   SOME.LONG.AREA.NAME ..... \"a description\"\r";
  fs.write("NETMAIL/9.msg", test::replyBytes(fromUplink("AreaFix", "16 Dec 26  12:00:00"),
                                             {"Available areas for 2:2400/100.5", areas}));
  refreshReplies(app);
  // The count stays at 2. Its text ends in column 28, one pattern cell is left free, and the red
  // text starts at column 30; with its blanks it takes 41 cells, so pattern fills the last ten.
  EXPECT_EQ(console.text(1, 80, 24), pattern(1) + " R Antworten des Robots: 2 " + pattern(1) +
                                         " \x81"
                                         "ber 1 MB, nicht gelesen: NETMAIL/9.msg " +
                                         pattern(10));
  EXPECT_TRUE(coloured(console, 31, 68, 24, kWhite, kRed));
  fs.remove("NETMAIL/5.msg");
  fs.remove("NETMAIL/6.msg");
  // With no reply waiting there is no R label, so the red text moves to the left: its blank is in
  // column 2 and the words start in column 3.
  refreshReplies(app);
  EXPECT_EQ(console.text(3, 41, 24),
            "\x81"
            "ber 1 MB, nicht gelesen: NETMAIL/9.msg");
}

// Linked areas are marked in the list, which keeps its areas; the screen says
// what changed.
TEST_F(RepliesTest, LinkedAreasReplyMarksTheListAndSaysWhatChanged) {
  std::vector<std::string> shown;
  keyboard.onWait = [&] {
    std::string row = row23(console);
    // The same question can be seen at several waits; only a change of text is recorded, so shown
    // holds each message once in the order it appeared.
    if (!row.empty() && (shown.empty() || shown.back() != row)) shown.push_back(row);
  };
  // After J the window opens again, because 6.msg still waits; the keys therefore have to end with
  // ESC to close it.
  EXPECT_FALSE(runKeys("r<down><enter>J<esc><esc>"));
  // TOSSERS is marked, NOSUCH loses its mark and LINUX is the name not in the list. The notice is
  // 67 characters long and linkedNotice cuts beyond 68, so a name two characters longer would make
  // it end in dots.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Verbundene Areas in der Arealiste markieren J/N",
                       "Als verbunden markiert: 1, nicht mehr: 1; nicht in Liste (1): LINUX"}));
  EXPECT_EQ(fs.read("AREAS.LST"), "*TOSSERS Tosser software\r\nNOSUCH Not there\r\n");
  // The list as it was before marking is kept under the name AREAS.old.
  EXPECT_EQ(fs.read("AREAS.old"), "*TOSSERS Tosser software\r\n*NOSUCH Not there\r\n");
  EXPECT_EQ(session.table.at(7).mark, "*");
  EXPECT_EQ(session.table.at(8).mark, " ");
  // Byte 186 is the low byte of the message header's attribute word; bit 0x04 is the received
  // flag. The flag is what takes the reply out of the waiting ones.
  EXPECT_EQ(fs.read("NETMAIL/5.msg")[186] & 0x04, 0x04);
  EXPECT_EQ(app.waitingReplies.size(), 1u);
  EXPECT_EQ(console.text(5, 27, 24), "Antworten des Robots: 1");
}

// With no list file to mark, the reply stays waiting and nothing is written.
TEST_F(RepliesTest, LinkedAreasWithoutTheirListFileAreLeftWaiting) {
  session.settings.LANGUAGE = "EN";
  // The reply below is for the FileScan list, so AREAS.LST being there does not help it.
  fs.remove("FILES.LST");
  fs.write("NETMAIL/7.msg",
           test::replyBytes(fromUplink("FileScan", "16 Dec 26  12:00:00"),
                            {"This is a list of all connected areas at 2:2400/100.0:", "",
                             " NODEDIFF                      Nodelist differences"
                             "                              ?"}));
  refreshReplies(app);
  std::string notice;
  keyboard.onWait = [&] {
    if (notice.empty()) notice = row23(console);
  };
  // No J is needed: chooseForList sees listMissing, shows the notice and returns Leave without
  // asking.
  EXPECT_FALSE(runKeys("r<enter><esc><esc>"));
  EXPECT_EQ(notice, "FILES.LST is missing, nothing marked");
  EXPECT_FALSE(fs.exists("FILES.LST"));
  EXPECT_EQ(app.waitingReplies.size(), 3u);
}

TEST_F(RepliesTest, OutcomeWindowGroupsTheAreasAndWithdrawsRefusedOrders) {
  std::vector<std::string> window;
  keyboard.onWait = [&] {
    // Takes the eight rows once, on the first wait with the outcome title showing; later windows
    // cannot overwrite them.
    if (window.empty() && console.text(30, 51, 6) == " Ergebnis der Anfrage ")
      for (int y = 8; y <= 15; ++y)
        window.push_back(std::string(trimRightBlanks(console.text(8, 73, y))));
  };
  // The first Enter chooses the reply, the second closes the outcome window, and only then comes
  // the question that J answers.
  EXPECT_FALSE(runKeys("r<enter><enter>J<esc>"));
  // Areas are padded to 42 cells and followed by one blank: "  +TOSSERS" is 10 cells, so 33 blanks
  // follow, and "  +NOSUCH" is 9, so 34. Areas not answered are neither padded nor given a text.
  EXPECT_EQ(window, (std::vector<std::string>{
                        "Erledigt", "  +TOSSERS" + std::string(33, ' ') + "Attached", "",
                        "Abgelehnt", "  +NOSUCH" + std::string(34, ' ') + "Unknown area", "",
                        "Nicht beantwortet", "  -QUIET"}));
  EXPECT_EQ(fs.read("AREAS.LST"), "*TOSSERS Tosser software\r\nNOSUCH Not there\r\n");
  // Withdrawing reaches three places: the mark in AREAS.LST, the EchoArea line here and the table
  // in memory. The order that was carried out keeps its line and its mark.
  EXPECT_EQ(fs.read("SQUISH.CFG"), "EchoArea TOSSERS C:\\M\\AR000002 -$\r\n");
  EXPECT_EQ(session.table.at(8).mark, " ");
  EXPECT_EQ(fs.read("NETMAIL/6.msg")[186] & 0x04, 0x04);
}

TEST_F(RepliesTest, EscLeavesTheReplyWaitingAndFileScanRepliesGoToTheFileList) {
  // The first ESC leaves the question, the second the window, which is open again since nothing
  // was marked received.
  EXPECT_FALSE(runKeys("r<down><enter><esc><esc>"));
  EXPECT_EQ(app.waitingReplies.size(), 2u);  // the question was left with ESC
  EXPECT_EQ(fs.read("NETMAIL/5.msg")[186] & 0x04, 0);

  fs.write("NETMAIL/7.msg",
           test::replyBytes(fromUplink("FileScan", "16 Dec 26  12:00:00"),
                            {"This is a list of all connected areas at 2:2400/100.0:", "",
                             " NODEDIFF                      Nodelist differences"
                             "                              ?"}));
  refreshReplies(app);
  EXPECT_FALSE(runKeys("f"));
  EXPECT_FALSE(runKeys("r<enter>J"));
  EXPECT_EQ(fs.read("FILES.LST"), "*NODEDIFF Nodelist differences\r\nNODELIST Nodelist\r\n");
  EXPECT_TRUE(session.fileScanMode);
  EXPECT_EQ(session.table.at(8).mark, "*");
}

// A reply that answers no request of the record names its sender and is
// looked at only when the sysop says so: N marks it received, nothing else,
// ESC leaves it waiting.
TEST_F(RepliesTest, AReplyToNoRequestOfOursNamesItsSenderFirst) {
  // A list of available areas, while the recorded requests only change areas or query the linked
  // ones, so no request matches and the question about the sender comes first.
  fs.write("NETMAIL/7.msg",
           test::replyBytes(fromUplink("AreaFix", "16 Dec 26  12:00:00"),
                            {"This is a list of all available areas at 2:2400/100.0:", "",
                             " FORGED                        Forged"
                             "                                       ?",
                             "", "Totally 1 areas, you are connected to 0 of them."}));
  refreshReplies(app);
  std::vector<std::string> shown;
  keyboard.onWait = [&] {
    std::string row = row23(console);
    if (!row.empty() && (shown.empty() || shown.back() != row)) shown.push_back(row);
  };
  EXPECT_FALSE(runKeys("r<enter><esc><esc>"));
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Auf keine Anfrage von uns, von AreaFix 2:2400/100: ansehen J/N"});
  EXPECT_EQ(app.waitingReplies.size(), 3u);
  // J only agrees to look: chooseOnScreen goes on to the usual question for a list, and ESC there
  // still leaves the reply waiting. shown keeps the entries of the run before, hence back() below.
  EXPECT_FALSE(runKeys("r<enter>J<esc><esc>"));
  EXPECT_EQ(shown.back(),
            "Als Arealiste \x81"
            "bernehmen J/N");
  EXPECT_EQ(app.waitingReplies.size(), 3u) << "ESC at the second question leaves it";
  // N returns Receive before the list is considered, so FORGED does not get into AREAS.LST
  // although the message is flagged.
  EXPECT_FALSE(runKeys("r<enter>N<esc>"));
  EXPECT_EQ(fs.read("AREAS.LST"), "*TOSSERS Tosser software\r\n*NOSUCH Not there\r\n");
  EXPECT_EQ(fs.read("NETMAIL/7.msg")[186] & 0x04, 0x04);
  EXPECT_EQ(app.waitingReplies.size(), 2u);
}

// The parts of a split answer are one row; while one is missing the row says
// so, and Enter can only mark the parts that are here received.
TEST_F(RepliesTest, ASplitAnswerIsOneRowAndWaitsForItsMissingPart) {
  // The number in brackets at the end of the subject tells the parts apart; robot and date are the
  // same for all of them.
  auto part = [&](int n, const std::string& text) {
    test::MessageFields f = fromUplink("AreaFix", "16 Dec 26  12:00:00");
    f.subject = "Areafix reply: list request (" + std::to_string(n) + ")";
    return test::replyBytes(f, {text});
  };
  fs.write("NETMAIL/7.msg", part(1, "Available areas for 2:2400/100.5"));
  fs.write("NETMAIL/8.msg", part(3, " 3 area(s) available, 0 area(s) linked"));
  refreshReplies(app);
  // Two older replies plus one row for both parts; counted by file it would be four.
  ASSERT_EQ(app.waitingReplies.size(), 3u);
  std::string row;
  std::vector<std::string> shown;
  keyboard.onWait = [&] {
    if (row.empty() && console.text(30, 51, 6) == " Antworten des Robots ")
      row = std::string(trimRightBlanks(console.text(8, 73, 8)));
    std::string text = row23(console);
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
  };
  EXPECT_FALSE(runKeys("r<enter><esc><esc>"));
  EXPECT_EQ(row, "16.12.26 12:00  AreaFix               Arealiste (unvollst\x84ndig)");
  // The 2 is the number of the part that is missing, not how many are: parts 1 and 3 are here.
  EXPECT_EQ(shown, std::vector<std::string>{"Teile fehlen (2): nur empfangen markieren J/N"});
  EXPECT_EQ(app.waitingReplies.size(), 3u);
  // J means Receive at this question, not Act. Both files get the flag and the list stays as it
  // was.
  EXPECT_FALSE(runKeys("r<enter>J<esc>"));
  EXPECT_EQ(fs.read("AREAS.LST"), "*TOSSERS Tosser software\r\n*NOSUCH Not there\r\n");
  EXPECT_EQ(fs.read("NETMAIL/7.msg")[186] & 0x04, 0x04);
  EXPECT_EQ(fs.read("NETMAIL/8.msg")[186] & 0x04, 0x04);
  EXPECT_EQ(app.waitingReplies.size(), 2u);
}

// T shows the whole text of the reply under the bar in a window that
// scrolls; closing it goes back to the replies, which stay waiting.
TEST_F(RepliesTest, TShowsTheTextOfTheReplyUnderTheBar) {
  session.settings.LANGUAGE = "EN";
  std::vector<std::string> rows;
  // Six keys give six pictures: rows[3] is taken after t has opened the text, rows[4] after the
  // page down, and rows[5] after the first ESC, back in the list of replies.
  keyboard.onWait = [&] {
    std::string shown;
    for (int y = 6; y <= 19; ++y) shown += console.text(8, 73, y) + "\n";
    rows.push_back(shown);
  };
  EXPECT_FALSE(runKeys("r<down>t<pgdn><esc><esc>"));
  ASSERT_EQ(rows.size(), 6u);                                             // before each key
  EXPECT_NE(rows[3].find("Linked areas"), std::string::npos) << rows[3];  // the title
  EXPECT_NE(rows[3].find("AreaFix (2:2400/100)  16 Dec 26  10:00:00"), std::string::npos)
      << rows[3];
  EXPECT_NE(rows[3].find("This is a list of all connected areas at 2:2400/100.0:"),
            std::string::npos)
      << rows[3];
  EXPECT_NE(rows[4].find("2 linked areas."), std::string::npos) << rows[4];  // scrolled down
  EXPECT_NE(rows[5].find("Enter: choose a reply   T: read it   ESC: back"), std::string::npos)
      << rows[5];
  EXPECT_EQ(app.waitingReplies.size(), 2u);
}

// A reply's text is shown in its code page (here its CHRS kludge's, not the
// AKA's), a control character in it never reaches the screen; with the
// Russian texts, T is also the key of Е.
TEST_F(RepliesTest, ReplyTextIsShownInItsCodePage) {
  session.settings.LANGUAGE = "RU";
  // Differs from the KOI8-R named in the message on purpose: decoded as CP866, the same bytes
  // would not give the Russian words expected below.
  session.aka().CHARSET = "CP866";
  drawScreenFrame(app);
  fs.write(
      "NETMAIL/5.msg",
      test::replyBytes(fromUplink("AreaFix", "16 Dec 26  10:00:00"),
                       {"\x01"
                        "CHRS: KOI8-R 2",
                        "This is a list of all connected areas at 2:2400/100.0:", "",
                        " LINUX                         \xF0\xD2\xC9\xD7\xC5\xD4", "",
                        "\xE4\xCF \xD3\xD7\xC9\xC4\xC1\xCE\xC9\xD1\x1B[2J", "1 linked area."}));
  refreshReplies(app);
  std::string shown;
  bool controls = false;
  keyboard.onWait = [&] {
    // Starts afresh at each wait, so what remains is the picture before the last key, with the
    // text window open. controls is not reset and so covers every screen of the run.
    shown.clear();
    for (int y = 6; y <= 19; ++y) {
      shown += console.textUtf8(8, 73, y) + "\n";
      for (int x = 1; x <= 80; ++x) {
        char32_t ch = console.cell(x, y).ch;
        // Looks at all 80 columns of these rows for codes below 0x20 or from 0x7F to 0x9F;
        // kRightHalf is exempt.
        controls = controls || (ch != kRightHalf && (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)));
      }
    }
  };
  EXPECT_FALSE(runKeys("r<down>\u0435<esc>"));
  EXPECT_NE(shown.find("Подключённые эхи"), std::string::npos) << shown;  // the title
  EXPECT_NE(shown.find(" LINUX                         Привет"), std::string::npos) << shown;
  // The escape byte 0x1B in the message comes out as a visible arrow, so the sequence after it is
  // plain text.
  EXPECT_NE(shown.find("До свидания←[2J"), std::string::npos) << shown;
  EXPECT_FALSE(controls);
}

}  // namespace
}  // namespace tavimor
