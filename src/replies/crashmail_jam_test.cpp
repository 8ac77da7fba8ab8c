// A request and its reply through JAM netmail bases on both sides of real CrashMail II
// tossers: our request appended to our base is exported by our tosser and answered by the
// uplink's robot; the answer tossed into our base is found and marked received, and the
// tosser goes on reading and packing the base.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "arealist/modes.h"
#include "netmail/netmail_base.h"
#include "platform/posix_file_system.h"
#include "replies/reply_actions.h"
#include "replies/waiting_replies.h"
#include "request/netmail_area.h"
#include "request/request.h"
#include "support/crashmail_nodes.h"
#include "support/recording_progress.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

namespace fs = std::filesystem;

const std::string kOurs = "2:2400/100.5", kUplink = "2:2400/100";

/// The lines of a tosser's log that tell of a problem ('!' and '%' levels).
std::vector<std::string> problemsIn(const fs::path& log) {
  std::vector<std::string> problems;
  std::istringstream in(test::fileBytes(log));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && (line[0] == '!' || line[0] == '%')) problems.push_back(line);
  return problems;
}

/// True when an EXPORT line of area in the prefs names node.
bool linked(const std::string& prefs, const std::string& area, const std::string& node) {
  std::size_t at = prefs.find("AREA \"" + area + "\"");
  if (at == std::string::npos) return false;
  std::size_t end = prefs.find("\nAREA ", at + 1);
  std::string block = prefs.substr(at, end == std::string::npos ? end : end - at);
  return block.find("EXPORT " + node) != std::string::npos ||
         block.find(" " + node + "\n") != std::string::npos;
}

class CrashmailJamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::CrashmailPair::program().empty())
      GTEST_SKIP() << "crashmail (Debian package crashmail, CrashMail II) is not installed; "
                      "scripts/install-deps.sh installs it";
    pair.emplace(dir.path(), kOurs, kUplink, "2", "", test::CrashmailNetmail::Jam);
    dir.write("ours/uplink.lst", "A.ECHO Echo A\r\n*B.ECHO Echo B\r\nC.ECHO Echo C\r\n");
    // The settings as the configuration reader stores them (upper case).
    Settings& s = session.settings;
    s.SYSOPNAME = "JOHN DOE";
    s.CRASHMAILPREFS = "OURS\\CRASHMAIL.PREFS";
    s.MSGBASE = "OURS\\AREAS";
    s.akaCount = 1;
    s.akas.assign(1, AkaSettings{});
    s.aka(1).ORIGADDR = kOurs;
    s.aka(1).DESTADDR = kUplink;
    s.aka(1).PASSWORD = "SECRET";
    s.aka(1).AREAFIXLIST = "OURS\\UPLINK.LST";
    // No NETMAIL: the netmail area is the one the prefs name for our address.
    ASSERT_EQ(findNetmailAreas(files, s), std::vector<std::string>{});
    ASSERT_EQ(s.netmailAreas, std::vector<NetmailArea>{area});
  }

  const test::CrashmailNode& ours() const { return pair->ours; }
  const test::CrashmailNode& up() const { return pair->up; }

  RequestResult request(const std::vector<std::pair<std::string, std::string>>& marks) {
    switchToAreaFixMode(session);
    for (const auto& [name, mark] : marks) test::markNamed(session.table, name, mark);
    return runRequest(session, clock, progress, AfterRequest::SameAka);
  }

  std::vector<BaseMessage> messagesIn(const fs::path& base) {
    return baseMessages(readBaseFiles(files, {base.string(), NetmailKind::Jam}));
  }

  test::TempDir dir;
  std::optional<test::CrashmailPair> pair;
  PosixFileSystem files{dir.path()};
  Session session{files};
  SystemClock clock;
  RecordingProgress progress;
  NetmailArea area{dir.path() + "/ours/netmail/netmail", NetmailKind::Jam};
};

// CrashMail II 1.7 (Debian, 64-bit) cannot read the headers of a JAM base beyond about
// 1400 bytes into its .jhr, its own messages too (SCAN and crashmaint say "Failed to read
// message"), and crashmaint PACK empties messages of its own bases: the exchange is kept
// to the messages it can read, our request and the robot's one answer, and the base is
// not packed.
TEST_F(CrashmailJamTest, RequestAndReplyGoThroughJamNetmailBasesOnBothSides) {
  // The request: our base is made, the request is its message 1, and the record names it.
  RequestResult r = request({{"A.ECHO", "+"}, {"B.ECHO", "-"}});
  EXPECT_EQ(r.record.message, area.path + "#1");
  std::vector<BaseMessage> ourBase = messagesIn(ours().netmail);
  ASSERT_EQ(ourBase.size(), 1u);
  EXPECT_EQ(ourBase[0].message.toUserName, "AreaFix");

  // Our tosser exports it; the uplink's robot takes it from the uplink's netmail as it
  // tosses (its base is left alone) and does what it asks.
  ASSERT_TRUE(pair->run(ours(), "SCAN"));
  ASSERT_EQ(pair->deliver(ours(), up()), 1) << "see " << (ours().root / "crashmail.log");
  ASSERT_TRUE(pair->run(up(), "TOSS"));
  EXPECT_NE(test::fileBytes(up().root / "crashmail.log").find("AreaFix: Request from " + kOurs),
            std::string::npos);
  std::string upPrefs = test::fileBytes(up().prefs);
  EXPECT_TRUE(linked(upPrefs, "A.ECHO", kOurs)) << upPrefs;
  EXPECT_FALSE(linked(upPrefs, "B.ECHO", kOurs)) << upPrefs;

  // The answer, tossed into our base, is found, named by base and number, and marked
  // received.
  ASSERT_EQ(pair->deliver(up(), ours()), 1) << "the uplink's robot answered nothing";
  ASSERT_TRUE(pair->run(ours(), "TOSS"));
  std::vector<WaitingReply> waiting = findWaitingReplies(session);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].file, area.path + "#2");
  EXPECT_EQ(waiting[0].reply.kind, ReplyKind::RequestOutcome);
  answerReply(session, clock, progress, waiting[0], offerOf(session, waiting[0]),
              ReplyChoice::Receive);
  EXPECT_TRUE(findWaitingReplies(session).empty());

  // The tosser reads the base as we left it: it runs clean and nothing goes out again.
  ASSERT_TRUE(pair->run(ours(), "SCAN"));
  EXPECT_EQ(pair->deliver(ours(), up()), 0) << "the request went out twice";
  EXPECT_EQ(messagesIn(ours().netmail).size(), 2u);
  EXPECT_EQ(problemsIn(ours().root / "crashmail.log"), std::vector<std::string>{});
  EXPECT_EQ(problemsIn(up().root / "crashmail.log"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavimor
