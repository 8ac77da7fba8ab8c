// Where the key bar and the help window put the texts of the keys: laid out
// from the keys in the key table's order and the language's texts.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ui/texts.h"

namespace tavimor {

/// A text at its place: a key's name (drawn in the key colour) or what it does.
struct PlacedText {
  int column;
  int row;
  std::string_view text;
  bool isKey;
};

/// The key bar on row: the items at columns 2, 12, 35 and 59, the last one
/// ending at column 79; in each the key names (a '/' between two is text), a
/// blank, what the key does.
std::vector<PlacedText> layOutKeyBar(std::span<const BarItem> items, int row);
/// The help window: the lines in two halves (the left one a line longer when
/// they are odd) from row 8 on, two rows apart, one apart where two would
/// reach row 19; the left half's keys at column 9 and what they do at 18, the
/// right half's at the language's columns (a line's indent past them); the
/// footer on row 19.
std::vector<PlacedText> layOutHelp(std::span<const HelpLine> lines, const HelpColumns& columns,
                                   std::string_view footer);

/// Where the help window puts its line of the colour of silent areas: the
/// row above the footer's but one, the left half's key and text columns.
struct LegendPlace {
  int row, sampleColumn, textColumn;
};
LegendPlace legendPlace();

/// The key bar of the key table in t's texts, on row.
std::vector<PlacedText> keyBarTexts(const ScreenTexts& t, int row);
/// The help window of the key table in t's texts.
std::vector<PlacedText> helpTexts(const ScreenTexts& t);

}  // namespace tavimor
