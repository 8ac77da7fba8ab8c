// End-to-end: the traffic of the areas on the real binary. A Squish
// configuration node at 80 columns: the figures fill in after the first frame
// without a key, a silent area turns brown, T shows the traffic. An AREA.BBS
// node at 100 columns: Squish, JAM, *.MSG, pass-through and a FIFO where a
// base's file belongs, in a column of their own. list --traffic on the node.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "config/settings.h"
#include "netmail/jam_base.h"
#include "netmail/message_date.h"
#include "netmail/squish_base.h"
#include "pty_run.h"
#include "request/request_record.h"
#include "support/message_bytes.h"
#include "support/process_runner.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstAreaRow = 10;  // list row 4 plus the six robot commands
constexpr int kBrown = 6;          // silent areas and orders still waiting
constexpr int kGreen = 2;          // linked areas

// The local date and time days ago.
MessageDate daysAgo(int days) {
  std::time_t t = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0};
}

std::string day(const MessageDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

StoredMessage messageOf(const MessageDate& written) {
  test::MessageFields f;
  f.fromUserName = "Up Sysop";
  f.toUserName = "All";
  f.dateTime = formatMessageDate(written);
  f.text = std::string("Hello\r") + std::string(1, '\0');
  return parseStoredMessage(test::messageBytes(f)).value();
}

// The files of a base written with the messages, by their extensions.
std::map<std::string, std::string> baseOf(NetmailKind kind, const std::vector<MessageDate>& dates) {
  std::map<std::string, std::string> files;
  if (kind == NetmailKind::Jam) {
    JamFiles j = newJamBase(0);
    files = {{".jhr", j.header}, {".jdt", j.text}, {".jdx", j.index}};
  } else {
    SquishFiles s = newSquishBase("b");
    files = {{".sqd", s.data}, {".sqi", s.index}};
  }
  for (const MessageDate& date : dates) {
    BaseChange change =
        kind == NetmailKind::Jam
            ? appendToJam({files[".jhr"], files[".jdt"], files[".jdx"]}, "b", messageOf(date))
            : appendToSquish({files[".sqd"], files[".sqi"]}, "b", messageOf(date));
    for (const auto* writes : {&change.hidden, &change.reveal})
      for (const InPlaceWrite& w : *writes) {
        std::string& file = files[w.file.substr(w.file.rfind('.'))];
        if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
        file.replace(w.offset, w.bytes.size(), w.bytes);
      }
  }
  return files;
}

std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

class TrafficE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.path(), fs::copy_options::recursive);
    dir_.write("mine.lst", "FIDONEWS\r\nFIDOTEST\r\n");
  }

  void writeBase(const std::string& path, NetmailKind kind, const std::vector<MessageDate>& dates) {
    for (const auto& [extension, content] : baseOf(kind, dates))
      dir_.write(path + extension, content);
  }

  /// Areas on the first page: FIDONEWS mail two days ago, FIDOTEST none for
  /// 400 days, ADVENTURE.GAMES ordered 30 days ago and no base yet.
  void writeSquishNode() {
    dir_.write("squish.cfg",
               "EchoArea FIDONEWS        ./msgbase/AR000001 -$ 2:2400/100\r\n"
               "EchoArea FIDOTEST        ./msgbase/AR000002 -$ 2:2400/100\r\n"
               "EchoArea ADVENTURE.GAMES ./msgbase/AR000003 -$ 2:2400/100\r\n"
               "EchoArea AMIGA           ./msgbase/AR000004 -0 2:2400/100\r\n");
    writeBase("msgbase/AR000001", NetmailKind::Squish, {daysAgo(9), daysAgo(5), daysAgo(2)});
    writeBase("msgbase/AR000002", NetmailKind::Squish, {daysAgo(500), daysAgo(400)});
    RecordedRequest order;
    MessageDate ordered = daysAgo(30);
    order.when = day(ordered) + " 10:00:00";
    order.aka = 1;
    order.origAddr = "2:2400/100.5";
    order.sent = {"+ADVENTURE.GAMES"};
    dir_.write("tavimor.req", formatRecordEntry(order));
  }

  test::TempDir dir_;
};

TEST_F(TrafficE2e, SquishNodeFillsInTheFiguresAndTShowsThem) {
  writeSquishNode();
  PtyRun run(dir_.path());
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  EXPECT_EQ(trimmed(run.text(3, 42, kFirstAreaRow + 1)), "FIDOTEST");
  // No key pressed: the silent area turns brown once its base is read.
  ASSERT_TRUE(run.waitUntil([&] { return run.fgAt(3, kFirstAreaRow + 1) == kBrown; }))
      << run.screen();
  EXPECT_EQ(run.fgAt(3, kFirstAreaRow), kGreen) << "FIDONEWS has mail";
  EXPECT_EQ(run.fgAt(3, kFirstAreaRow + 2), kBrown) << "ADVENTURE.GAMES waits since its order";
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow)), "FidoNet weekly news");
  run.send("t");
  ASSERT_TRUE(run.waitForText("3 Nachr.")) << run.screen();
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow)), "3 Nachr., zuletzt " + day(daysAgo(2)));
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow + 1)), "2 Nachr., zuletzt " + day(daysAgo(400)));
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow + 2)),
            "nichts seit Bestellung " + day(daysAgo(30)));
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow + 3)), "Passthrough");
  EXPECT_EQ(trimmed(run.text(43, 78, kFirstAreaRow + 4)), "") << "ANSI.ART: not defined";
  run.send("t");
  ASSERT_TRUE(run.waitForText("FidoNet weekly news")) << run.screen();
  run.send("\x1b");
  EXPECT_EQ(run.waitExit(), 0);
}

// An AREA.BBS node at 100 columns: every kind of base, a FIFO among them,
// which is never opened, in the traffic column beside the description.
TEST_F(TrafficE2e, AreaBbsNodeShowsEveryKindBesideTheDescription) {
  std::string config = test::fileBytes(dir_.file("tavimor.cfg"));
  std::size_t at = config.find("SQUISHPATH squish.cfg");
  ASSERT_NE(at, std::string::npos);
  config.replace(at, std::string("SQUISHPATH squish.cfg").size(), "AREABBS areas.bbs\r\nTYP S");
  dir_.write("tavimor.cfg", config);
  dir_.write("areas.bbs",
             "Demo Point ! Demo Sysop\r\n"
             "$./msgbase/fidonews FIDONEWS 2:2400/100\r\n"
             "!./msgbase/fidotest FIDOTEST 2:2400/100\r\n"
             "./msgbase/adventure ADVENTURE.GAMES 2:2400/100\r\n"
             "#./msgbase/amiga AMIGA 2:2400/100\r\n"
             "$./msgbase/ansi ANSI.ART 2:2400/100\r\n");
  writeBase("msgbase/fidonews", NetmailKind::Squish, {daysAgo(3)});
  writeBase("msgbase/fidotest", NetmailKind::Jam, {daysAgo(6), daysAgo(1)});
  for (int n : {1, 2}) {
    test::MessageFields f;
    f.dateTime = formatMessageDate(daysAgo(10 - n));
    dir_.write("msgbase/adventure/" + std::to_string(n) + ".msg", test::messageBytes(f));
  }
  ASSERT_EQ(::mkfifo(dir_.file("msgbase/ansi.sqd").c_str(), 0600), 0);
  PtyRun run(dir_.path(), 30, 100);
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  ASSERT_TRUE(run.waitForText("keine Datei")) << run.screen();
  const std::pair<int, std::string> rows[] = {
      {kFirstAreaRow, "1 Nachr., zuletzt " + day(daysAgo(3))},
      {kFirstAreaRow + 1, "2 Nachr., zuletzt " + day(daysAgo(1))},
      {kFirstAreaRow + 2, "2 Nachr., zuletzt " + day(daysAgo(8))},
      {kFirstAreaRow + 3, "Passthrough"},
      {kFirstAreaRow + 4, "keine Datei"},
  };
  for (const auto& [row, text] : rows) {
    SCOPED_TRACE(row);
    EXPECT_EQ(trimmed(run.text(65, 98, row)), text);
  }
  EXPECT_EQ(trimmed(run.text(43, 63, kFirstAreaRow)), "FidoNet weekly news");
  run.send("\x1b");
  EXPECT_EQ(run.waitExit(), 0);
}

// What list --traffic prints for the Squish node, and what the cron line's
// filter makes of it: the linked areas without mail since a day.
TEST_F(TrafficE2e, ListWithTrafficOnTheNode) {
  writeSquishNode();
  // Standard error apart, as the cron line keeps it.
  std::string log = dir_.file("list.log");
  test::RunResult r = test::runBounded(test::findProgram("sh"),
                                       {"-c", "'" + programPath() + "' list --traffic 2>err.txt"},
                                       dir_.path(), log, std::chrono::seconds(10));
  ASSERT_EQ(r.exitStatus, 0) << test::fileBytes(log);
  std::string out = test::fileBytes(log);
  const std::string lines[] = {
      "*\tFIDONEWS\t3\t" + day(daysAgo(2)) + "\tFidoNet weekly news\n",
      "*\tFIDOTEST\t2\t" + day(daysAgo(400)) + "\tTest messages, nothing else\n",
      "\tADVENTURE.GAMES\t\t\tText adventures and interactive fiction\n",
      "\tAMIGA\t\t\tCommodore Amiga users\n",
      "\tANSI.ART\t\t\tANSI and ASCII art\n",
  };
  std::size_t at = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(out.substr(at, line.size()), line);
    at += line.size();
  }
  EXPECT_EQ(test::fileBytes(dir_.file("err.txt")),
            "tavimor: ADVENTURE.GAMES: ./msgbase/AR000003.sqd is missing\n"
            "tavimor: AMIGA: a pass-through area, no base\n");
  std::string awk = test::findProgram("awk");
  if (awk.empty()) GTEST_SKIP() << "no awk";
  dir_.write("list.txt", out);
  std::string since = day(daysAgo(180));
  test::RunResult filtered = test::runBounded(
      awk, {"-F\t", "$1 == \"*\" && $4 < \"" + since + "\" {print $2}", "list.txt"}, dir_.path(),
      dir_.file("awk.log"), std::chrono::seconds(10));
  ASSERT_EQ(filtered.exitStatus, 0);
  EXPECT_EQ(test::fileBytes(dir_.file("awk.log")), "FIDOTEST\n");
}

}  // namespace
}  // namespace tavimor::e2e
