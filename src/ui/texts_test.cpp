// The English and Russian screen texts: frame, key bar, questions with Y and
// N (Д and Н), search field and help window, and that every text of every
// language fits its place; German stays the default.
#include "ui/texts.h"

#include <string>
#include <vector>

#include "arealist/modes.h"
#include "ui/help.h"
#include "ui/key_layout.h"
#include "ui/prompts.h"
#include "ui/screen_frame.h"
#include "ui/search.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

// The language is set before drawScreenFrame runs, so the frame and key bar that the tests read
// are drawn with the English texts.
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
  // Columns count from 1 and both ends belong to the range: 12 to 14 hold "INS" of "INS/+", 18 to
  // 27 the ten characters of "Order area". A text of another length on the key bar moves these
  // numbers.
  EXPECT_TRUE(coloured(console, 12, 14, 25, kRed, kLightGrey));
  EXPECT_TRUE(coloured(console, 18, 27, 25, kBlack, kLightGrey));
  EXPECT_EQ(console.text(3, 8, 2), "AKA : ");
  EXPECT_EQ(console.text(24, 49, 1), "Tavimor 1.3\xE1 by Quillborne");
}

// The + leaves a change pending, so ESC has to ask before it quits. In the first case J, the
// German yes, must not quit; the second ESC then asks again and N declines.
TEST_F(EnglishTest, QuestionsTakeYAndN) {
  struct Case {
    const char* keys;
    bool quits;
  } cases[] = {{"+<esc>J<esc>N", false}, {"+<esc>n", false}, {"+<esc>y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The cases run on the same app, so the loop state left by one must not reach the next, above
    // all after a case that quits.
    app.loop = LoopState{};
    std::vector<std::string> asked;
    // The screen is recorded at each wait for a key. Entry 0 is taken before the +, entry 1 before
    // the ESC and entry 2 while the question stands, hence at(2) below. at() throws if the loop
    // ended sooner, where [] would read past the end.
    keyboard.onWait = [&] { asked.push_back(console.text(31, 49, 23)); };
    EXPECT_EQ(runKeys(c.keys), c.quits);
    EXPECT_EQ(asked.at(2), "Discard changes Y/N");
  }
}

// The search field and the help window are checked from onWait, while each is open and waiting for
// its key; the key typed beforehand then ends the wait. The handler is replaced between the two,
// since each looks for different texts.
TEST_F(EnglishTest, SearchFieldAndHelp) {
  keyboard.onWait = [&] { EXPECT_EQ(console.text(8, 26, 23), "Area name to find :"); };
  keyboard.type("<enter>");
  searchArea(app);
  keyboard.onWait = [&] {
    EXPECT_EQ(console.text(9, 74, 8),
              "Ins/+    Order the marked area        S      Search for an area   ");
    EXPECT_EQ(console.text(47, 75, 12), "T      Traffic of the areas \xBA");
    // Columns 9 to 74 are 66 wide, so the expected line is padded to 66; this also shows that
    // nothing else stands to the right of the legend.
    EXPECT_EQ(console.text(9, 74, 17),
              padTo("Area     no mail in 180 days, or in 7 days since the order", 66));
    EXPECT_TRUE(coloured(console, 9, 13, 8, kWhite, kBlue));
    EXPECT_EQ(console.text(25, 54, 19), "--- Press any key to go on ---");
  };
  keyboard.type("x");
  showHelp(app);
}

TEST(ScreenTexts, LanguagesOfTheSetting) {
  EXPECT_EQ(screenTexts("").yes, U'J');
  EXPECT_EQ(screenTexts("DE").yes, U'J');
  EXPECT_EQ(screenTexts("EN").yes, U'Y');
  EXPECT_EQ(screenTexts("RU").yes, U'\u0414');
  EXPECT_EQ(screenTexts("RU").page, CodePage::Cp866);
  EXPECT_TRUE(knownLanguage(""));
  EXPECT_TRUE(knownLanguage("EN"));
  EXPECT_TRUE(knownLanguage("RU"));
  // knownLanguage is stricter than screenTexts: an unlisted name such as FR still gets a table,
  // the German one, but is reported as unknown. The names are case-sensitive, so "ru" is not RU.
  EXPECT_FALSE(knownLanguage("FR"));
  EXPECT_FALSE(knownLanguage("ru"));
}

// The texts are a byte a column in their page; "%s" stands for a file name
// of up to 30 characters, "%d" for up to 5 digits.
int columnsOf(std::string_view text) {
  std::string s(text);
  int columns = static_cast<int>(s.size());
  for (std::size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at + 2))
    columns += s[at + 1] == 's' ? 30 - 2 : 5 - 2;
  return columns;
}

TEST(ScreenTexts, EveryTextOfEveryLanguageFitsItsPlace) {
  for (const char* language : {"DE", "EN", "RU"}) {
    SCOPED_TRACE(language);
    const ScreenTexts& t = screenTexts(language);
    // Placed texts end before the next on their row, the key bar before the
    // last column (writing that scrolls the screen), the help inside the frame.
    for (const std::vector<PlacedText>& placed : {keyBarTexts(t, 25), helpTexts(t)}) {
      // Neighbours are compared in list order, so the check relies on the texts of a row following
      // one another from left to right. A text may end in the column right before the next one:
      // end 16 passes with a next column of 17.
      for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedText& p = placed[i];
        SCOPED_TRACE(p.text);
        int end = p.column + columnsOf(p.text) - 1;
        EXPECT_LE(end, p.row == 25 ? 79 : 74);
        EXPECT_GE(p.column, p.row == 25 ? 1 : 8);
        if (i + 1 < placed.size() && placed[i + 1].row == p.row) {
          EXPECT_LT(end, placed[i + 1].column);
        }
      }
    }
    // The columns each text may fill at its widest, file names and numbers included. A notice with
    // one %s and 78 columns therefore has 48 left for its words. A text added to ScreenTexts is
    // measured here once it has an entry.
    struct Room {
      const char* text;
      int columns;
    } rooms[] = {
        {t.akaLabel, 6},
        {t.searchPrompt, 23},
        {t.confirmNetmail, 78},
        {t.confirmDiscard, 78},
        {t.confirmAkaSwitch, 78},
        {t.takeListQuestion, 78},
        {t.withdrawQuestion, 78},
        {t.markLinkedQuestion, 78},
        {t.anotherRequest, 78},
        {t.listChanged, 78},
        {t.noRequestLock, 78},
        {t.tosserBusy, 78},
        {t.nothingToSend, 78},
        {t.listUnreadable, 78},
        {t.listMissing, 78},
        {t.noListFile, 78},
        {t.noFileAreas, 78},
        {t.repliesWaiting, 76},
        {t.repliesTooLarge, 78},
        {t.repliesTitle, 64},
        {t.outcomeTitle, 64},
        {t.previewTitle, 64},
        {t.repliesHint, 66},
        {t.outcomeHint, 66},
        {t.noAnswer, 66 - 43},
        {t.noRequestOnRecord, 66},
        {t.notAnswered, 66},
        {t.previewTosser, 66},
        {t.previewFiles, 66},
        {t.stoppedFinished, 78},
        {t.stoppedUndone, 78},
        {t.areaFixMode, 15},
        {t.fileScanMode, 15},
        {t.partsMissingQuestion, 78},
        {t.foreignReplyQuestion, 78},
        {t.crashmailJamNetmail, 78},
    };
    for (const Room& r : rooms) {
      SCOPED_TRACE(r.text);
      EXPECT_LE(columnsOf(r.text), r.columns);
    }
    // The mark of a partial reply follows the kind on the same line, so the two widths are added;
    // a kind that fits alone can still be too long.
    for (const char* kind : t.replyKinds)
      EXPECT_LE(columnsOf(kind) + columnsOf(t.partialReply), 64);
    for (const char* group : t.outcomeGroups) EXPECT_LE(columnsOf(group), 66);
    // Row 2: the label of the uplink's address and a 5D address of 23 characters.
    EXPECT_LE(columnsOf(t.destLabel) + 23, 80 - 40);
    // The help's line of the silent colour, days of five digits, inside the frame.
    LegendPlace legend = legendPlace();
    // Column plus width is the first free column after the sample, and it must lie before the
    // text, so at least one blank stays between them. "Area" from column 9 ends in 12 and leaves
    // 13 free.
    EXPECT_LT(legend.sampleColumn + columnsOf(t.traffic.legendSample), legend.textColumn);
    EXPECT_LE(legend.textColumn + columnsOf(t.traffic.legend) - 1, 73);
  }
}

// The conversions of a printf format in order ("%s", "%d", ...); "%%" is none.
std::vector<std::string> conversionsOf(std::string_view format) {
  std::vector<std::string> conversions;
  for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at)) {
    std::size_t end = format.find_first_not_of("-+ #0123456789.*hlLqjzt", at + 1);
    // A % with no conversion letter after it yields the rest of the text. It is kept, so that a
    // translation ending in a stray % differs from the English text.
    std::string_view conversion =
        format.substr(at, end == std::string_view::npos ? end : end - at + 1);
    if (conversion != "%%") conversions.emplace_back(conversion);
    at += conversion.size();
  }
  return conversions;
}

TEST(ScreenTexts, ConversionsOfAFormatAreFound) {
  using List = std::vector<std::string>;
  EXPECT_EQ(conversionsOf("%s mit %d Zeilen"), (List{"%s", "%d"}));
  EXPECT_EQ(conversionsOf("100%% von %5d, %-3s%"), (List{"%5d", "%-3s", "%"}));
  EXPECT_EQ(conversionsOf("%%%s%%"), (List{"%s"}));
  EXPECT_EQ(conversionsOf("ohne"), List{});
}

// The formats go to snprintf (or withFile) with the arguments the English
// text takes: a translation with other conversions is undefined behaviour.
TEST(ScreenTexts, EveryFormatHasTheConversionsOfTheEnglishOne) {
  // Pointers to members let one list read the same field from every language's table. A new text
  // with a conversion is compared once it is added here. Order counts too: a translation may not
  // put %d before %s where the English text has them the other way round, since the arguments are
  // passed in one order.
  const char* ScreenTexts::*const formats[] = {
      &ScreenTexts::tosserBusy,
      &ScreenTexts::anotherRequest,
      &ScreenTexts::listChanged,
      &ScreenTexts::noRequestLock,
      &ScreenTexts::listUnreadable,
      &ScreenTexts::requestWritten,
      &ScreenTexts::waitingForTosser,
      &ScreenTexts::waitingForRequest,
      &ScreenTexts::repliesWaiting,
      &ScreenTexts::repliesTooLarge,
      &ScreenTexts::linkedMarked,
      &ScreenTexts::notInList,
      &ScreenTexts::listMissing,
      &ScreenTexts::previewNetmail,
      &ScreenTexts::previewTosser,
      &ScreenTexts::stoppedFinished,
      &ScreenTexts::stoppedUndone,
      &ScreenTexts::requestWrittenOne,
      &ScreenTexts::tooSmall,
      &ScreenTexts::partsMissingQuestion,
      &ScreenTexts::foreignReplyQuestion,
  };
  const ScreenTexts& english = screenTexts("EN");
  for (const char* language : {"DE", "RU"}) {
    SCOPED_TRACE(language);
    for (const char* ScreenTexts::*format : formats) {
      SCOPED_TRACE(english.*format);
      EXPECT_EQ(conversionsOf(screenTexts(language).*format), conversionsOf(english.*format));
    }
  }
}

// The traffic column's formats take what the English ones take.
TEST(ScreenTexts, TrafficFormatsHaveTheConversionsOfTheEnglishOnes) {
  // Lays the formats out in a fixed order, so that index i means the same text in each language.
  // Of the problems only the last, index 5, names a file and takes an argument.
  auto formats = [](const TrafficTexts& t) {
    return std::vector<const char*>{t.messages[0], t.messages[1], t.files[0], t.files[1],
                                    t.last,        t.problems[5], t.waiting,  t.legend};
  };
  std::vector<const char*> english = formats(screenTexts("EN").traffic);
  for (const char* language : {"DE", "RU"}) {
    SCOPED_TRACE(language);
    std::vector<const char*> theirs = formats(screenTexts(language).traffic);
    for (std::size_t i = 0; i < english.size(); ++i)
      EXPECT_EQ(conversionsOf(theirs[i]), conversionsOf(english[i])) << english[i];
  }
}

struct RussianTest : NodeTest {
  RussianTest() {
    session.settings.LANGUAGE = "RU";
    switchToAreaFixMode(session);
    drawScreenFrame(app);
  }
};

TEST_F(RussianTest, FrameKeyBarAndHelpInCyrillic) {
  drawAkaLine(app);
  EXPECT_EQ(console.rowUtf8(25),
            " F1 Помощь INS/+ Подписаться      DEL/- Отписаться        F10 Запрос  ESC Выход ");
  EXPECT_TRUE(coloured(console, 12, 14, 25, kRed, kLightGrey));
  // The range is one column longer than in the English test, as "Подписаться" has eleven letters
  // and ends in column 28.
  EXPECT_TRUE(coloured(console, 18, 28, 25, kBlack, kLightGrey));
  EXPECT_EQ(console.textUtf8(3, 8, 2), "AKA : ");
  EXPECT_EQ(console.text(24, 49, 1), "Tavimor 1.3\xE1 by Quillborne");
  EXPECT_EQ(console.text(1, 3, 3), pattern(3));  // the frame's bytes are the same in CP866
  keyboard.onWait = [&] {
    // The border is put together piece by piece because each of its characters takes several bytes
    // in UTF-8. One corner, 68 lines and the other corner fill the 70 columns from 6 to 75.
    std::string top = "╔";
    for (int i = 0; i < 68; ++i) top += "═";
    EXPECT_EQ(console.textUtf8(6, 75, 6), top + "╗");
    EXPECT_EQ(console.textUtf8(47, 75, 8), "S/Ы    Поиск эхи            ║");
    EXPECT_TRUE(coloured(console, 47, 49, 8, kWhite, kBlue));
    EXPECT_EQ(console.textUtf8(47, 75, 12), "T/Е    Трафик эх            ║");
  };
  keyboard.type("x");
  showHelp(app);
}

// The Latin y and n answer as well as Д and Н, so the question can be answered in either keyboard
// layout. J is no answer in Russian either: in the first case it must not quit.
TEST_F(RussianTest, QuestionsTakeCyrillicAndLatinAnswersInEitherCase) {
  struct Case {
    const char* keys;
    bool quits;
  } cases[] = {
      {"+<esc>J<esc>Н", false}, {"+<esc>н", false}, {"+<esc>n", false},
      {"+<esc>Д", true},        {"+<esc>д", true},  {"+<esc>y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    app.loop = LoopState{};
    std::vector<std::string> asked;
    // The Russian question has 23 characters against 19 in English. Centred on the same column 40,
    // it runs from 29 to 51 instead of 31 to 49.
    keyboard.onWait = [&] { asked.push_back(console.textUtf8(29, 51, 23)); };
    EXPECT_EQ(runKeys(c.keys), c.quits);
    EXPECT_EQ(asked.at(2), "Отбросить изменения Д/Н");
  }
}

// The command letters work from the same keys in the Russian layout, in
// either case; in German they are no keys.
TEST_F(RussianTest, CommandLettersFromTheRussianLayout) {
  struct Case {
    const char* language;
    const char* keys;
    bool fileScan;
  } cases[] = {
      {"RU", "а", true},   {"RU", "А", true},  {"RU", "аф", false},
      {"RU", "аФ", false}, {"DE", "а", false}, {"RU", "f", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.keys);
    session.settings.LANGUAGE = c.language;
    // Each case starts from area fix mode; otherwise the file scan mode left by the case before
    // could pass for the effect of this one's keys.
    switchToAreaFixMode(session);
    runKeys(c.keys);
    EXPECT_EQ(session.fileScanMode, c.fileScan);
  }
  switchToAreaFixMode(session);
  session.settings.LANGUAGE = "RU";
  bool searching = false;
  // Overwritten at every wait, so the flag tells what the last wait saw. The ы, on the key of S,
  // has to have opened the search field by the time the next key is awaited.
  keyboard.onWait = [&] { searching = console.textUtf8(8, 27, 23) == "Имя эхи для поиска :"; };
  runKeys("ы?");
  EXPECT_TRUE(searching);
}

}  // namespace
}  // namespace tavimor
