// A list's descriptions are bytes in the AKA's code page: read and rewritten
// unchanged, invalid UTF-8 included, and decoded for the screen with a
// stand-in for each broken sequence.
#include <gtest/gtest.h>

#include "arealist/list_rewrite.h"
#include "arealist/uplink_list.h"
#include "platform/code_pages.h"

namespace tavimor {
namespace {

TEST(ListCodePages, InvalidUtf8DescriptionsKeepTheirBytes) {
  const std::string x35(35, 'x');
  struct Case {
    const char* name;
    std::string description;
    std::u32string shown;
  } cases[] = {
      {"valid", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", U"Привет"},
      {"overlong", "Over \xC0\xAF long", U"Over \uFFFD\uFFFD long"},
      {"lone continuation", "Lone \x80 byte", U"Lone \uFFFD byte"},
      {"cut at the line end", "Cut \xD0", U"Cut \uFFFD"},
      {"four bytes cut at column 36", x35 + "\xF0\x9F\x98", std::u32string(35, U'x') + U"\uFFFD"},
      {"four bytes cut at column 36, more after", x35 + "\xF0\x9F\x98more",
       std::u32string(35, U'x') + U"\uFFFDmore"},
  };
  std::string list;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    list += "AREA." + std::to_string(i) + " " + cases[i].description + "\r\n";
  EntryTable table;
  appendUplinkAreas(table, list, false);
  ASSERT_EQ(table.entryCount(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::string_view description = table.at(static_cast<int>(i) + 1).description;
    EXPECT_EQ(description, cases[i].description);
    EXPECT_EQ(decodeText(description, CodePage::Utf8), cases[i].shown);
  }
  EXPECT_EQ(cellsOf(decodeText(table.at(5).description, CodePage::Utf8)), 36);
  EXPECT_EQ(formatUplinkList(table, 1), list);
}

}  // namespace
}  // namespace tavimor
