// Tests of the incremental area search.
#include "ui/search.h"

#include <tuple>

#include "support/test_support.h"
#include "ui/screen_frame.h"
#include "ui/ui_test_fixture.h"

namespace tavimor {
namespace {

class SearchTest : public UiTest {
 protected:
  SearchTest() {
    makeEntries(100);
    drawScreenFrame(app);
  }
  void search(const std::string& keys) {
    keyboard.type(keys);
    closedBy = searchArea(app);
  }
  int closedBy = 0;  // the key that closed the field
  auto viewState() const {
    return std::make_tuple(app.view.topIndex, app.view.bottomIndex, app.view.cursorRow,
                           app.view.currentIndex);
  }
};

const std::string kModeRow = pattern(33) + "AreaFix Mode" + pattern(35);

// Every character a tag holds is typed into the text; a text no name holds
// is said to be not found, and the bar stays on the last match.
TEST_F(SearchTest, TagsWithAnyCharacterAreFoundAndAMissIsSaid) {
  struct Case {
    std::string keys;   // the field stays open after them
    std::string name;   // under the bar
    std::string shown;  // row 23 from column 32
  };
  const Case cases[] = {
      {"net_dev", "NET_DEV", "NET_DEV"},
      {"netdev", "NETDEV", "NETDEV"},
      {"ru.linux-c", "RU.LINUX-CHAT", "RU.LINUX-C"},
      {"a+b", "A+B!", "A+B"},
      {"net_devx", "NET_DEV", "NET_DEVX not found"},
  };
  session.settings.LANGUAGE = "EN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    makeEntries(30);
    for (const char* name : {"NETDEV", "NET_DEV", "RU.LINUX-CHAT", "A+B!"}) addEntry(" ", name);
    app.view = View{};
    drawScreenFrame(app);
    keyboard.type(c.keys);
    EXPECT_THROW(searchArea(app), KeyboardDry);
    EXPECT_EQ(session.table.at(app.view.currentIndex).name, c.name);
    EXPECT_EQ(console.text(32, 31 + int(c.shown.size()), 23), c.shown);
    EXPECT_EQ(console.fgAt(32, 23),
              c.shown.find("not found") == std::string::npos ? kLightCyan : kLightRed);
  }
}

// Any typed character goes into the text, a Cyrillic letter too: the text is
// sought as the list's code page writes it, and the field counts cells.
TEST_F(SearchTest, TypedCharactersOfAnyScriptAreSoughtInTheListsCodePage) {
  struct Case {
    std::string keys;
    int current;        // the entry under the bar
    std::string shown;  // row 23 from column 32, UTF-8
  };
  const Case cases[] = {
      {"\u0420\u0423.", 32, "РУ."},  // "РУ." sought as CP866 bytes
      {"\u0420\u0423.\u0425", 32, "РУ.Х not found"},
      {"ru.", 31, "RU."},  // ASCII upper-cased as ever
      {"\u4E2D\u4E2D", 1, "中中 not found"},
      {"\u20AC", 1, "€ not found"},  // CP866 has no euro sign: not the '?' of EURO?
  };
  session.aka().CHARSET = "CP866";
  session.settings.LANGUAGE = "EN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    makeEntries(30);
    addEntry(" ", "RU.FIDO");
    addEntry(" ", "\x90\x93.\x94\x88\x84\x8E");  // РУ.ФИДО
    addEntry(" ", "EURO?");
    app.view = View{};
    drawScreenFrame(app);
    keyboard.type(c.keys);
    EXPECT_THROW(searchArea(app), KeyboardDry);
    EXPECT_EQ(app.view.currentIndex, c.current);
    std::u32string shown = decodeText(c.shown, CodePage::Utf8);
    EXPECT_EQ(console.textUtf8(32, 31 + shownCells(shown), 23), c.shown);
  }
  // 20 wide characters fill 40 cells of the 41: the next one has no room, a
  // narrow one has.
  makeEntries(30);
  drawScreenFrame(app);
  std::string wide;
  for (int i = 0; i < 21; ++i) wide += "\u4E2D";
  keyboard.type(wide + "x");
  EXPECT_THROW(searchArea(app), KeyboardDry);
  EXPECT_EQ(console.textUtf8(32, 72, 23).substr(0, 20 * 3), wide.substr(0, 20 * 3));
  EXPECT_EQ(console.text(72, 72, 23), "X");
}

TEST_F(SearchTest, MatchIsPlacedByItsPositionInTheList) {
  struct Case {
    const char* name;
    int entries;
    std::string keys;
    int top, bottom, row, current;
  };
  const Case cases[] = {
      {"entry 12 of a long list", 100, "012<enter>", 1, 18, 12, 12},
      {"entry 50 of 100", 100, "050<enter>", 42, 59, 9, 50},
      {"entry 95 of 100", 100, "095<enter>", 83, 100, 13, 95},
      {"entry 18 of 100", 100, "018<enter>", 10, 27, 9, 18},
      {"entry 84 of 100", 100, "084<enter>", 83, 100, 2, 84},
      {"entry 83 of 100", 100, "083<enter>", 75, 92, 9, 83},
      {"entry 10 of 10", 10, "010<enter>", 1, 18, 10, 10},
      {"lower case typed", 100, "area050<enter>", 42, 59, 9, 50},
      {"no match keeps the last", 100, "05X<enter>", 1, 18, 5, 5},
      {"ESC keeps the view", 100, "050<esc><esc>", 42, 59, 9, 50},
      {"blank and control keys ignored", 100, "0 5\t0<enter>", 42, 59, 9, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeEntries(c.entries);
    app.view = View{};
    search(c.keys);
    EXPECT_EQ(viewState(), std::make_tuple(c.top, c.bottom, c.row, c.current));
    EXPECT_EQ(console.row(23), kModeRow);
  }
}

TEST_F(SearchTest, MatchRedrawsPageAndBarAtOnce) {
  keyboard.onWait = [&] {
    if (!keyboard.empty()) return;  // the check below is for the last wait, before Enter
    EXPECT_EQ(console.text(3, 9, 4), "AREA042");
    EXPECT_EQ(console.text(3, 9, 12), "AREA050");
    EXPECT_TRUE(coloured(console, 3, 78, 12, kLightRed, kBlack));
    EXPECT_EQ(console.text(8, 30, 23), "Zu suchender Areaname :");
    EXPECT_EQ(console.text(31, 76, 23), pattern(1) + "050" + pattern(42));
    EXPECT_TRUE(coloured(console, 32, 34, 23, kLightCyan, kBlack));
  };
  search("050<enter>");
  EXPECT_EQ(closedBy, kKeyEnter);
}

TEST_F(SearchTest, TextGrowsTo41CharactersAndCannotMatchA40CharacterName) {
  test::changeEntry(session.table, 20, [](Entry& e) { e.name = std::string(40, 'A'); });
  int waits = 0;
  keyboard.onWait = [&] {
    ++waits;
    if (waits == 46) {
      EXPECT_EQ(console.text(32, 72, 23), std::string(41, 'A'));
      EXPECT_EQ(console.text(73, 76, 23), pattern(4));
    }
  };
  search(std::string(45, 'a') + "<enter>");
  EXPECT_EQ(waits, 46);
  EXPECT_EQ(viewState(), std::make_tuple(12, 29, 9, 20));  // the 40-character match stays
}

// A cursor key is no letter: it types nothing, whatever its scan code (Up
// is 72, H; Left and Right 75 and 77, K and M; Down 80, P).
TEST_F(SearchTest, CursorKeysAreNoLetters) {
  session.table.clear();
  addEntry(" ", "%HELP", "");
  addEntry(" ", "XKMX", "");
  addEntry(" ", "PPX", "");
  addEntry(" ", "Linux", "");
  struct Case {
    std::string keys;
    int current;
    std::string shown;  // row 23 from column 32
  };
  const Case cases[] = {
      {"<up>h", 1, "H"},
      {"<left>km<right>", 2, "KM"},
      {"p<down>p", 3, "PP"},
      {"<down><down>", 1, pattern(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    app.view = View{};
    drawScreenFrame(app);
    keyboard.type(c.keys);
    EXPECT_THROW(searchArea(app), KeyboardDry);
    EXPECT_EQ(app.view.currentIndex, c.current);
    EXPECT_EQ(console.text(32, 31 + int(c.shown.size()), 23), c.shown);
  }
}

// Text that arrives all at once (pasted, or over a slow link) is typed whole.
TEST_F(SearchTest, ABurstOfTextArrivesWhole) {
  test::changeEntry(session.table, 60, [](Entry& e) { e.name = "LINUX"; });
  keyboard.typeAhead("linux");
  EXPECT_THROW(searchArea(app), KeyboardDry);
  EXPECT_EQ(console.text(32, 37, 23), "LINUX" + pattern(1));
  EXPECT_EQ(app.view.currentIndex, 60);
}

// Backspace (Ctrl+H) takes the last character off and the match follows;
// the field is drawn whole each time, so nothing of a longer text or of its
// "nicht gefunden" stays.
TEST_F(SearchTest, BackspaceTakesTheLastCharacterOffAndTheFieldIsDrawnWhole) {
  test::changeEntry(session.table, 30, [](Entry& e) { e.name = "LINUX"; });
  test::changeEntry(session.table, 40, [](Entry& e) { e.name = "LIST"; });
  std::vector<std::string> field;
  keyboard.onWait = [&] { field.push_back(console.text(32, 76, 23)); };
  search("lis<backspace>nx<backspace>u<backspace><backspace><backspace>x<enter>");
  ASSERT_EQ(field.size(), 13u);  // field[k]: after k keys
  EXPECT_EQ(field[3], "LIS" + pattern(42));
  EXPECT_EQ(field[4], "LI" + pattern(43)) << "after Backspace";
  EXPECT_EQ(field[6], "LINX nicht gefunden" + pattern(26));
  EXPECT_EQ(field[7], "LIN" + pattern(42));
  EXPECT_EQ(field[8], "LINU" + pattern(41));
  EXPECT_EQ(field[11], "L" + pattern(44));
  EXPECT_EQ(field[12], "LX nicht gefunden" + pattern(28));
  EXPECT_EQ(session.table.at(app.view.currentIndex).name, "LINUX") << "the match before LX";
  std::string b;
  for (int i = 0; i < 34; ++i) b += 'b';
  field.clear();
  search(b + "<backspace><backspace><backspace><backspace><enter>");
  ASSERT_EQ(field.size(), 39u);
  EXPECT_EQ(field[30], std::string(30, 'B') + " nicht gefunden");
  EXPECT_EQ(field[31], std::string(31, 'B') + pattern(14)) << "no room for the words";
  EXPECT_EQ(field[34], std::string(34, 'B') + pattern(11));
  EXPECT_EQ(field[38], std::string(30, 'B') + " nicht gefunden") << "back to 30";
}

TEST_F(SearchTest, EscEmptiesTheTextThenLeavesWithoutActingInTheMainLoop) {
  std::vector<std::string> field;
  keyboard.onWait = [&] { field.push_back(console.text(32, 35, 23)); };
  EXPECT_FALSE(runKeys("s050<esc>5<esc><esc>"));  // the loop goes on after the last ESC
  ASSERT_EQ(field.size(), 8u);
  EXPECT_EQ(field[4], "050" + pattern(1));
  EXPECT_EQ(field[5], pattern(4));
  EXPECT_EQ(field[6], "5" + pattern(3));
  EXPECT_EQ(viewState(), std::make_tuple(1, 18, 5, 5));
  EXPECT_FALSE(app.loop.changesPending);
  EXPECT_EQ(console.row(23), kModeRow);
}

TEST_F(SearchTest, EnterLeavesColumn78AsItWasAndEscRefillsIt) {
  for (const char* key : {"<enter>", "<esc>"}) {
    SCOPED_TRACE(key);
    console.writeAt(78, 23, "#", kWhite, kBlack);
    search(key);
    EXPECT_EQ(console.text(78, 78, 23), std::string(key) == "<esc>" ? pattern(1) : "#");
    EXPECT_EQ(console.text(1, 77, 23), kModeRow.substr(0, 77));
  }
}

// A longer list window places a match the same way, on its middle row.
// An ASCII text is looked for in the names as always; one with letters
// beyond ASCII in the names and descriptions, read in the AKA's code page,
// letter case aside.
TEST(FindEntry, TextsBeyondAsciiSearchTheDescriptionsInTheListsPage) {
  struct Case {
    std::u32string text;
    int found;
  } cases[] = {
      {U"LINUX", 1},      {U"Linux", 0},  // ASCII: names, byte for byte
      {U"SU.", 2},        {U"обсуждение", 1}, {U"ОБСУЖДЕНИЕ LINUX", 1}, {U"ёлки", 2},
      {U"ЁЛКИ-палки", 2}, {U"Щ", 0},          {U"книги. ё", 2},
  };
  for (CodePage page : {CodePage::Cp866, CodePage::Koi8R, CodePage::Utf8}) {
    SCOPED_TRACE(codePageName(page));
    EntryTable table;
    table.append(Entry{" ", "R50.LINUX", encodeText(U"Обсуждение Linux", page)});
    table.append(Entry{" ", "SU.BOOKS", encodeText(U"Книги. Ёлки-палки", page)});
    for (const Case& c : cases) {
      SCOPED_TRACE(encodeText(c.text, CodePage::Utf8));
      EXPECT_EQ(findEntry(table, c.text, page), c.found);
    }
  }
}

TEST(PlaceMatch, LongerWindowsUseTheirMiddleRow) {
  auto view = [](const View& v) {
    return std::make_tuple(v.topIndex, v.bottomIndex, v.cursorRow, v.currentIndex);
  };
  EXPECT_EQ(view(placeMatch(50, 100, 36)), std::make_tuple(33, 68, 18, 50));
  EXPECT_EQ(view(placeMatch(95, 100, 36)), std::make_tuple(65, 100, 31, 95));
  EXPECT_EQ(view(placeMatch(20, 100, 36)), std::make_tuple(1, 36, 20, 20));
  EXPECT_EQ(view(placeMatch(50, 100)), std::make_tuple(42, 59, 9, 50));
}

}  // namespace
}  // namespace tavimor
