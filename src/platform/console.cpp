// The console cell grid with DOS window, wrap and scroll rules, and how a
// character is shown in its cells.
#include "platform/console.h"

#include <algorithm>

namespace tavimor {

char32_t shownCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7F) return cp437ToUnicode(static_cast<std::uint8_t>(c));
  if (c >= 0x80 && c <= 0x9F) return U'?';
  // Surrogates and values past 0x10FFFF are not characters and have no valid UTF-8 form, so the
  // replacement character stands in for them.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return U'\uFFFD';
  return c;
}

int shownWidth(char32_t c) { return cellWidth(shownCharacter(c)); }

int shownCells(std::u32string_view text) {
  int cells = 0;
  for (char32_t c : text) cells += shownWidth(c);
  return cells;
}

// Widths are those of the shown form, but the characters are copied unchanged. Zero-width ones are
// kept even when the cells are already used up.
std::u32string cutToCells(std::u32string_view text, int cells) {
  std::u32string out;
  int used = 0;
  for (char32_t c : text) {
    int width = shownWidth(c);
    // Stops at the first character that does not fit, even if a narrower one follows: with 2
    // cells, "a" and a wide character give 1 + 2 > 2, so only "a" stays.
    if (used + width > cells) break;
    out += c;
    used += width;
  }
  return out;
}

std::u32string padToCells(std::u32string_view text, int cells) {
  std::u32string out = cutToCells(text, cells);
  // The max matters for a negative cells, which would turn into a huge count in the cast.
  out.append(static_cast<std::size_t>(std::max(0, cells - shownCells(out))), U' ');
  return out;
}

std::string toUtf8(std::u32string_view text) { return encodeText(text, CodePage::Utf8); }

Console::Console() : cells_(static_cast<std::size_t>(kWidth * kHeight)) {
  setTextPage(CodePage::Cp437);
}

void Console::resize(int width, int height) {
  width_ = std::max(width, kWidth);
  height_ = std::max(height, kHeight);
  cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
  // Must come after the new size is stored, since window clamps against width_ and height_.
  window(1, 1, width_, height_);
}

void Console::setTextPage(CodePage page) {
  textPage_ = page;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    if (b < 0x80 || page == CodePage::Cp437) {
      textGlyphs_[byte] = cp437ToUnicode(byte);
    } else {
      std::u32string decoded = decodeText(std::string(1, static_cast<char>(byte)), page);
      // A byte that does not decode to exactly one character still needs a glyph, as writeChar
      // looks up any byte and takes one cell for it.
      textGlyphs_[byte] = decoded.size() == 1 ? shownCharacter(decoded[0]) : U'?';
    }
  }
}

void Console::window(int left, int top, int right, int bottom) {
  left_ = std::clamp(left, 1, width_);
  top_ = std::clamp(top, 1, height_);
  // Clamped from left_ up, so a window has at least one column: left 70 and right 60 give column
  // 70 alone.
  right_ = std::clamp(right, left_, width_);
  bottom_ = std::clamp(bottom, top_, height_);
  cx_ = cy_ = 1;
}

void Console::clearWindow() {
  for (int y = top_; y <= bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) at(x, y) = Cell{U' ', fg_, bg_};
    // The whole row is checked, because a wide character may have straddled the window's edge and
    // kept a half outside it.
    repairRow(y);
  }
  cx_ = cy_ = 1;
}

void Console::gotoXY(int x, int y) {
  // A position outside the window is ignored and the cursor stays where it was.
  if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
  cx_ = x;
  cy_ = y;
}

void Console::scrollWindowUp() {
  // Goes from the top down, so each row is copied before it is overwritten.
  for (int y = top_; y < bottom_; ++y) {
    for (int x = left_; x <= right_; ++x) at(x, y) = at(x, y + 1);
    repairRow(y);
  }
  for (int x = left_; x <= right_; ++x) at(x, bottom_) = Cell{U' ', fg_, bg_};
  repairRow(bottom_);
}

void Console::setCell(int x, int y, Cell cell) {
  if (at(x, y).ch == kRightHalf && x > 1) at(x - 1, y).ch = U' ';
  if (x < width_ && at(x + 1, y).ch == kRightHalf) at(x + 1, y).ch = U' ';
  at(x, y) = cell;
}

// A wide character is its character followed by a right half; anything else
// that is a wide character or a right half lost its other half to a window's
// edge and becomes a blank.
void Console::repairRow(int y) {
  for (int x = 1; x <= width_; ++x) {
    Cell& c = at(x, y);
    if (c.ch == kRightHalf) {
      c.ch = U' ';
    } else if (cellWidth(c.ch) == 2) {
      // An intact pair is stepped over as one; otherwise the next turn would find its right half
      // and blank it.
      if (x < width_ && at(x + 1, y).ch == kRightHalf)
        ++x;
      else
        c.ch = U' ';
    }
  }
}

void Console::advance() {
  if (++cx_ > right_ - left_ + 1) {  // wrap at the right edge ...
    cx_ = 1;
    if (++cy_ > bottom_ - top_ + 1) {  // ... and scroll past the bottom row
      cy_ = bottom_ - top_ + 1;
      scrollWindowUp();
    }
  }
}

void Console::put(char32_t c, int cells) {
  int columns = right_ - left_ + 1;
  if (cells == 2 && columns < 2) {
    c = U'?';
    cells = 1;
  }
  // The blank's own advance wraps, and may scroll, so x and y are worked out only afterwards.
  if (cells == 2 && cx_ == columns) put(U' ', 1);  // no room on this row: the next
  int x = left_ + cx_ - 1, y = top_ + cy_ - 1;
  setCell(x, y, Cell{c, fg_, bg_});
  // The first setCell has already blanked any old right half at x + 1, so this call does not blank
  // the character just placed at x.
  if (cells == 2) setCell(x + 1, y, Cell{kRightHalf, fg_, bg_});
  for (int i = 0; i < cells; ++i) advance();
}

void Console::writeChar(std::uint8_t ch) { put(textGlyphs_[ch], 1); }

void Console::write(std::string_view text) {
  for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void Console::writeRepeated(std::uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) writeChar(ch);
}

void Console::writeText(std::u32string_view text) {
  for (char32_t c : text) {
    char32_t shown = shownCharacter(c);
    int cells = cellWidth(shown);
    if (cells > 0) put(shown, cells);
  }
}

void Console::writeAt(int x, int y, std::string_view text, int fg, int bg) {
  window(1, 1, width_, height_);
  gotoXY(x, y);
  textColor(fg);
  textBackground(bg);
  write(text);
}

void Console::writeTextAt(int x, int y, std::u32string_view text, int fg, int bg) {
  window(1, 1, width_, height_);
  gotoXY(x, y);
  textColor(fg);
  textBackground(bg);
  writeText(text);
}

std::string Console::row(int y) const { return text(1, width_, y); }

std::string Console::text(int x1, int x2, int y) const {
  std::string r;
  for (int x = x1; x <= x2; ++x) {
    char32_t ch = cell(x, y).ch;
    // A right half still yields a '?', which keeps one byte to a column: byte i is column x1 + i.
    int byte = ch == kRightHalf ? -1 : unicodeToCp437(ch);
    r += static_cast<char>(byte < 0 ? '?' : byte);
  }
  return r;
}

std::string Console::textUtf8(int x1, int x2, int y) const {
  std::u32string r;
  for (int x = x1; x <= x2; ++x)
    if (cell(x, y).ch != kRightHalf) r += cell(x, y).ch;
  return toUtf8(r);
}

std::string Console::dump() const {
  std::string out;
  for (int y = 1; y <= height_; ++y) out += rowUtf8(y) + "\n";
  return out;
}

}  // namespace tavimor
