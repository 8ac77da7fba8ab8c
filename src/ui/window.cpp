// Framed windows and the scrolling list inside them.
#include "ui/window.h"

#include <algorithm>
#include <utility>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "ui/key_reading.h"
#include "ui/list_view.h"

namespace tavimor {
namespace {

constexpr int kLeft = 5, kRight = 76;
constexpr int kFrameLeft = 6, kFrameRight = 75;

void drawFrameRow(Console& console, int row, unsigned char left, unsigned char fill,
                  unsigned char right) {
  std::string line(1, static_cast<char>(left));
  // Between the corners go 75 - 6 - 1 = 68 fill characters, which makes the row 70 cells wide,
  // columns 6 to 75.
  line.append(kFrameRight - kFrameLeft - 1, static_cast<char>(fill));
  line += static_cast<char>(right);
  console.writeAt(kFrameLeft, row, line, kYellow, kBlue);
}

// Where the list stands: the first line shown and the chosen one.
struct Scroll {
  int top = 0;
  int chosen = 0;
};

void drawLines(Console& console, const WindowLines& lines, const Scroll& s, bool choosing) {
  for (int row = 0; row < kWindowListRows; ++row) {
    int i = s.top + row;
    std::u32string_view text;
    // Rows past the last line are still written, as blanks, so nothing of an earlier page stays
    // behind.
    if (i < static_cast<int>(lines.size())) text = lines[static_cast<std::size_t>(i)];
    bool bar = choosing && i == s.chosen;
    console.writeTextAt(kWindowTextLeft, kWindowListTop + row, padToCells(text, kWindowTextWidth),
                        bar ? kLightRed : kYellow, bar ? kBlack : kBlue);
  }
}

// Moves by a key; false when the key is not a moving key.
bool move(Scroll& s, int key, int count, bool choosing) {
  // An empty list gives 0 and not -1, which keeps the ranges of the clamps below valid.
  int last = std::max(0, count - 1);
  // One line less than the window holds, so a line of the old page stays in sight.
  int page = kWindowListRows - 1;
  int target = choosing ? s.chosen : s.top;
  if (key == kKeyDown)
    ++target;
  else if (key == kKeyUp)
    --target;
  else if (key == kKeyPgDn)
    target += page;
  else if (key == kKeyPgUp)
    target -= page;
  else if (key == kKeyHome)
    target = 0;
  else if (key == kKeyEnd)
    target = last;
  else
    return false;
  if (choosing) {
    s.chosen = std::clamp(target, 0, last);
    s.top = std::clamp(s.top, s.chosen - kWindowListRows + 1, s.chosen);
  } else {
    // The last page stays full: with 25 lines End aims at 24, but top stops at 15.
    s.top = std::clamp(target, 0, std::max(0, count - kWindowListRows));
  }
  return true;
}

}  // namespace

void openWindow(Console& console, std::string_view title) {
  // The window is one column wider than the frame on each side, so clearing leaves a blue margin
  // around it.
  console.window(kLeft, kWindowTop, kRight, kWindowBottom);
  console.textColor(kYellow);
  console.textBackground(kBlue);
  console.clearWindow();
  drawFrameRow(console, kWindowTop, 201, 205, 187);
  for (int row = kWindowTop + 1; row < kWindowBottom; ++row) {
    console.writeAt(kFrameLeft, row, "\xBA", kYellow, kBlue);
    console.writeAt(kFrameRight, row, "\xBA", kYellow, kBlue);
  }
  drawFrameRow(console, kWindowBottom, 200, 205, 188);
  if (title.empty()) return;
  std::string shown = " " + bounded(title, kWindowTextWidth - 2) + " ";
  // A title of 10 characters is 12 with its blanks and starts at 41 - 6 = 35, midway between the
  // frame's sides.
  console.writeAt(41 - static_cast<int>(shown.size()) / 2, kWindowTop, shown, kWhite, kBlue);
}

int runListWindow(App& app, std::string_view title, const WindowLines& lines, std::string_view hint,
                  bool choosing, const WindowKey& other) {
  auto open = [&] {
    openWindow(app.console, title);
    app.console.writeAt(kWindowTextLeft, kWindowBottom - 1, bounded(hint, kWindowTextWidth), kWhite,
                        kBlue);
  };
  open();
  Scroll s;
  for (;;) {
    drawLines(app.console, lines, s, choosing);
    int key = awaitKey(app);
    if (key == kKeyEsc) return -1;
    if (key == kKeyEnter) return choosing ? s.chosen : 0;
    // Moving keys never reach other. When it has drawn over the window, the frame is drawn again
    // here and the lines at the top of the loop, with the position kept.
    if (!move(s, key, static_cast<int>(lines.size()), choosing) && other && other(key, s.chosen))
      open();
  }
}

void appendFolded(WindowLines& lines, std::u32string_view line) {
  // The test comes last so that an empty line still gives one empty window line.
  do {
    std::size_t take = cutToCells(line, kWindowTextWidth).size();
    if (take == 0) take = std::min<std::size_t>(1, line.size());  // never stuck on a character
    lines.emplace_back(line.substr(0, take));
    line.remove_prefix(take);
  } while (!line.empty());
}

void closeWindow(App& app) {
  // A full page draws over each row the window had; a shorter list would leave parts of it on the
  // screen.
  if (shownTable(app).entryCount() < pageRows(app.console)) clearListWindow(app.console);
}

}  // namespace tavimor
