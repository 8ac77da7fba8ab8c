// The traffic plan gives back its areas in table order with their orders and figures.
#include "request/traffic_plan.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Areas added in the configuration's order come out in the table's, the
// first definition of an area kept; each figure goes to the first area
// without one, and every field comes back as it went in.
TEST(TrafficPlan, GivesBackWhatWentIn) {
  const AreaStore jam{AreaStore::Kind::Base, NetmailKind::Jam, "/msg/ru.linux"};
  const AreaStore again{AreaStore::Kind::Base, NetmailKind::Squish, "/msg/again"};
  const AreaStore files{AreaStore::Kind::FileFolder, NetmailKind::Msg, "/files/new"};
  const AreaStore passed{};
  TrafficPlan plan;
  plan.add(12, files);
  plan.add(9, jam);
  plan.add(30, passed);
  plan.add(9, again);
  plan.keepFirstOfEach();
  const MessageDate ordered{2026, 12, 1, 0, 0, 0};
  plan.setOrderedOn(1, ordered);
  BaseFigure counted;
  counted.messages = 1204;
  counted.newest = MessageDate{2027, 1, 2, 18, 30, 59};
  BaseFigure missing;
  missing.problem = FigureProblem::NotAMessage;
  missing.detail = "17.msg";
  plan.addFigure(counted);
  plan.addFigure(missing);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan.read(), 2u);
  struct Expected {
    int entry;
    AreaStore store;
    std::optional<MessageDate> orderedOn;
    std::optional<BaseFigure> figure;
  } expected[] = {{9, jam, std::nullopt, counted},
                  {12, files, ordered, missing},
                  {30, passed, std::nullopt, std::nullopt}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    AreaTraffic t = plan.at(i);
    EXPECT_EQ(t.entry, e.entry);
    EXPECT_EQ(t.store, e.store);
    EXPECT_EQ(t.orderedOn, e.orderedOn);
    ASSERT_EQ(t.figure.has_value(), e.figure.has_value());
    if (e.figure) {
      EXPECT_EQ(t.figure->messages, e.figure->messages);
      EXPECT_EQ(t.figure->newest, e.figure->newest);
      EXPECT_EQ(t.figure->problem, e.figure->problem);
      EXPECT_EQ(t.figure->detail, e.figure->detail);
    }
    EXPECT_EQ(plan.find(e.entry), i);
  }
  EXPECT_EQ(plan.find(10), std::nullopt);
}

}  // namespace
}  // namespace tavimor
