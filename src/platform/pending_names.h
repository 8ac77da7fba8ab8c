// The names of a commit's pending files beside their targets (fresh names:
// stem, two digits, extension; or the target's working copy name), and the
// sweep that removes what a stopped commit left under those names.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavimor {

/// How the pending file of a change is named beside its target.
struct PendingNames {
  std::string stem;       // fresh names: stem, two digits, extension ("TAVLST07.$$$")
  std::string extension;  // with stem "": the target's working copy name ("SQUISH.new")

  static PendingNames fresh(std::string stem, std::string extension) {
    return {std::move(stem), std::move(extension)};
  }
  static PendingNames workingCopy() { return {}; }
  bool operator==(const PendingNames&) const = default;
};

/// A place where a commit writes pending files: beside target, named as pending says.
struct PendingPlace {
  std::string target;  // a file; for fresh names any name in the folder will do ("DIR/")
  PendingNames pending;
};

/// The stem of the fresh names beside target: target's folder part followed by
/// stem ("LISTS\TAVLST").
std::string freshStemBeside(const std::string& target, const std::string& stem);

/// The working copy name of path: path without its last three characters
/// followed by "new" (a path of three characters or fewer keeps only its
/// folder part); "$$$" in place of "new" when that would name path itself.
std::string workingCopyName(const std::string& path);

/// A working copy name for target that names none of target and taken (each
/// compared as the file it resolves to): workingCopyName(target) or, when that
/// clashes, the same stem with "$$$", "$$1", "$$2" and so on.
std::string freeWorkingCopyName(FileSystem& fs, const std::string& target,
                                const std::vector<std::string>& taken);

/// True when name (no folder) is stem, two digits and extension, letter case aside.
bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension);
/// True when name (no folder) is a working copy name of target:
/// workingCopyName(target), or its stem with "$$$" or "$$" and digits.
bool isWorkingCopyName(const std::string& name, const std::string& target);

/// Removes what a commit that was stopped left at places: regular files of
/// the pending names, never a target itself; a file that cannot be removed
/// stays. Only one commit at a time may run on these places. Returns the
/// names removed.
std::vector<std::string> removeLeftovers(FileSystem& fs, const std::vector<PendingPlace>& places);

}  // namespace tavimor
