// The incremental area search.
#include "ui/search.h"

#include <string>

#include "platform/code_pages.h"
#include "platform/keyboard.h"
#include "ui/key_reading.h"
#include "ui/list_view.h"
#include "ui/screen_frame.h"

namespace tavimor {
namespace {

constexpr int kMaxSearchCells = 41;  // one more than a name can hold

constexpr int kFieldStart = 32, kFieldEnd = 76;

// Enter, ESC, Backspace, and every character typed but the blank: ASCII, code
// page 437's and any other (a Cyrillic letter, ...).
bool isSearchKey(int code) {
  return code == kKeyEnter || code == kKeyEsc || code == kKeyBackspace || keyCharacter(code) > U' ';
}

void drawEmptyField(App& app) {
  drawPattern(app.console, kFieldStart, questionRow(app.console), kFieldEnd - kFieldStart + 1);
}

void drawField(App& app) {
  drawEmptyField(app);
  app.console.writeAt(8, questionRow(app.console), texts(app).searchPrompt, kBlack, kLightGrey);
}

int readSearchKey(App& app) {
  int code;
  do {
    code = awaitKey(app);
  } while (!isSearchKey(code));
  return code;
}

bool isAscii(std::u32string_view text) {
  for (char32_t c : text)
    if (c >= 0x80) return false;
  return true;
}

bool holdsFolded(std::string_view bytes, const std::u32string& folded, CodePage page) {
  return foldCaseText(decodeText(bytes, page)).find(folded) != std::u32string::npos;
}

// A text that no name holds is shown in red, followed by the words that say
// so where the field has room for them.
void showNotFound(App& app, const std::u32string& text) {
  app.console.writeTextAt(kFieldStart, questionRow(app.console), text, kLightRed, kBlack);
  std::string words = std::string(" ") + texts(app).searchNotFound;
  int x = kFieldStart + shownCells(text);
  if (x + static_cast<int>(words.size()) - 1 <= kFieldEnd)
    app.console.writeAt(x, questionRow(app.console), words, kBlack, kLightGrey);
}

// The field is drawn whole for every text, so that nothing of a longer or
// an unmatched one before stays; the view follows the first match.
void showSearch(App& app, const std::u32string& text) {
  drawEmptyField(app);
  if (text.empty()) return;
  app.console.writeTextAt(kFieldStart, questionRow(app.console), text, kLightCyan, kBlack);
  int i = findEntry(app.session.table, text, listPage(app));
  if (i == 0) {
    showNotFound(app, text);
    return;
  }
  app.view = placeMatch(i, app.session.table.entryCount(), pageRows(app.console));
  drawPage(app, app.view.topIndex, app.view.bottomIndex);
  drawCursorBar(app, app.view.cursorRow, app.view.currentIndex);
}

void extendSearch(App& app, std::u32string& text, int code) {
  char32_t c = keyCharacter(code);
  if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  if (shownCells(text) + shownWidth(c) > kMaxSearchCells) return;
  text += c;
  showSearch(app, text);
}

}  // namespace

// An ASCII text is compared byte for byte with the names, command entries
// included, as it always was.
int findEntry(const EntryTable& table, std::u32string_view text, CodePage page) {
  if (isAscii(text)) {
    std::string bytes(text.begin(), text.end());
    for (int i = 1; i <= table.entryCount(); ++i)
      if (table.at(i).name.find(bytes) != std::string::npos) return i;
    return 0;
  }
  std::u32string folded = foldCaseText(text);
  for (int i = 1; i <= table.entryCount(); ++i) {
    EntryView e = table.at(i);
    if (holdsFolded(e.name, folded, page) || holdsFolded(e.description, folded, page)) return i;
  }
  return 0;
}

View placeMatch(int i, int n, int rows) {
  int middle = rows / 2;  // row 9 of 18
  if (i < rows) return View{1, rows, i, i};
  if (i > n - (rows - 1)) return View{n - (rows - 1), n, i, rows - (n - i)};
  return View{i - (middle - 1), i - (middle - 1) + rows - 1, i, middle};
}

int searchArea(App& app) {
  std::u32string text;
  drawField(app);
  for (;;) {
    int code = readSearchKey(app);
    if (code == kKeyEsc && text.empty()) {
      drawPattern(app.console, 8, questionRow(app.console), 71);
      drawModeLabel(app);
      return kKeyEsc;
    }
    if (code == kKeyEsc) {
      text.clear();
      drawField(app);
    } else if (code == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
      showSearch(app, text);
    } else if (code == kKeyEnter) {
      // One cell fewer than after ESC: column 78 keeps what it had.
      drawPattern(app.console, 8, questionRow(app.console), 70);
      drawModeLabel(app);
      return kKeyEnter;
    } else {
      extendSearch(app, text, code);
    }
  }
}

}  // namespace tavimor
