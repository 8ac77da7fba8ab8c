// What the JAM and Squish netmail bases have in common.
#include "netmail/message_base.h"

#include <algorithm>

namespace tavimor {

void checkApart(std::vector<FileSpan> spans, const char* why) {
  std::sort(spans.begin(), spans.end(),
            [](const FileSpan& a, const FileSpan& b) { return a.begin < b.begin; });
  // Sorted by their beginnings, two spans that share a byte have neighbours that do.
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].begin < spans[i - 1].end) throw DamagedBase(why);
}

}  // namespace tavimor
