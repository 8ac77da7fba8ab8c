// The English screen texts: frame, key bar, questions with Y and N, search
// field and help window; German stays the default.
#include "ui/texts.h"

#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/screen_frame.h"
#include "ui/search.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

struct EnglishTest : UiTest {
  EnglishTest() {
    session.settings.LANGUAGE = "EN";
    makeEntries(30);
    drawScreenFrame(app);
  }
};

TEST_F(EnglishTest, FrameAndKeyBar) {
  drawAkaLine(app);
  EXPECT_EQ(console.row(25),
            " F1 Help   INS/+ Order area       DEL/- Cancel area       F10 Confirm  ESC Quit ");
  EXPECT_TRUE(coloured(console, 12, 14, 25, kRed, kLightGrey));
  EXPECT_TRUE(coloured(console, 18, 27, 25, kBlack, kLightGrey));
  EXPECT_EQ(console.text(3, 8, 2), "AKA : ");
  EXPECT_EQ(console.text(24, 49, 1), "Tavimor 1.3\xE1 by Quillborne");
}

TEST_F(EnglishTest, QuestionsTakeYAndN) {
  struct Case {
    const char* keys;
    bool quits;
  } cases[] = {{"+<esc>J<esc>N", false}, {"+<esc>n", false}, {"+<esc>y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    app.loop = LoopState{};
    std::vector<std::string> asked;
    keyboard.onWait = [&] { asked.push_back(console.text(31, 49, 23)); };
    EXPECT_EQ(runKeys(c.keys), c.quits);
    EXPECT_EQ(asked.at(2), "Discard changes Y/N");
  }
}

TEST_F(EnglishTest, SearchFieldAndHelp) {
  keyboard.onWait = [&] { EXPECT_EQ(console.text(8, 26, 23), "Area name to find :"); };
  keyboard.type("<enter>");
  searchArea(app);
  keyboard.onWait = [&] {
    EXPECT_EQ(console.text(9, 74, 8),
              "Ins/+    Order the marked area        Ctrl+A Next AKA             ");
    EXPECT_EQ(console.text(47, 75, 10), "S      Search for an area   \xBA");
    EXPECT_TRUE(coloured(console, 9, 13, 8, kWhite, kBlue));
    EXPECT_EQ(console.text(25, 54, 19), "--- Press any key to go on ---");
  };
  keyboard.type("x");
  showHelp(app);
}

TEST(ScreenTexts, LanguagesOfTheSetting) {
  EXPECT_EQ(screenTexts("").yes, 'J');
  EXPECT_EQ(screenTexts("DE").yes, 'J');
  EXPECT_EQ(screenTexts("EN").yes, 'Y');
  EXPECT_TRUE(knownLanguage(""));
  EXPECT_TRUE(knownLanguage("EN"));
  EXPECT_FALSE(knownLanguage("FR"));
}

}  // namespace
}  // namespace tavimor
