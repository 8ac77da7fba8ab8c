// The counter files AREASQ.DAT and AREABBS.DAT: the running area number as
// decimal digits without a line end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/pending_file.h"
#include "tosser/tosser_file.h"

namespace tavimor {

/// The number in a counter file's content: leading characters up to code 32
/// skipped, Ctrl+Z ends the text, the number ends at the next such character;
/// nothing there gives 0, a number outside 0..65535 is taken modulo 65536.
/// Throws RuntimeError 106 (name in the report) when the first word is no number.
std::uint16_t parseAreaCounter(std::string_view content, const std::string& name);
/// The counter in the file name, or 0 when it does not exist; throws 106 like parseAreaCounter.
std::uint16_t readAreaCounter(FileSystem& fs, const std::string& name);
/// Replaces (or creates) the file name with the counter's digits, through a synced working copy.
void writeAreaCounter(FileSystem& fs, const std::string& name, std::uint16_t counter);

/// Puts the new contents in place of their files, in order, then the counter
/// in place of counterName (no counter when that is ""); every working copy
/// is written and synced before any is renamed, so only a failing rename
/// leaves the files before it new and the rest old. Every failure throws,
/// with the copies removed.
void replaceTosserFiles(FileSystem& fs, const std::vector<FileContent>& files,
                        const std::string& counterName, std::uint16_t counter);

/// The working copies of replaceTosserFiles, written and synced, each to be
/// renamed over its file; removed when dropped before that.
struct WorkingCopies {
  std::vector<PendingFile> copies;
  std::vector<std::string> targets;

  /// Renames each copy over its file, in order (the counter file last).
  void replace();
};
/// The first half of replaceTosserFiles: every working copy written and synced.
WorkingCopies writeWorkingCopies(FileSystem& fs, const std::vector<FileContent>& files,
                                 const std::string& counterName, std::uint16_t counter);

}  // namespace tavimor
