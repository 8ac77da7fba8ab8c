// Where each AKA's requests go and its robot's replies are read: the folder
// or base NETMAIL names, or, without NETMAIL, the netmail area the tosser's
// own configuration names.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// Finds the netmail area of every AKA of a configuration that passed its
/// checks, into settings.netmailAreas. NETMAIL is the area of every AKA: of
/// the kind NETMAILTYPE says, else as the disk shows (a folder, a .jhr, a
/// .sqd; a base not there yet must have its kind given). Without NETMAIL, the
/// husky fidoconfig's NetmailArea (of its -b type, Squish without one) or the
/// CrashMail II prefs' NETMAIL area for the AKA's own address (else the
/// first), includes followed. Returns the configuration errors found (a
/// folder and a base of one name, no netmail area in the tosser's
/// configuration); settings keep what was found.
/// Throws RuntimeError when a tosser file cannot be read.
std::vector<std::string> findNetmailAreas(FileSystem& fs, Settings& settings);

/// True when CrashMail II is the tosser and keeps AKA aka's netmail in a JAM
/// base: CrashMail II 1.7 misreads JAM headers whose fields hold bytes of
/// 0x80 or more ("Failed to read message #N"), and requests in such a base
/// may never leave; *.MSG netmail it reads right.
bool crashmailKeepsJamNetmail(const Settings& settings, int aka);

}  // namespace tavimor
