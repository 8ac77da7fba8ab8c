// Texts kept one after another, each as how many bytes it shares with the
// start and with the end of the one before, and the bytes between: texts
// that differ little (the paths of one folder, the same complaint about each
// of them) cost a few bytes each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

class FrontCodedTexts {
 public:
  /// Appends text; it is text number size() - 1.
  void append(std::string_view text);
  /// Text number i.
  std::string at(std::size_t i) const;
  std::size_t size() const { return count_; }
  /// Gives back the room that growing left unused.
  void shrink();

 private:
  // Every this many texts one is kept whole, so that reading one decodes few.
  static constexpr std::size_t kWholeEvery = 16;

  std::string bytes_;
  std::vector<std::uint32_t> wholeAt_;  // where each text kept whole begins
  std::size_t count_ = 0;
  std::string last_;  // the text appended last
};

}  // namespace tavimor
