// Which cells a present sends again: the changed ones, a wide character once
// for each of its changed halves, everything when the console's shape changed.
#include "platform/shown_screen.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// The index of screen position (x, y) on an 80-column console.
int at(int x, int y) { return (y - 1) * Console::kWidth + (x - 1); }

// The cells to draw for what changed in console since shown took it.
std::vector<int> changes(ShownScreen& shown, const Console& console) {
  return shown.takeChanges(console) ? shown.toDraw() : std::vector<int>{-1};
}

TEST(ShownScreen, OnlyTheCellsThatChangedAreDrawnAgain) {
  Console console;
  ShownScreen shown;
  EXPECT_FALSE(shown.fits(console));
  shown.takeAll(console);
  EXPECT_TRUE(shown.fits(console));
  EXPECT_FALSE(shown.takeChanges(console));
  console.writeAt(3, 2, "ab", kWhite, kBlue);
  EXPECT_EQ(changes(shown, console), (std::vector<int>{at(3, 2), at(4, 2)}));
  EXPECT_EQ(shown.at(at(4, 2)), (Cell{U'b', kWhite, kBlue}));
  EXPECT_FALSE(shown.takeChanges(console)) << "taken as shown";
  console.writeAt(4, 2, "b", kYellow, kBlue);
  EXPECT_EQ(changes(shown, console), (std::vector<int>{at(4, 2)})) << "a colour alone";
}

TEST(ShownScreen, AWideCharacterIsDrawnForEachHalfThatChanged) {
  Console console;
  ShownScreen shown;
  console.writeAt(10, 1, "ab", kLightGrey, kBlack);
  shown.takeAll(console);
  console.writeTextAt(10, 1, U"\u4e2d", kLightGrey, kBlack);
  EXPECT_EQ(changes(shown, console), (std::vector<int>{at(10, 1), at(10, 1)}));
  console.writeTextAt(10, 1, U"\u6587", kLightGrey, kBlack);
  EXPECT_EQ(changes(shown, console), (std::vector<int>{at(10, 1)})) << "its right half as before";
}

TEST(ShownScreen, AnotherShapeDoesNotFit) {
  Console console;
  ShownScreen shown;
  shown.takeAll(console);
  console.resize(100, 25);
  EXPECT_FALSE(shown.fits(console));
  shown.takeAll(console);
  EXPECT_TRUE(shown.fits(console));
  EXPECT_EQ(shown.width(), 100);
  EXPECT_EQ(shown.size(), 100 * 25);
}

}  // namespace
}  // namespace tavimor
