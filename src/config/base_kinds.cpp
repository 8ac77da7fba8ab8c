// Telling the kind of a netmail base by its name and by its files.
#include "config/base_kinds.h"

#include "platform/probes.h"

namespace tavimor {

const BaseKind* baseKindNamed(std::string_view type) {
  for (const BaseKind* kind : kBaseKinds)
    if (kind->type == type) return kind;
  return nullptr;
}

std::vector<const BaseKind*> baseKindsAt(FileSystem& fs, const std::string& path) {
  std::vector<const BaseKind*> found;
  for (const BaseKind* kind : kBaseKinds)
    if (fileExists(fs, path + kind->locked)) found.push_back(kind);
  return found;
}

}  // namespace tavimor
