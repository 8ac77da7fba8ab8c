// The screen frame and the status lines on rows 1, 2, 23 and 25.
#include "ui/screen_frame.h"

#include <string>

#include "ui/list_view.h"

namespace tavimor {

void drawPattern(Console& console, int x, int y, int count) {
  drawClipped(console, x, y, std::string(static_cast<std::size_t>(count), kPattern), kLightBlue,
              kLightGrey);
}

void drawClipped(Console& console, int x, int y, std::string_view text, int fg, int bg) {
  if (x < 1) {
    std::size_t skip = static_cast<std::size_t>(1 - x);
    text = skip < text.size() ? text.substr(skip) : std::string_view();
    x = 1;
  }
  if (x > Console::kWidth || text.empty()) return;
  text = text.substr(0, static_cast<std::size_t>(Console::kWidth - x + 1));
  console.writeAt(x, y, text, fg, bg);
}

void drawScreenFrame(App& app) {
  Console& console = app.console;
  console.window(1, 1, Console::kWidth, Console::kHeight);
  console.textColor(kLightBlue);
  console.textBackground(kLightGrey);
  // Writing the last cell scrolls the screen up by one line, as on DOS: rows
  // 1 to 24 keep the pattern and row 25 comes out blank light grey.
  console.writeRepeated(kPattern, Console::kWidth * Console::kHeight);
  // Key names in red, what they do in black, all on light grey.
  for (const PlacedText& t : texts(app).keyBar)
    console.writeAt(t.column, t.row, t.text, t.isKey ? kRed : kBlack, kLightGrey);
  console.writeAt(24, 1, "Tavimor 1.3\xE1 by Quillborne", kBlack, kLightGrey);
  console.writeAt(34, 23, "AreaFix Mode", kBlack, kLightGrey);
}

void drawAkaLine(App& app) {
  Console& console = app.console;
  const AkaSettings& aka = app.session.aka();
  console.writeAt(3, 2, texts(app).akaLabel, kBlack, kLightGrey);
  drawPattern(console, 9, 2, 20);
  drawClipped(console, 9, 2, aka.ORIGADDR, kRed, kLightGrey);
  std::string dest = uplinkAddress(aka);
  drawPattern(console, 40, 2, 39);
  // Right-aligned so that the address ends at column 77; a text too long for
  // the line loses its beginning rather than running off the screen.
  int start = 70 - static_cast<int>(dest.size());
  std::string_view label = texts(app).destLabel;
  drawClipped(console, start, 2, label, kBlack, kLightGrey);
  drawClipped(console, start + static_cast<int>(label.size()), 2, dest, kRed, kLightGrey);
  if (shownTable(app).entryCount() < 18) clearListWindow(console);
}

void drawModeLabel(App& app) {
  drawPattern(app.console, 34, 23, 15);
  app.console.writeAt(34, 23, app.session.fileScanMode ? "FileScan Mode" : "AreaFix Mode", kBlack,
                      kLightGrey);
}

}  // namespace tavimor
