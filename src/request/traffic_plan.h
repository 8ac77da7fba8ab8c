// The traffic of a table's defined areas in table order, kept in a few words
// an area: where each keeps what it carries (the paths front-coded), the
// days of the orders on record apart, and the figures as they are read, the
// first ones first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "netmail/base_figures.h"
#include "platform/front_coded_texts.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// The traffic of an area of the table that the tosser's configuration defines.
struct AreaTraffic {
  int entry = 0;                         // the area's index in the table
  AreaStore store;                       // of its first definition
  std::optional<MessageDate> orderedOn;  // the day of its last order on record, not cancelled since
  std::optional<BaseFigure> figure;      // of its base or folder, once read; none for the others
};

class TrafficPlan {
 public:
  /// Appends entry's area with its store, in any order (keepFirstOfEach orders them).
  void add(int entry, const AreaStore& store);
  /// The areas in table order; of an area added twice, the one added first.
  void keepFirstOfEach();
  /// Area i was ordered on day; areas are given their days in rising order.
  void setOrderedOn(std::size_t i, const MessageDate& day);
  /// The figure of the first area whose figure is not read yet (none: nothing to read).
  void addFigure(const std::optional<BaseFigure>& figure);

  std::size_t size() const { return areas_.size(); }
  bool empty() const { return areas_.empty(); }
  /// How many of the first areas have their figure read.
  std::size_t read() const { return figures_.size(); }
  /// Area i (in table order), its figure once read.
  AreaTraffic at(std::size_t i) const;
  /// The table index of area i.
  int entryAt(std::size_t i) const { return static_cast<int>(areas_[i].entry); }
  /// The position of entry's area; nothing for an area that is not defined.
  std::optional<std::size_t> find(int entry) const;

 private:
  struct Area {
    std::uint32_t entry = 0;
    std::uint32_t path : 26 = 0;  // its number in paths_: the order it was added in
    std::uint32_t kind : 3 = 0;   // AreaStore::Kind
    std::uint32_t base : 3 = 0;   // NetmailKind
  };
  static constexpr std::size_t kMostPaths = std::size_t{1} << 26;
  struct Figure {
    std::int64_t messages = 0;
    std::int16_t year = 0;  // of the newest (no base dates past 2107), with the fields after it
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint8_t flags = 0;  // kFigure, kNewest, and the problem + 1 from bit 2 on
  };
  static constexpr std::uint8_t kFigure = 1, kNewest = 2;

  std::vector<Area> areas_;
  FrontCodedTexts paths_;
  std::vector<std::pair<std::uint32_t, MessageDate>> ordered_;  // by area, rising
  std::vector<Figure> figures_;
  FrontCodedTexts details_;  // of each figure
};

}  // namespace tavimor
