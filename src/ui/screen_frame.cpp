// The screen frame and the status lines on rows 1, 2, 23 and 25.
#include "ui/screen_frame.h"

#include <algorithm>
#include <string>

#include "ui/key_layout.h"
#include "ui/list_view.h"
#include "ui/replies_screen.h"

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
  if (x > console.width() || text.empty()) return;
  text = text.substr(0, static_cast<std::size_t>(console.width() - x + 1));
  console.writeAt(x, y, text, fg, bg);
}

void drawScreenFrame(App& app) {
  Console& console = app.console;
  console.setTextPage(texts(app).page);
  console.window(1, 1, console.width(), console.height());
  console.textColor(kLightBlue);
  console.textBackground(kLightGrey);
  // Writing the last cell scrolls the screen up by one line, as on DOS: every
  // row but the last keeps the pattern and the last comes out blank light grey.
  console.writeRepeated(kPattern, console.width() * console.height());
  // Key names in red, what they do in black, all on light grey.
  for (const PlacedText& t : keyBarTexts(texts(app), keyBarRow(console)))
    console.writeAt(t.column, t.row, t.text, t.isKey ? kRed : kBlack, kLightGrey);
  console.writeTextAt(24 + (console.width() - Console::kWidth) / 2, 1,
                      U"Tavimor 1.3\u00DF by Quillborne", kBlack, kLightGrey);
  console.writeAt(34, questionRow(console), texts(app).areaFixMode, kBlack, kLightGrey);
}

void drawAkaLine(App& app) {
  Console& console = app.console;
  const AkaSettings& aka = app.session.aka();
  console.writeAt(3, 2, texts(app).akaLabel, kBlack, kLightGrey);
  drawPattern(console, 9, 2, 20);
  drawClipped(console, 9, 2, aka.ORIGADDR, kRed, kLightGrey);
  std::string dest = uplinkAddress(aka);
  drawPattern(console, 40, 2, console.width() - 41);
  // Right-aligned so that the address ends three columns before the last
  // (column 77 at 80); a text too long for the line loses its beginning
  // rather than running off the screen.
  int start = console.width() - 10 - static_cast<int>(dest.size());
  std::string_view label = texts(app).destLabel;
  drawClipped(console, start, 2, label, kBlack, kLightGrey);
  drawClipped(console, start + static_cast<int>(label.size()), 2, dest, kRed, kLightGrey);
  if (shownTable(app).entryCount() < pageRows(console)) clearListWindow(console);
}

void drawModeLabel(App& app) {
  int row = questionRow(app.console);
  drawPattern(app.console, 34, row, 15);
  const ScreenTexts& t = texts(app);
  app.console.writeAt(34, row, app.session.fileScanMode ? t.fileScanMode : t.areaFixMode, kBlack,
                      kLightGrey);
}

void fitConsoleToTerminal(App& app) {
  TerminalSize size = app.terminal.size();
  int width = std::max(size.width, Console::kWidth);
  int height = std::max(size.height, Console::kHeight);
  Console& console = app.console;
  if (width == console.width() && height == console.height()) return;
  console.resize(width, height);
  drawScreenFrame(app);
  drawModeLabel(app);
  drawRepliesLine(app);
  drawAkaLine(app);
  clearListWindow(console);
  // The entry under the bar stays there, on the same row where it can.
  View& v = app.view;
  int rows = pageRows(console);
  v.cursorRow = std::min(v.cursorRow, rows);
  v.topIndex = std::max(1, v.currentIndex - v.cursorRow + 1);
  v.cursorRow = v.currentIndex - v.topIndex + 1;
  v.bottomIndex = v.topIndex + rows - 1;
}

}  // namespace tavimor
