// The console cell grid with DOS window, wrap and scroll rules.
#include "platform/console.h"

#include <algorithm>

#include "platform/cp437.h"

namespace tavimor {

Console::Console() : cells_(static_cast<std::size_t>(kWidth * kHeight)) {}

void Console::resize(int width, int height) {
  width_ = std::max(width, kWidth);
  height_ = std::max(height, kHeight);
  cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
  window(1, 1, width_, height_);
}

void Console::window(int left, int top, int right, int bottom) {
  left_ = std::clamp(left, 1, width_);
  top_ = std::clamp(top, 1, height_);
  right_ = std::clamp(right, left_, width_);
  bottom_ = std::clamp(bottom, top_, height_);
  cx_ = cy_ = 1;
}

void Console::clearWindow() {
  for (int y = top_; y <= bottom_; ++y)
    for (int x = left_; x <= right_; ++x) at(x, y) = Cell{' ', fg_, bg_};
  cx_ = cy_ = 1;
}

void Console::gotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
  cx_ = x;
  cy_ = y;
}

void Console::scrollWindowUp() {
  for (int y = top_; y < bottom_; ++y)
    for (int x = left_; x <= right_; ++x) at(x, y) = at(x, y + 1);
  for (int x = left_; x <= right_; ++x) at(x, bottom_) = Cell{' ', fg_, bg_};
}

void Console::writeChar(std::uint8_t ch) {
  at(left_ + cx_ - 1, top_ + cy_ - 1) = Cell{ch, fg_, bg_};
  if (++cx_ > right_ - left_ + 1) {  // wrap at the right edge ...
    cx_ = 1;
    if (++cy_ > bottom_ - top_ + 1) {  // ... and scroll past the bottom row
      cy_ = bottom_ - top_ + 1;
      scrollWindowUp();
    }
  }
}

void Console::write(std::string_view text) {
  for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void Console::writeRepeated(std::uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) writeChar(ch);
}

void Console::writeAt(int x, int y, std::string_view text, int fg, int bg) {
  window(1, 1, width_, height_);
  gotoXY(x, y);
  textColor(fg);
  textBackground(bg);
  write(text);
}

std::string Console::row(int y) const { return text(1, width_, y); }

std::string Console::text(int x1, int x2, int y) const {
  std::string r;
  for (int x = x1; x <= x2; ++x) r += static_cast<char>(cell(x, y).ch);
  return r;
}

std::string Console::dump() const {
  std::string out;
  for (int y = 1; y <= height_; ++y) out += cp437ToUtf8(row(y)) + "\n";
  return out;
}

}  // namespace tavimor
