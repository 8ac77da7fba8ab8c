// A request written by this program, exported by a real tosser on our side and answered by
// the AreaFix robot of a real tosser on the uplink's side (CrashMail II, when installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>

#include "arealist/modes.h"
#include "netmail/netmail_writer.h"
#include "platform/posix_file_system.h"
#include "platform/text.h"
#include "support/crashmail_nodes.h"
#include "support/oracles.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

namespace fs = std::filesystem;

/// The lines of a packet's message texts (CR and byte 0 end a line), trailing blanks cut.
std::vector<std::string> packetLines(const std::string& packet) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : packet) {
    if (c == '\r' || c == '\0') {
      if (!line.empty()) lines.emplace_back(trimRightBlanks(line));
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& start,
             const std::string& end) {
  for (const std::string& l : lines)
    if (l.rfind(start, 0) == 0 && l.size() >= start.size() + end.size() &&
        l.compare(l.size() - end.size(), end.size(), end) == 0)
      return true;
  return false;
}

/// The nodes on the EXPORT lines of an area in a tosser configuration, without their
/// modifiers ('!', '@', '%'); nullopt when the area is not configured.
std::optional<std::vector<std::string>> exportsOf(const std::string& prefs,
                                                  const std::string& area) {
  std::stringstream in(prefs);
  std::optional<std::vector<std::string>> nodes;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("AREA ", 0) == 0) {
      if (nodes) break;
      if (line.rfind("AREA \"" + area + "\"", 0) == 0) nodes.emplace();
    } else if (nodes && line.rfind("EXPORT ", 0) == 0) {
      std::stringstream words(line.substr(7));
      for (std::string w; words >> w;) nodes->push_back(w.substr(w.find_first_not_of("!@%")));
    }
  }
  return nodes;
}

bool linked(const std::string& prefs, const std::string& area, const std::string& node) {
  auto nodes = exportsOf(prefs, area);
  if (!nodes) return false;
  for (const std::string& n : *nodes)
    if (n == node || n == node + ".0") return true;
  return false;
}

class CrashmailInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::CrashmailPair::program().empty())
      GTEST_SKIP() << "crashmail (Debian package crashmail, CrashMail II) is not installed; "
                      "scripts/install-deps.sh installs it";
  }

  void configure(const std::string& ourAka, const std::string& upAka, const std::string& zone) {
    pair.emplace(dir.path(), ourAka, upAka, zone);
  }
  const test::CrashmailNode& ours() const { return pair->ours; }
  const test::CrashmailNode& up() const { return pair->up; }

  /// Writes a request with our writer, the table as the list rewrite leaves it, the
  /// settings as the configuration reader stores them (upper case).
  std::string writeRequest(const std::string& origAddr, const std::string& destAddr,
                           const std::vector<std::pair<std::string, std::string>>& marks) {
    PosixFileSystem files(dir.path());
    Session session(files);
    session.settings.SYSOPNAME = "JOHN DOE";
    session.settings.NETMAIL = upperAscii(ours().root.filename().string()) + "\\NETMAIL";
    session.settings.akaCount = 1;
    session.settings.akas.resize(1);
    session.aka().ORIGADDR = origAddr;
    session.aka().DESTADDR = destAddr;
    session.aka().PASSWORD = "SECRET";
    for (std::string_view command : commandNames(false))
      session.table.append(Entry{" ", std::string(command), ""});
    for (const char* area : {"A.ECHO", "B.ECHO", "C.ECHO"})
      session.table.append(Entry{" ", area, "An echo"});
    for (const auto& [name, mark] : marks)
      for (int i = 1; i <= session.table.entryCount(); ++i)
        if (session.table.at(i).name == name) session.table.setMark(i, mark[0]);
    SystemClock clock;
    return writeRequestNetmail(session, requestMarks(session), clock, lastSerial).file;
  }

  /// The text lines of the packets waiting for us in the uplink's outbound, which are
  /// taken away.
  std::vector<std::string> takeReplies() {
    std::vector<std::string> lines;
    for (const fs::path& p : test::outboundPackets(up().root)) {
      std::vector<std::string> more = packetLines(test::fileBytes(p));
      lines.insert(lines.end(), more.begin(), more.end());
      fs::remove(p);
    }
    return lines;
  }

  /// One round trip: our tosser sends the request, the uplink's robot answers it.
  std::vector<std::string> roundTrip() {
    if (!pair->run(ours(), "SCAN")) return {};
    EXPECT_GE(pair->deliver(ours(), up()), 1)
        << "our tosser exported nothing, see " << (ours().root / "crashmail.log");
    if (!pair->run(up(), "TOSS")) return {};
    return takeReplies();
  }

  void expectAnswered(const std::vector<std::string>& reply) {
    std::string prefs = test::fileBytes(up().prefs);
    EXPECT_TRUE(linked(prefs, "A.ECHO", ours().aka)) << prefs;
    EXPECT_FALSE(linked(prefs, "B.ECHO", ours().aka)) << prefs;
    EXPECT_FALSE(linked(prefs, "C.ECHO", ours().aka)) << prefs;
    EXPECT_TRUE(hasLine(reply, "+A.ECHO", "Attached"));
    EXPECT_TRUE(hasLine(reply, "-B.ECHO", "Detached"));
    EXPECT_TRUE(hasLine(reply, "%QUERY", "Sending query"));
    EXPECT_TRUE(hasLine(reply, " A.ECHO", "?")) << "the query lists the linked area";
    EXPECT_FALSE(hasLine(reply, " B.ECHO", ""));
  }

  test::TempDir dir;
  std::optional<test::CrashmailPair> pair;
  std::uint32_t lastSerial = 0;
};

const std::vector<std::pair<std::string, std::string>> kRequest = {
    {"%QUERY", "+"}, {"A.ECHO", "+"}, {"B.ECHO", "-"}};

TEST_F(CrashmailInteropTest, PointOrdersCancelsAndQueriesAtItsBoss) {
  configure("2:2400/100.5", "2:2400/100.0", "2");
  EXPECT_EQ(writeRequest("2:2400/100.5", "", kRequest), "OURS/NETMAIL/2.msg");
  std::vector<std::string> reply = roundTrip();
  expectAnswered(reply);
  EXPECT_TRUE(hasLine(reply, "\x01TOPT 5", "")) << "the answer goes back to the point";
}

TEST_F(CrashmailInteropTest, NodeOrdersFromAnUplinkInAnotherZone) {
  configure("2:2400/100", "1:240/1", "1");
  EXPECT_EQ(writeRequest("2:2400/100", "1:240/1", kRequest), "OURS/NETMAIL/2.msg");
  expectAnswered(roundTrip());

  // Our tosser now keeps its high-water mark in 1.msg; the next request must still go out.
  ASSERT_TRUE(fs::exists(ours().root / "netmail" / "1.msg"));
  EXPECT_EQ(writeRequest("2:2400/100", "1:240/1", {{"C.ECHO", "+"}}), "OURS/NETMAIL/3.msg");
  std::vector<std::string> reply = roundTrip();
  EXPECT_TRUE(hasLine(reply, "+C.ECHO", "Attached"));
  EXPECT_TRUE(linked(test::fileBytes(up().prefs), "C.ECHO", ours().aka));
}

}  // namespace
}  // namespace tavimor
