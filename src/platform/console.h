// The 80x25 text console as an in-memory grid of cells, with the DOS console's
// rules: an output window with window-relative positions, clearing in the
// current colours, writing that wraps at the window's right edge and scrolls
// the window past its bottom row. Everything on screen is drawn into it; the
// terminal only presents it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t fg = 7;    // 0..15
  std::uint8_t bg = 0;    // 0..7
  bool operator==(const Cell&) const = default;
};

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
  /// Writes each byte as its glyph at the cursor and advances it.
  void write(std::string_view text);
  void writeChar(std::uint8_t ch);
  /// Writes count copies of ch.
  void writeRepeated(std::uint8_t ch, int count);

  /// Convenience: full-screen window, then text at (x, y) in fg on bg.
  void writeAt(int x, int y, std::string_view text, int fg, int bg);

  const Cell& cell(int x, int y) const { return cells_[(y - 1) * width_ + (x - 1)]; }
  /// The characters of screen row y (a byte a column, code page 437).
  std::string row(int y) const;
  /// The characters of columns x1..x2 of screen row y.
  std::string text(int x1, int x2, int y) const;
  int fgAt(int x, int y) const { return cell(x, y).fg; }
  int bgAt(int x, int y) const { return cell(x, y).bg; }
  /// The whole screen as lines of UTF-8 text.
  std::string dump() const;

  int cursorX() const { return cx_; }  // window-relative
  int cursorY() const { return cy_; }

 private:
  Cell& at(int x, int y) { return cells_[(y - 1) * width_ + (x - 1)]; }
  void scrollWindowUp();

  int width_ = kWidth, height_ = kHeight;
  std::vector<Cell> cells_;
  int left_ = 1, top_ = 1, right_ = kWidth, bottom_ = kHeight;
  int cx_ = 1, cy_ = 1;
  std::uint8_t fg_ = 7, bg_ = 0;
};

}  // namespace tavimor
