// What one tosser's configuration format tells the common update: which lines
// define which areas, how a kept line is written, and the lines of a new area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/session.h"

namespace tavimor {

/// An area defined by the lines [first, first + count) of a configuration.
struct AreaDefinition {
  std::string_view tag;
  std::size_t first = 0;
  std::size_t count = 1;
};

class TosserFormat {
 public:
  virtual ~TosserFormat() = default;
  /// The configuration file that receives the new areas.
  virtual const std::string& configFile() const = 0;
  /// The file that keeps the running area number.
  virtual const char* counterFile() const = 0;
  /// The area definitions among lines, in file order.
  virtual std::vector<AreaDefinition> definitions(const std::vector<std::string>& lines) const = 0;
  /// A kept line as the rewrite writes it.
  virtual std::string_view keptLine(std::string_view line) const { return line; }
  /// The running number that the first new area counts on from.
  virtual std::uint16_t numberBefore(std::uint16_t counter, const std::vector<std::string>&) const {
    return counter;
  }
  /// The lines that define area under number; none when the format has no
  /// line for it (and then the number is not taken).
  virtual std::vector<std::string> newArea(const Entry& area, std::uint16_t number) const = 0;
};

}  // namespace tavimor
