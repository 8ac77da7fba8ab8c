// The traffic of a table's areas: the orders on record, the stores and
// orders of a Squish node's areas, the figures read, and which areas are
// silent or wait for their first mail.
#include "request/area_traffic.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "netmail/squish_base.h"
#include "support/file_system_parts.h"
#include "support/session_fixture.h"
#include "support/traffic_plans.h"

namespace tavimor {
namespace {

// Checks the traffic code in three stages: ordersOf on a record made by hand, planning and reading
// on a small node in a test file system, and trafficMark on figures made up for the purpose. The
// TrafficNode fixture writes the list, the Squish configuration and one base before it switches
// the mode, and readAll then runs the same plan-and-read loop as a real caller. The helper here
// makes one record entry, used both directly and written out as a record file.
RecordedRequest entry(const std::string& when, const std::string& origAddr,
                      std::vector<std::string> sent, bool fileScan = false) {
  RecordedRequest r;
  r.when = when;
  r.origAddr = origAddr;
  r.fileScanMode = fileScan;
  r.sent = std::move(sent);
  return r;
}

TEST(AreaTraffic, OrdersOnRecordAreTheLastNotCancelledSince) {
  const std::string own = "2:2400/100.5";
  // Three tags must remain for the AreaFix mode: LINUX, TOSSERS and DOMAIN. OLD is cancelled in
  // March, OTHER.AKA belongs to another point, FILES to the other mode, and GARBLED has no
  // readable day. The address with @fidonet still counts as the same one.
  std::vector<RecordedRequest> record = {
      entry("2026-01-05 10:00:00", own, {"+LINUX", "+TOSSERS", "+OLD", "%QUERY"}),
      entry("2026-02-01 10:00:00", "2:2400/100.6", {"+OTHER.AKA"}),
      entry("2026-02-02 10:00:00", own, {"+FILES"}, true),
      entry("2026-03-01 09:00:00", own, {"-OLD", "+linux"}),
      entry("garbled", own, {"+GARBLED"}),
      entry("2026-04-01 09:00:00", "2:2400/100.5@fidonet", {"+DOMAIN"}),
  };
  std::unordered_map<std::string, MessageDate> orders = ordersOf(record, own, false);
  // Counted before the lookups below, as operator[] would add a missing tag and change the size.
  EXPECT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders["LINUX"], (MessageDate{2026, 3, 1, 0, 0, 0})) << "ordered again later";
  EXPECT_EQ(orders["TOSSERS"], (MessageDate{2026, 1, 5, 0, 0, 0}));
  EXPECT_EQ(orders["DOMAIN"], (MessageDate{2026, 4, 1, 0, 0, 0}));
  EXPECT_EQ(ordersOf(record, own, true).count("FILES"), 1u);
}

// A Squish node: two areas with bases, one passed through, one not defined.
class TrafficNode : public ::testing::Test, public test::SessionFixture {
 protected:
  TrafficNode() {
    fs.write("AREAS.LST",
             "*LINUX  Linux talk\r\n*QUIET  Nothing\r\n PASSED  Through\r\n NEW  Not here\r\n");
    // In these lines -$ makes a Squish base and -0 a pass-through area. NEW is in the list only,
    // so it has no definition.
    fs.write("SQUISH.CFG",
             "EchoArea LINUX  MSGBASE\\LINUX  -$  2:2400/100\r\n"
             "EchoArea QUIET  MSGBASE\\QUIET  -$  2:2400/100\r\n"
             "EchoArea PASSED MSGBASE\\PASSED -0  2:2400/100\r\n");
    fs.mkdir("MSGBASE");
    // QUIET gets no base on purpose, so its figure reports NoBase.
    writeBase("MSGBASE/LINUX", {"20 Dec 26  10:00:00", "02 Jan 27  18:00:00"});
    Settings& s = session.settings;
    s.SQUISHPATH = "SQUISH.CFG";
    s.MSGBASE = "MSGBASE";
    session.aka().ORIGADDR = "2:2400/100.5";
    session.aka().DESTADDR = "2:2400/100";
    session.aka().AREAFIXLIST = "AREAS.LST";
    // Comes last, after the files and settings of the AKA are in place.
    switchToAreaFixMode(session);
  }

  void writeBase(const std::string& path, const std::vector<std::string>& dates) {
    SquishFiles files = newSquishBase("b");
    for (const std::string& date : dates) {
      StoredMessage m;
      m.fromUserName = "Up Sysop";
      m.toUserName = "All";
      m.subject = "Hello";
      m.dateTime = date;
      m.bodyLines = {"Hello"};
      // The change is planned against files as the earlier messages left them, so the loop below
      // must apply it before the next append.
      BaseChange change = appendToSquish(files, "b", m);
      for (const auto* writes : {&change.hidden, &change.reveal})
        for (const InPlaceWrite& w : *writes) {
          std::string& file = w.file.ends_with(".sqd") ? files.data : files.index;
          // A write may start past the end of the file, where replace alone would throw.
          if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
          file.replace(w.offset, w.bytes.size(), w.bytes);
        }
    }
    fs.write(path + ".sqd", files.data);
    fs.write(path + ".sqi", files.index);
  }

  TrafficPlan readAll() {
    TrafficPlan plan = planTraffic(session);
    while (plan.read() < plan.size()) readTraffic(parts, plan);
    return plan;
  }

  test::FileSystemParts parts{fs};
};

// The defined areas of the table in its order, each with its store, order and
// figure; a definition of an area the table lacks is not kept.
TEST_F(TrafficNode, EveryDefinedAreaOfTheTableWithItsStoreAndFigure) {
  // Adds a definition for an area the table lacks and a second one for LINUX; neither may add to
  // the plan or replace the first LINUX.
  fs.write("SQUISH.CFG", fs.read("SQUISH.CFG") +
                             "EchoArea OTHER  MSGBASE\\OTHER  -$  2:2400/100\r\n" +
                             "EchoArea LINUX  MSGBASE\\AGAIN  -$  2:2400/100\r\n");
  fs.write("tavimor.req",
           formatRecordEntry(entry("2026-12-01 10:00:00", "2:2400/100.5", {"+QUIET", "+NEW"})));
  ASSERT_TRUE(hasTraffic(session));
  TrafficPlan plan = readAll();
  std::vector<AreaTraffic> areas = test::areasOf(plan);
  // LINUX, QUIET and PASSED: OTHER is not in the table, and NEW is ordered and listed but not
  // defined.
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].entry, session.firstAreaSlot());
  const AreaTraffic &linux = areas[0], &quiet = areas[1], &passed = areas[2];
  EXPECT_EQ(linux.store.path, "MSGBASE\\LINUX") << "the first definition";
  ASSERT_TRUE(linux.figure);
  EXPECT_EQ(linux.figure->messages, 2);
  // The later of the two messages written by the fixture, with its time of day kept; only orders
  // are cut to the day.
  EXPECT_EQ(linux.figure->newest, (MessageDate{2027, 1, 2, 18, 0, 0}));
  EXPECT_FALSE(linux.orderedOn);
  ASSERT_TRUE(quiet.figure);
  EXPECT_EQ(quiet.figure->problem, FigureProblem::NoBase);
  EXPECT_EQ(quiet.orderedOn, (MessageDate{2026, 12, 1, 0, 0, 0}));
  EXPECT_EQ(passed.store.kind, AreaStore::Kind::Passthrough);
  EXPECT_FALSE(passed.figure);
  ASSERT_TRUE(trafficOf(plan, quiet.entry));
  EXPECT_EQ(trafficOf(plan, quiet.entry)->store.path, quiet.store.path);
  // The list's fourth line, three slots after LINUX.
  EXPECT_EQ(trafficOf(plan, session.firstAreaSlot() + 3), std::nullopt) << "NEW is not defined";
}

TEST_F(TrafficNode, NoTosserNoTraffic) {
  // The format is made from the settings at each call, so clearing the path takes effect at once,
  // without another switch of mode.
  session.settings.SQUISHPATH.clear();
  EXPECT_FALSE(hasTraffic(session));
  EXPECT_TRUE(planTraffic(session).empty());
}

TEST(TrafficMarks, SilentWhenLinkedAndOldWaitingWhenOrderedAndEmpty) {
  Settings settings;  // SILENTDAYS 180, WAITDAYS 7
  const DateTime today{2027, 1, 10, 12, 0, 0};
  auto figure = [](long messages, std::optional<MessageDate> newest) {
    BaseFigure f;
    f.messages = messages;
    f.newest = newest;
    return f;
  };
  BaseFigure missing;
  missing.problem = FigureProblem::NoBase;
  // Differs from missing in its problem alone, so the cases below show that NoBase counts as empty
  // and Damaged does not.
  BaseFigure damaged = missing;
  damaged.problem = FigureProblem::Damaged;
  const AreaStore base{AreaStore::Kind::Base, NetmailKind::Jam, "/msg/x"};
  // From 13 July to 10 January is 18 + 31 + 30 + 31 + 30 + 31 + 10 = 181 days, one over the limit;
  // 14 July falls exactly on it and must give no mark.
  const MessageDate old{2026, 7, 13, 0, 0, 0}, recent{2026, 7, 14, 0, 0, 0};  // 181, 180 days
  const MessageDate orderedLong{2027, 1, 2, 0, 0, 0}, orderedNow{2027, 1, 3, 0, 0, 0};  // 8, 7
  // The cases pair each limit with the day just past it, then take away one condition at a time:
  // the link, the date, the messages, a readable base. The last one has an old order and old mail:
  // mail has come, so it no longer waits and is Silent.
  struct Case {
    const char* name;
    const char* mark;
    std::optional<MessageDate> ordered;
    std::optional<BaseFigure> figure;
    TrafficMark expected;
  } cases[] = {
      {"linked, newest 181 days old", "*", {}, figure(40, old), TrafficMark::Silent},
      {"linked, newest 180 days old", "*", {}, figure(40, recent), TrafficMark::None},
      {"not linked, old", " ", {}, figure(40, old), TrafficMark::None},
      {"linked, no date", "*", {}, figure(40, {}), TrafficMark::None},
      {"linked, empty", "*", {}, figure(0, {}), TrafficMark::None},
      {"linked, damaged", "*", {}, damaged, TrafficMark::None},
      {"ordered 8 days ago, empty", "*", orderedLong, figure(0, {}), TrafficMark::Waiting},
      {"ordered 8 days ago, no base", "+", orderedLong, missing, TrafficMark::Waiting},
      {"ordered 7 days ago, empty", "*", orderedNow, figure(0, {}), TrafficMark::None},
      {"ordered 8 days ago, mail came", "*", orderedLong, figure(1, recent), TrafficMark::None},
      {"ordered 8 days ago, damaged", "*", orderedLong, damaged, TrafficMark::None},
      {"ordered long ago, old mail", "*", orderedLong, figure(3, old), TrafficMark::Silent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry number 7 and the store are fillers: trafficMark looks only at the order and the
    // figure.
    AreaTraffic t{7, base, c.ordered, c.figure};
    EXPECT_EQ(trafficMark(t, Entry{c.mark, "X", ""}, settings, today), c.expected);
  }
  // A pass-through area, whose figure is never read, waits for nothing.
  AreaTraffic passed{7, AreaStore{}, orderedLong, std::nullopt};
  // The order is 8 days old, so this would give Waiting if a figure not read were taken for an
  // empty base.
  EXPECT_EQ(trafficMark(passed, Entry{"*", "X", ""}, settings, today), TrafficMark::None);
}

}  // namespace
}  // namespace tavimor
