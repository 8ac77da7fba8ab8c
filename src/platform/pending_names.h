// The names of a commit's pending files beside their targets: fresh names,
// a stem of the program's own mark ("TAV" and three letters), two digits and
// an extension, which no sysop gives a file; and the sweep that removes what
// a stopped commit left under those names, and nothing else.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavimor {

/// How the pending file of a change is named beside its target: stem, two
/// digits, extension ("TAVLST07.$$$").
struct PendingNames {
  std::string stem;
  std::string extension;

  static PendingNames fresh(std::string stem, std::string extension) {
    return {std::move(stem), std::move(extension)};
  }
  bool operator==(const PendingNames&) const = default;
};

/// The committer's own pending files, in every folder it writes in: the copy
/// of a replaced file kept to put it back, and the journal before it takes
/// its name.
inline const PendingNames kOldFileNames = PendingNames::fresh("TAVOLD", ".$$$");
inline const PendingNames kJournalNames = PendingNames::fresh("TAVJNL", ".$$$");

/// A place where a commit writes pending files: beside target, named as pending says.
struct PendingPlace {
  std::string target;  // a file, or any name in the folder ("DIR/")
  PendingNames pending;
};

/// The stem of the fresh names beside target: target's folder part followed by
/// stem ("LISTS\TAVLST").
std::string freshStemBeside(const std::string& target, const std::string& stem);

/// True when name (no folder) is stem, two digits and extension, letter case aside.
bool isPendingName(const std::string& name, const std::string& stem, const std::string& extension);
/// Removes what a commit that was stopped left at places: regular files of
/// the pending names and of the committer's own (kOldFileNames,
/// kJournalNames) in their folders, never a target itself; a file that
/// cannot be removed stays. Only one commit at a time may run on these
/// places, and a stopped commit's journal must be finished first. Returns
/// the names removed.
std::vector<std::string> removeLeftovers(FileSystem& fs, const std::vector<PendingPlace>& places);

}  // namespace tavimor
