// Updates the tosser configuration after a request: the lines of cancelled
// areas out, the lines of ordered areas in, the running number kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// What an update did to the configuration.
struct TosserUpdate {
  std::string file;                  // the configuration rewritten; empty: no tosser named
  std::vector<std::string> added;    // ordered areas that got a definition
  std::vector<std::string> removed;  // cancelled areas whose definition was taken out
};

/// The format of the tosser the settings name (Squish configuration, else
/// AREA.BBS), or nullptr when they name none.
std::unique_ptr<TosserFormat> tosserFormatOf(const Session& session);

/// Rewrites format's configuration for marks: drops the definitions of the
/// cancelled areas, appends one for each ordered area, counts on the running
/// number and replaces the configuration and then the counter file.
TosserUpdate applyToTosser(FileSystem& fs, const TosserFormat& format, const RequestMarks& marks);

/// Adds the ordered areas to and removes the cancelled ones from the
/// tosser configuration that the settings name (nothing when none).
TosserUpdate updateTosserConfig(const Session& session, const RequestMarks& marks);

}  // namespace tavimor
