// What a terminal shows of the console, cell by cell, and which cells it must
// be sent again to show the console as it is now: only those that changed.
#pragma once

#include <vector>

#include "platform/console.h"

namespace tavimor {

class ShownScreen {
 public:
  /// True when console has the width and the number of cells shown.
  bool fits(const Console& console) const;
  /// Takes every cell of console as shown.
  void takeAll(const Console& console);
  /// Takes the cells of console that changed since (it must fit); false when
  /// none did. toDraw() then holds the cells to send again, in order: each
  /// changed cell but a right half, and for a changed right half the
  /// character to its left.
  bool takeChanges(const Console& console);
  /// The indices (row by row from 0) of the cells takeChanges found to draw.
  const std::vector<int>& toDraw() const { return toDraw_; }

  /// The console's width when it was taken.
  int width() const { return width_; }
  /// The number of cells shown.
  int size() const { return static_cast<int>(cells_.size()); }
  /// The cell shown at index (row by row from 0).
  const Cell& at(int index) const { return cells_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Cell> cells_;
  int width_ = 0;  // the console's width when cells_ was taken
  std::vector<int> toDraw_;
};

}  // namespace tavimor
