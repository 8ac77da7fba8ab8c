// What the marks of the table ask for: the robot commands to send and the
// areas to order ('+') or cancel ('-').
#pragma once

#include <string>
#include <vector>

#include "arealist/session.h"

namespace tavimor {

struct RequestMarks {
  std::vector<std::string> commands;  // command entries marked '+' or '-', in table order
  std::vector<Entry> areas;           // area entries marked '+' or '-', in table order

  /// True when nothing is marked: a request would send nothing.
  bool empty() const { return commands.empty() && areas.empty(); }
  /// The areas marked '+', in table order.
  std::vector<Entry> ordered() const;
  /// The areas marked '-', in table order.
  std::vector<Entry> cancelled() const;
};

/// The marked commands and areas of the current table.
RequestMarks requestMarks(const Session& session);

}  // namespace tavimor
