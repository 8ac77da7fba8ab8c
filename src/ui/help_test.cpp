// Tests of the help window.
#include "ui/help.h"

#include "ui/key_layout.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

using HelpTest = UiTest;

TEST_F(HelpTest, HelpShowsFramedKeyTexts) {
  makeEntries(30);
  keyboard.onWait = [&] {
    EXPECT_EQ(console.text(5, 76, 6), " \xC9" + std::string(68, '\xCD') + "\xBB ");
    EXPECT_EQ(console.text(5, 76, 20), " \xC8" + std::string(68, '\xCD') + "\xBC ");
    for (int y = 7; y <= 19; ++y) {
      SCOPED_TRACE(y);
      EXPECT_EQ(console.text(5, 6, y), " \xBA");
      EXPECT_EQ(console.text(75, 76, y), "\xBA ");
    }
    EXPECT_TRUE(coloured(console, 5, 76, 6, kYellow, kBlue));
    EXPECT_TRUE(coloured(console, 5, 8, 13, kYellow, kBlue));
    struct Line {
      int y;
      std::string text;
    };
    // Thirteen keys: seven rows one apart, the line of the silent colour on row 17.
    const Line lines[] = {
        {8, "Einf/+   Markierte Area anbestellen      S      Nach Area suchen"},
        {9, "Entf/-   Markierte Area abbestellen      F10   NetMail erstellen"},
        {10, "Space    Markierung wie eingelesen       ESC   Tavimor verlassen"},
        {11, "F        In FileScan Modus wechseln      R     Robot-Antworten"},
        {12,
         "A        Zur\x81"
         "ck zum AreaFix Modus        T     Verkehr der Areas"},
        {13, "P        Vorschau der Anforderung        Strg+Z Unterbrechen"},
        {14,
         "Strg+A         N\x84"
         "chste AKA"},
        {15, ""},
        {16, ""},
        {17, "Area     180 Tage still, oder 7 Tage nach Bestellung leer"},
        {18, ""},
        {19, std::string(15, ' ') + "--- Weiter mit beliebiger Taste ---"},
    };
    for (const Line& l : lines) {
      SCOPED_TRACE(l.y);
      EXPECT_EQ(console.text(9, 74, l.y), padTo(l.text, 66));
    }
    EXPECT_TRUE(coloured(console, 9, 14, 8, kWhite, kBlue));
    EXPECT_TRUE(coloured(console, 18, 43, 8, kYellow, kBlue));
    EXPECT_TRUE(coloured(console, 50, 50, 8, kWhite, kBlue));
    EXPECT_TRUE(coloured(console, 57, 72, 8, kYellow, kBlue));
    EXPECT_TRUE(coloured(console, 9, 12, 17, kBrown, kBlue)) << "in the colour of silent areas";
    EXPECT_TRUE(coloured(console, 18, 65, 17, kYellow, kBlue));
    EXPECT_TRUE(coloured(console, 24, 58, 19, kYellow, kBlue));
  };
  keyboard.type("x");
  showHelp(app);
  EXPECT_TRUE(keyboard.empty());
}

// Every text of the help window, in every language, stands inside the frame
// with a blank between it and the frame, and no two texts of a row meet.
TEST(HelpTexts, EveryTextStandsInsideTheFrame) {
  for (const char* language : {"DE", "EN", "RU"}) {
    SCOPED_TRACE(language);
    int lastEnd[26] = {};
    for (const PlacedText& t : helpTexts(screenTexts(language))) {
      SCOPED_TRACE(t.text);
      int end = t.column + static_cast<int>(std::string_view(t.text).size()) - 1;
      EXPECT_GE(t.column, 8);
      EXPECT_LE(end, 73);
      EXPECT_GE(t.row, 7);
      EXPECT_LE(t.row, 19);
      EXPECT_GT(t.column, lastEnd[t.row] + 1) << "meets the text before it";
      lastEnd[t.row] = end;
    }
  }
}

TEST_F(HelpTest, AnyKeyClosesTheHelpWithoutFurtherEffect) {
  for (const char* key : {"<esc>", "<f10>", "x", "<ctrl-a>"}) {
    SCOPED_TRACE(key);
    makeEntries(30);
    app.loop = LoopState{};
    drawScreenFrame(app);
    // The + sets changesPending, so an ESC or F10 that got past the help to the main loop would
    // raise a question.
    EXPECT_FALSE(runKeys(std::string("+<f1>") + key));  // no question waits, no quit
    EXPECT_EQ(console.text(34, 45, 23), "AreaFix Mode");
    EXPECT_EQ(session.table.at(1).mark, "+");
  }
}

TEST_F(HelpTest, NoTraceOfTheHelpRemainsAfterItCloses) {
  // Ten entries end on row 13 and leave blank rows behind the window; 30 fill the whole page.
  for (int n : {10, 30}) {
    SCOPED_TRACE(n);
    makeEntries(n);
    drawScreenFrame(app);
    Console before;
    int waits = 0;
    keyboard.onWait = [&] {
      // The main loop draws page and bar before its first read, so the first wait holds the screen
      // to compare with.
      if (++waits == 1) before = console;
    };
    runKeys("<f1>x");
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        ASSERT_EQ(console.cell(x, y), before.cell(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace tavimor
