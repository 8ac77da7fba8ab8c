// What the tosser formats share: the working copy names, the file read as
// whole lines, the words of a line and the message base path of a new area.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// The working copy's name for path: path without its last three characters
/// followed by "new" (a path of three characters or fewer keeps only its
/// directory part); "$$$" in place of "new" when that would name path itself.
std::string workingCopyName(const std::string& path);

/// A working copy name for target that names none of target and taken on
/// disk: workingCopyName(target) or, when that clashes, the same stem with
/// "$$$", "$$1" or "$$2".
std::string freeWorkingCopyName(FileSystem& fs, const std::string& target,
                                const std::vector<std::string>& taken);

/// A tosser file as whole lines (CR LF, CR or LF end a line, Ctrl+Z ends the
/// file, long lines kept whole) and the line end its rewrite writes.
struct TosserText {
  std::vector<std::string> lines;
  std::string lineEnd;  // "\n" when the file ends its lines with LF alone, else "\r\n"
};

/// Reads path as whole lines.
TosserText readTosserText(FileSystem& fs, const std::string& path);

/// The nth (1-based) word of line, words separated by blanks and tabs; empty when missing.
std::string_view wordAt(std::string_view line, int n);

/// The path of a new area's message base up to its number: MSGBASE + "\AR",
/// or for a MSGBASE with '/' (a host path) its real path on disk + "/AR".
std::string messageBaseStem(FileSystem& fs, const Settings& settings);
/// n in decimal, padded on the left with zeros to six digits.
std::string sixDigits(std::uint16_t n);

}  // namespace tavimor
