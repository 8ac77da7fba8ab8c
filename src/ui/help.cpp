// The help window: the keys and what they do, framed in yellow on blue.
#include "ui/help.h"

#include <string>

namespace tavimor {
namespace {

struct HelpText {
  int column;
  int row;
  const char* text;
  int colour;
};

// Code page 437: 0x84 is a-umlaut, 0x81 u-umlaut.
constexpr HelpText kHelpTexts[] = {
    {9, 8, "Einf/+", kWhite},
    {18, 8, "Markierte Area anbestellen", kYellow},
    {50, 8, "Strg+A", kWhite},
    {62, 8,
     "N\x84"
     "chste AKA",
     kYellow},
    {9, 10, "Entf/-", kWhite},
    {18, 10, "Markierte Area abbestellen", kYellow},
    {50, 10, "S", kWhite},
    {57, 10, "Nach Area suchen", kYellow},
    {9, 12, "Space", kWhite},
    {18, 12,
     "Aktion r\x81"
     "ckg\x84"
     "ngig machen",
     kYellow},
    {50, 12, "F10", kWhite},
    {56, 12, "NetMail erstellen", kYellow},
    {9, 14, "F", kWhite},
    {18, 14, "In FileScan Modus wechseln", kYellow},
    {50, 14, "ESC", kWhite},
    {56, 14, "Tavimor verlassen", kYellow},
    {9, 16, "A", kWhite},
    {18, 16,
     "Zur\x81"
     "ck zum AreaFix Modus",
     kYellow},
    {24, 18, "--- Weiter mit beliebiger Taste ---", kYellow},
};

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
  for (const HelpText& t : kHelpTexts) console.writeAt(t.column, t.row, t.text, t.colour, kBlue);
  readKey(app);
}

}  // namespace tavimor
