// Tests of the key bar's and the help window's layout: the rules on texts of
// any width and number, and every language describing the same keys.
#include "ui/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ui/main_loop.h"

namespace tavimor {
namespace {

using Place = std::tuple<int, int, std::string, bool>;  // column, row, text, key

std::vector<Place> placesOf(const std::vector<PlacedText>& placed) {
  std::vector<Place> places;
  for (const PlacedText& p : placed)
    places.emplace_back(p.column, p.row, std::string(p.text), p.isKey);
  return places;
}

// Key names and texts follow each other by their widths; the last item ends
// at column 79 whatever its width.
TEST(KeyLayout, KeyBarItemsStandInTheirSlotsTheLastEndingAtColumn79) {
  const BarItem items[] = {
      {"F1", "Help"}, {"A/B", "x"}, {"C", "y"}, {"D", "z"}, {"ESC", "Quit it"},
  };
  const std::vector<Place> want = {
      {2, 25, "F1", true},  {5, 25, "Help", false}, {12, 25, "A", true},
      {13, 25, "/", false}, {14, 25, "B", true},    {16, 25, "x", false},
      {35, 25, "C", true},  {37, 25, "y", false},   {59, 25, "D", true},
      {61, 25, "z", false}, {69, 25, "ESC", true},  {73, 25, "Quit it", false},
  };
  EXPECT_EQ(placesOf(layOutKeyBar(items, 25)), want);
}

// Lines go down the left half first; where two rows apart would reach the
// footer's row 19, they stand one row apart.
TEST(KeyLayout, HelpLinesFillTwoHalvesOneRowApartWhereTwoDoNotFit) {
  struct Case {
    int lines;
    int leftRows;
    int apart;
  } cases[] = {{1, 1, 2}, {11, 6, 2}, {12, 6, 2}, {13, 7, 1}, {14, 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::vector<HelpLine> lines(static_cast<std::size_t>(c.lines), HelpLine{"K", "does"});
    lines.back().indent = 3;
    std::vector<Place> want;
    for (int i = 0; i < c.leftRows; ++i) {
      int row = 8 + c.apart * i;
      bool last = i + 1 == c.lines;
      want.insert(want.end(), {{9, row, "K", true}, {last ? 21 : 18, row, "does", false}});
      if (c.leftRows + i >= c.lines) continue;
      last = c.leftRows + i + 1 == c.lines;
      want.insert(want.end(), {{47, row, "K", true}, {last ? 57 : 54, row, "does", false}});
    }
    want.emplace_back(25, 19, "footer", false);
    EXPECT_EQ(placesOf(layOutHelp(lines, HelpColumns{47, 54, 25}, "footer")), want);
  }
}

// A key whose texts a language lacks would move every key after it.
TEST(KeyLayout, EveryLanguageDescribesTheKeysEnglishDoes) {
  const ScreenTexts& english = screenTexts("EN");
  for (const char* language : {"DE", "EN", "RU"}) {
    SCOPED_TRACE(language);
    const ScreenTexts& t = screenTexts(language);
    EXPECT_EQ(helpLines(t).size(), helpLines(english).size());
    EXPECT_EQ(barItems(t).size(), barItems(english).size());
    for (const HelpLine& line : helpLines(t)) EXPECT_NE(line.does, nullptr) << line.key;
    for (const BarItem& item : barItems(t)) EXPECT_NE(item.does, nullptr) << item.keys;
  }
}

}  // namespace
}  // namespace tavimor
