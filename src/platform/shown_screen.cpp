// The cells a terminal shows, compared with the console's.
#include "platform/shown_screen.h"

namespace tavimor {

bool ShownScreen::fits(const Console& console) const {
  return console.width() == width_ &&
         cells_.size() == static_cast<std::size_t>(console.width() * console.height());
}

void ShownScreen::takeAll(const Console& console) {
  width_ = console.width();
  cells_.assign(static_cast<std::size_t>(console.width() * console.height()), Cell{});
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    int index = static_cast<int>(i);
    cells_[i] = console.cell(index % width_ + 1, index / width_ + 1);
  }
}

bool ShownScreen::takeChanges(const Console& console) {
  toDraw_.clear();
  bool changed = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    int index = static_cast<int>(i);
    const Cell& cell = console.cell(index % width_ + 1, index / width_ + 1);
    if (cell == cells_[i]) continue;
    cells_[i] = cell;
    changed = true;
    // A right half that changed belongs to a character that changed before it.
    if (cell.ch != kRightHalf) toDraw_.push_back(index);
    if (cell.ch == kRightHalf && index % width_ > 0) toDraw_.push_back(index - 1);
  }
  return changed;
}

}  // namespace tavimor
