// Drawing the page of entries and the cursor bar into the list window.
#include "ui/list_view.h"

#include <algorithm>

#include "platform/code_pages.h"
#include "ui/traffic_view.h"

namespace tavimor {
namespace {

constexpr int kLeft = 2, kTop = 4;

// One row from screen column 2: the mark (always one cell, so the columns
// stay put even for an emptied mark), the name padded to 40 cells, the
// description (or the traffic, T) padded to the rest but one column (36 at 80
// columns), from 100 columns on less the traffic column after it; nothing
// reaches the frame's last column. Name and description are decoded in the
// list's code page; a wide character that would cross a column's end leaves
// a blank there.
void drawEntryRow(App& app, int row, int index, int textColour) {
  Console& console = app.console;
  EntryView entry = shownTable(app).at(index);
  int y = kTop + row - 1;
  char mark = entry.mark.empty() ? ' ' : entry.mark[0];
  bool column = trafficColumnShown(app);
  int descriptionWidth = console.width() - 44 - (column ? kTrafficColumn : 0);
  CodePage page = listPage(app);
  std::u32string description = trafficInsteadOfDescription(app)
                                   ? ownText(app, trafficText(app, index))
                                   : decodeText(entry.description, page);
  std::u32string text =
      padToCells(decodeText(entry.name, page), 40) + padToCells(description, descriptionWidth);
  if (column) text += U" " + padToCells(ownText(app, trafficText(app, index)), kTrafficColumn - 1);
  console.writeAt(kLeft, y, std::string(1, mark), kLightCyan, kBlack);
  console.writeTextAt(kLeft + 1, y, text, textColour, kBlack);
}

}  // namespace

void clearListWindow(Console& console) {
  console.window(kLeft, kTop, console.width() - 1, kTop + pageRows(console) - 1);
  console.textColor(kBlack);
  console.textBackground(kBlack);
  console.clearWindow();
  console.window(1, 1, console.width(), console.height());
}

void drawPage(App& app, int first, int last) {
  const EntryTable& table = shownTable(app);
  int end = std::min({last, table.entryCount(), first + pageRows(app.console) - 1});
  for (int i = std::max(first, 1); i <= end; ++i)
    drawEntryRow(app, i - first + 1, i, entryColour(app, i));
}

void drawCursorBar(App& app, int row, int index) {
  const EntryTable& table = shownTable(app);
  if (row < 1 || row > pageRows(app.console) || index < 1 || index > table.entryCount()) return;
  drawEntryRow(app, row, index, kLightRed);
}

void drawList(App& app) {
  drawPage(app, app.view.topIndex, app.view.bottomIndex);
  drawCursorBar(app, app.view.cursorRow, app.view.currentIndex);
}

void resetView(App& app) { app.view = View{1, pageRows(app.console), 1, 1}; }

}  // namespace tavimor
