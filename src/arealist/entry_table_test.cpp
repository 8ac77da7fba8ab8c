// The entry table's slots: entries of the list's content and of the table's own text.
#include "arealist/entry_table.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "arealist/uplink_list.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Entries read from a list look into it; appended ones, of any length, are
// copied; both give back what they were made of, and a mark set is kept.
TEST(EntryTable, GivesBackWhatItHolds) {
  auto list = std::make_shared<const std::string>(
      " *LINKED     Linked area\r\nBARE\r\n#HASH \"quoted\" \r\n" + std::string(300, 'L') + "\r\n");
  EntryTable table = loadTable({list, nullptr, false}, Threads::None);
  const Entry longOne{"~", std::string(300, 'N'), std::string(70000, 'd')};
  table.append(longOne);
  table.append(Entry{"", "EMPTY.MARK", ""});
  table.setMark(8, '-');
  const std::vector<Entry> areas = {
      {"*", "LINKED", "Linked area"}, {"-", "BARE", "[no description]"},
      {"#", "HASH", "quoted"},        longOne,
      {" ", "EMPTY.MARK", ""},
  };
  std::vector<Entry> got = test::entriesOf(table);
  ASSERT_EQ(got.size(), 6 + areas.size()) << "a line of 300 letters is no tag";
  for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_EQ(got[6 + i], areas[i]) << i;
  EXPECT_EQ(table.at(7).name.data(), list->data() + 2) << "a listed area is not copied";
  EXPECT_EQ(table.list(), list);
  table.clear();
  EXPECT_EQ(table.entryCount(), 0);
  EXPECT_EQ(table.list(), nullptr);
}

}  // namespace
}  // namespace tavimor
