// The 80x25 text console as an in-memory grid of cells, with the DOS console's
// rules: an output window with window-relative positions, clearing in the
// current colours, writing that wraps at the window's right edge and scrolls
// the window past its bottom row. Everything on screen is drawn into it; the
// terminal only presents it.
//
// A cell holds a Unicode character. The program's own texts are 8-bit texts
// in the console's text page (code page 437, or 866 for the Russian screen
// texts); text read from lists and replies is written decoded (writeText),
// where a wide character takes two cells and a control character is shown
// by a stand-in, never as itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

namespace tavimor {

/// The second cell of a wide character: the character is in the cell before.
inline constexpr char32_t kRightHalf = 0;

struct Cell {
  char32_t ch = U' ';   // the character shown, or kRightHalf
  std::uint8_t fg = 7;  // 0..15
  std::uint8_t bg = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

/// The character the screen shows for c: the C0 control characters and DEL
/// as their code-page-437 glyphs (1 as U+263A, 0 a blank: what a DOS screen
/// showed for those bytes), the C1 controls 0x80-0x9F as '?', any other as
/// itself.
char32_t shownCharacter(char32_t c);
/// The cells the console gives c: 0 (left out: combining marks, zero-width
/// and direction controls), 1 or 2 (wide).
int shownWidth(char32_t c);
/// The cells text takes on the console.
int shownCells(std::u32string_view text);
/// text cut to at most cells columns; a wide character that would cross the
/// edge is left out (its room a blank when padded).
std::u32string cutToCells(std::u32string_view text, int cells);
/// text cut to cells columns or padded with blanks to exactly that many; a
/// wide character that would cross the edge gives a blank instead.
std::u32string padToCells(std::u32string_view text, int cells);
/// text as UTF-8.
std::string toUtf8(std::u32string_view text);

enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

class Console {
 public:
  /// The size of the DOS console, and the least the screen needs.
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;

  Console();
  /// Makes the grid width x height (at least 80x25), every cell blank
  /// light grey on black, the window the whole grid.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Sets the output window (screen positions, 1-based, inclusive) and puts
  /// the cursor at its top left corner.
  void window(int left, int top, int right, int bottom);
  /// Fills the window with blanks in the current colours; cursor to (1,1).
  void clearWindow();
  /// Places the cursor at a window-relative position.
  void gotoXY(int x, int y);
  void textColor(int fg) { fg_ = static_cast<std::uint8_t>(fg & 15); }
  void textBackground(int bg) { bg_ = static_cast<std::uint8_t>(bg & 7); }
  /// The code page of the program's own 8-bit texts (write, writeChar,
  /// writeRepeated, writeAt): a single-byte page whose box-drawing bytes are
  /// those of code page 437 (437, the default, or 866). Bytes below 32 and
  /// 127 are their code-page-437 glyphs in either.
  void setTextPage(CodePage page);
  CodePage textPage() const { return textPage_; }
  /// Writes each byte of the program's own text as its glyph in the text page
  /// at the cursor and advances it.
  void write(std::string_view text);
  void writeChar(std::uint8_t ch);
  /// Writes count copies of ch.
  void writeRepeated(std::uint8_t ch, int count);
  /// Writes decoded text (a list's, a reply's) at the cursor: each character
  /// as shownCharacter gives it, wide ones over two cells (a wide character
  /// that does not fit on the window's row goes to the next, its last cell
  /// blank), zero-width ones left out.
  void writeText(std::u32string_view text);

  /// Convenience: full-screen window, then text at (x, y) in fg on bg.
  void writeAt(int x, int y, std::string_view text, int fg, int bg);
  void writeTextAt(int x, int y, std::u32string_view text, int fg, int bg);

  const Cell& cell(int x, int y) const { return cells_[(y - 1) * width_ + (x - 1)]; }
  /// The characters of screen row y, a byte a column in code page 437: '?'
  /// for a character that page lacks (a wide one and its second cell).
  std::string row(int y) const;
  /// The characters of columns x1..x2 of screen row y, as row gives them.
  std::string text(int x1, int x2, int y) const;
  /// The characters of columns x1..x2 of screen row y as UTF-8 (a wide
  /// character once).
  std::string textUtf8(int x1, int x2, int y) const;
  std::string rowUtf8(int y) const { return textUtf8(1, width_, y); }
  int fgAt(int x, int y) const { return cell(x, y).fg; }
  int bgAt(int x, int y) const { return cell(x, y).bg; }
  /// The whole screen as lines of UTF-8 text.
  std::string dump() const;

  int cursorX() const { return cx_; }  // window-relative
  int cursorY() const { return cy_; }

 private:
  Cell& at(int x, int y) { return cells_[(y - 1) * width_ + (x - 1)]; }
  void scrollWindowUp();
  /// Puts a cell at a screen position; a wide character it overwrites half
  /// of leaves a blank in its other half.
  void setCell(int x, int y, Cell cell);
  /// Blanks the halves of wide characters on row y that lost their other half.
  void repairRow(int y);
  /// Writes a shown character at the cursor (cells: 1 or 2) and advances it.
  void put(char32_t c, int cells);
  void advance();

  int width_ = kWidth, height_ = kHeight;
  std::vector<Cell> cells_;
  int left_ = 1, top_ = 1, right_ = kWidth, bottom_ = kHeight;
  int cx_ = 1, cy_ = 1;
  std::uint8_t fg_ = 7, bg_ = 0;
  CodePage textPage_ = CodePage::Cp437;
  std::array<char32_t, 256> textGlyphs_{};  // of the text page, byte by byte
};

}  // namespace tavimor
