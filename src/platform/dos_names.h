// DOS names on a POSIX host: a name mapped onto the host's folders, each
// component found case-blind when it is not there as written.
#pragma once

#include <string>
#include <vector>

namespace tavimor::posix {

/// The host path of the DOS name ('\' or '/' separators, a drive "X:" for the
/// root): relative names below baseDir, each existing component in its real
/// letter case, the components after a missing one as given.
std::string hostPathOf(const std::string& baseDir, const std::string& name);
/// True when a directory search for the host path (wildcards '*' and '?' in
/// its last component, matched case-blind) finds anything; a path without a
/// folder is looked for in baseDir.
bool searchFinds(const std::string& baseDir, const std::string& path);
/// The entries of the host directory dir ("": the working directory), sorted,
/// "." and ".." left out; none when it cannot be read.
std::vector<std::string> readDirectory(const std::string& dir);
/// True when anything (a link not followed) has the host path.
bool pathExists(const std::string& path);
/// The folder of a host path ("." for a bare name, "/" for the root's entries).
std::string parentOf(const std::string& path);

}  // namespace tavimor::posix
