// Temporary files taken under a fresh name, never over an existing file.
#include "platform/temporary_file.h"

#include "platform/runtime_error.h"

namespace tavimor {

void removeQuietly(FileSystem& fs, const std::string& name) {
  try {
    fs.remove(name);
  } catch (...) {
    // The failure that brought us here is the one reported.
  }
}

std::string writeTemporaryFile(FileSystem& fs, const std::string& stem,
                               const std::string& extension, const std::string& content,
                               const std::string& permsFrom) {
  for (int n = 0; n < 100; ++n) {
    std::string name = stem + std::to_string(100 + n).substr(1) + extension;
    std::unique_ptr<OutputFile> out = fs.createExclusive(name);
    if (!out) continue;  // taken: try the next name
    try {
      if (!permsFrom.empty()) {  // the name is ours now; open it again with those permissions
        out->close();
        out = fs.create(name, permsFrom);
      }
      out->write(content);
      out->sync();
      out->close();
      return name;
    } catch (...) {
      out.reset();
      removeQuietly(fs, name);
      throw;
    }
  }
  throw RuntimeError(kAccessDenied, "cannot create", stem + "??" + extension,
                     "no free temporary name");
}

}  // namespace tavimor
