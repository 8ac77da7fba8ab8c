// How an origin is said.
#include "config/origins.h"

namespace tavimor {

std::string describeOrigin(const Origin& origin) {
  // Without a file the line number is ignored: the fact alone is returned, or "default" when that
  // is empty too.
  if (origin.file.empty()) return origin.what.empty() ? "default" : origin.what;
  std::string text = origin.file;
  if (origin.line > 0) text += " line " + std::to_string(origin.line);
  if (!origin.what.empty()) text += " (" + origin.what + ")";
  return text;
}

}  // namespace tavimor
