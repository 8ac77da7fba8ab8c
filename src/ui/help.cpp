// The help window: the keys and what they do, framed in yellow on blue.
#include "ui/help.h"

#include <string>

namespace tavimor {
namespace {

constexpr int kLeft = 5, kTop = 6, kRight = 76, kBottom = 20;
constexpr int kFrameLeft = 6, kFrameRight = 75;

void drawFrameRow(Console& console, int row, unsigned char left, unsigned char fill,
                  unsigned char right) {
  std::string line(1, static_cast<char>(left));
  line.append(kFrameRight - kFrameLeft - 1, static_cast<char>(fill));
  line += static_cast<char>(right);
  console.writeAt(kFrameLeft, row, line, kYellow, kBlue);
}

}  // namespace

void showHelp(App& app) {
  Console& console = app.console;
  console.window(kLeft, kTop, kRight, kBottom);
  console.textColor(kYellow);
  console.textBackground(kBlue);
  console.clearWindow();
  drawFrameRow(console, kTop, 201, 205, 187);
  for (int row = kTop + 1; row < kBottom; ++row) {
    console.writeAt(kFrameLeft, row, "\xBA", kYellow, kBlue);
    console.writeAt(kFrameRight, row, "\xBA", kYellow, kBlue);
  }
  drawFrameRow(console, kBottom, 200, 205, 188);
  for (const PlacedText& t : texts(app).help)
    console.writeAt(t.column, t.row, t.text, t.isKey ? kWhite : kYellow, kBlue);
  readKey(app);
}

}  // namespace tavimor
