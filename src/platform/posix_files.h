// Descriptors of a POSIX host as the file system's open files (written,
// changed in place, holding a lock), and how the POSIX file system opens them.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/runtime_error.h"

namespace tavimor::posix {

/// Flags of every open of a file: a FIFO or a device named where a file
/// belongs must give an error, not hang the program.
inline constexpr int kNoWait = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// errnoError for a file made at host path: a disk full of files rather than
/// bytes (no free inodes) says so.
RuntimeError creationError(int err, const std::string& action, const std::string& name,
                           const std::string& path);
/// The error of an action on name, which is not a regular file.
RuntimeError notRegular(const std::string& action, const std::string& name);
/// Opens the existing regular file at host path for reading and writing,
/// never waiting on a FIFO or a device; fails as action on name.
int openRegularForUpdate(const std::string& path, const std::string& name,
                         const std::string& action);

/// Up to count bytes of fd from offset, fewer only at its end; errors name name.
std::string readAt(int fd, std::uint64_t offset, std::size_t count, const std::string& name);

/// The file written through fd, which it closes; errors name name.
std::unique_ptr<OutputFile> outputFile(int fd, std::string name);
/// The file changed in place through fd, which it closes; errors name name.
std::unique_ptr<UpdateFile> updateFile(int fd, std::string name);
/// The lock that fd's open file description carries, given up when fd is closed with it.
std::unique_ptr<FileLock> descriptorLock(int fd);

}  // namespace tavimor::posix
