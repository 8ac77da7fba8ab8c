// The table's area entries by their tags: exactly or whatever the letter case,
// the first of two with one tag, the robot commands left out, a large table.
#include "request/table_tags.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace tavimor {
namespace {

TEST(TableTags, FindsAreaEntriesAsTheTosserTellsTags) {
  test::SessionFixture f;
  f.addCommands();
  for (const char* name : {"LINUX", "Ru.Talk", "linux", "LINUX"}) f.addEntry(" ", name);
  const int first = f.session.firstAreaSlot();
  TableTags exact(f.session, false), blind(f.session, true);
  EXPECT_EQ(exact.entryOf("LINUX"), first);
  EXPECT_EQ(exact.entryOf("linux"), first + 2);
  EXPECT_EQ(exact.entryOf("RU.TALK"), 0);
  EXPECT_EQ(blind.entryOf("RU.TALK"), first + 1);
  EXPECT_EQ(blind.entryOf("linux"), first) << "the first of two";
  EXPECT_EQ(blind.entryOf(f.session.table.at(1).name), 0) << "a robot command is no area";
  EXPECT_EQ(blind.entryOf(""), 0);
}

TEST(TableTags, EveryAreaOfALargeTableIsFound) {
  test::SessionFixture f;
  f.addCommands();
  for (int i = 0; i < 5000; ++i) f.addEntry(" ", "AREA." + std::to_string(i));
  TableTags tags(f.session, true);
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(tags.entryOf("area." + std::to_string(i)), f.session.firstAreaSlot() + i) << i;
  EXPECT_EQ(tags.entryOf("AREA.5000"), 0);
}

}  // namespace
}  // namespace tavimor
