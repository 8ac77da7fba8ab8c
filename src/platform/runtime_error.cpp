// Run-time errors and the DOS error numbers of host errors.
#include "platform/runtime_error.h"

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace tavimor {

// action goes through systemName as well because it can hold a file name of its own, as in
// rename's "cannot rename " + from + " to".
RuntimeError::RuntimeError(int code, const std::string& action, const std::string& file,
                           const std::string& reason)
    : std::runtime_error("Runtime error " + std::to_string(code) + ": " + systemName(action) + " " +
                         systemName(file) + ": " + reason),
      code_(code),
      file_(systemName(file)) {}

// Uses the private constructor, which takes the report as it is; the public one would put a second
// "Runtime error <code>:" before it. Code and file stay the same.
RuntimeError RuntimeError::withNote(const std::string& note) const {
  return RuntimeError(Report{}, code_, std::string(what()) + "; " + note, file_);
}

// writing matters only for errors without a case of their own: EIO gives 101 when true and 100
// when false, while ENOSPC gives 101 either way. Callers that create files turn ENOENT into
// ENOTDIR first, so that a missing folder reads "path not found".
RuntimeError errnoError(int err, const std::string& action, const std::string& file, bool writing) {
  switch (err) {
    case ENOENT:
      return RuntimeError(kFileNotFound, action, file, "file not found");
    case ENOTDIR:
      return RuntimeError(kPathNotFound, action, file, "path not found");
    case EROFS:
      return RuntimeError(kAccessDenied, action, file, "read-only file system");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
      return RuntimeError(kAccessDenied, action, file, "access denied");
    case ENOMEM:
      return RuntimeError(kOutOfMemory, action, file, "out of memory");
    case ENOSPC:
      return RuntimeError(kWriteError, action, file, "disk full");
    case EDQUOT:
      return RuntimeError(kWriteError, action, file, "disk quota exceeded");
    default:
      return RuntimeError(writing ? kWriteError : kReadError, action, file,
                          writing ? std::string("write error (") + std::strerror(err) + ")"
                                  : std::string("read error (") + std::strerror(err) + ")");
  }
}

}  // namespace tavimor
