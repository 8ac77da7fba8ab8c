// The key bar's and the help window's layout.
#include "ui/key_layout.h"

#include <array>

#include "platform/console.h"
#include "ui/main_loop.h"
#include "ui/window.h"

namespace tavimor {
namespace {

// Where the items but the last start, in every language. The bar is laid out
// for 80 columns; nothing is written to the last, whose cell would scroll the
// screen on DOS.
constexpr std::array<int, 4> kBarStarts = {2, 12, 35, 59};
constexpr int kBarEnd = Console::kWidth - 1;

constexpr int kLeftKeys = 9, kLeftTexts = 18;
constexpr int kFirstHelpRow = kWindowListTop, kFooterRow = kWindowBottom - 1;

int columnsOf(std::string_view text) { return static_cast<int>(text.size()); }

int barItemColumns(const BarItem& item) { return columnsOf(item.keys) + 1 + columnsOf(item.does); }

void placeBarItem(std::vector<PlacedText>& placed, const BarItem& item, int column, int row) {
  std::string_view keys = item.keys;
  if (std::size_t slash = keys.find('/'); slash != std::string_view::npos) {
    placed.push_back({column, row, keys.substr(0, slash), true});
    column += static_cast<int>(slash);
    placed.push_back({column, row, "/", false});
    keys.remove_prefix(slash + 1);
    ++column;
  }
  placed.push_back({column, row, keys, true});
  placed.push_back({column + columnsOf(keys) + 1, row, item.does, false});
}

void placeHelpLine(std::vector<PlacedText>& placed, const HelpLine& line, int row, int keys,
                   int texts) {
  placed.push_back({keys, row, line.key, true});
  placed.push_back({texts + line.indent, row, line.does, false});
}

}  // namespace

std::vector<PlacedText> layOutKeyBar(std::span<const BarItem> items, int row) {
  std::vector<PlacedText> placed;
  for (std::size_t i = 0; i < items.size(); ++i) {
    bool last = i + 1 == items.size();
    int column = last ? kBarEnd - barItemColumns(items[i]) + 1 : kBarStarts.at(i);
    placeBarItem(placed, items[i], column, row);
  }
  return placed;
}

std::vector<PlacedText> layOutHelp(std::span<const HelpLine> lines, const HelpColumns& columns,
                                   std::string_view footer) {
  std::size_t rows = (lines.size() + 1) / 2;
  // Two rows apart as long as the last line stays above the footer's row.
  int apart = kFirstHelpRow + 2 * (static_cast<int>(rows) - 1) < kFooterRow ? 2 : 1;
  std::vector<PlacedText> placed;
  for (std::size_t i = 0; i < rows; ++i) {
    int row = kFirstHelpRow + apart * static_cast<int>(i);
    placeHelpLine(placed, lines[i], row, kLeftKeys, kLeftTexts);
    if (rows + i < lines.size())
      placeHelpLine(placed, lines[rows + i], row, columns.rightKeys, columns.rightTexts);
  }
  placed.push_back({columns.footer, kFooterRow, footer, false});
  return placed;
}

LegendPlace legendPlace() { return {kFooterRow - 2, kLeftKeys, kLeftTexts}; }

std::vector<PlacedText> keyBarTexts(const ScreenTexts& t, int row) {
  return layOutKeyBar(barItems(t), row);
}

std::vector<PlacedText> helpTexts(const ScreenTexts& t) {
  return layOutHelp(helpLines(t), t.helpColumns, t.helpFooter);
}

}  // namespace tavimor
