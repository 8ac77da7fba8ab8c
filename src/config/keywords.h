// The keywords of tavimor.cfg that hold a plain value, with the setting each
// fills, in the order its manual gives them; ANZAKA and CHARSET's per-AKA
// form are read apart.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "config/settings.h"

namespace tavimor {

using GlobalField = std::string Settings::*;
using AkaField = std::string AkaSettings::*;

// Each entry pairs a keyword with a pointer to member, so settings.*field reaches the string in
// whichever Settings object is at hand. Keep the array size in step with the entries: one entry
// too many does not compile, while one too few leaves a last pair with an empty name and a null
// member pointer, which must not be dereferenced.
inline constexpr std::array<std::pair<std::string_view, GlobalField>, 17> kGlobalKeywords = {{
    {"SYSOPNAME", &Settings::SYSOPNAME},
    {"NETMAIL", &Settings::NETMAIL},
    {"NETMAILTYPE", &Settings::NETMAILTYPE},
    {"AREABBS", &Settings::AREABBS},
    {"SQUISHPATH", &Settings::SQUISHPATH},
    {"FIDOCONFIG", &Settings::FIDOCONFIG},
    {"CRASHMAILPREFS", &Settings::CRASHMAILPREFS},
    {"MSGBASE", &Settings::MSGBASE},
    {"BASETYPE", &Settings::BASETYPE},
    {"TYP", &Settings::TYP},
    {"DAYSTOKEEP", &Settings::DAYSTOKEEP},
    {"MAXMSG", &Settings::MAXMSG},
    {"LANGUAGE", &Settings::LANGUAGE},
    {"CHARSET", &Settings::CHARSET},
    {"TOSSERCHARSET", &Settings::TOSSERCHARSET},
    {"SILENTDAYS", &Settings::SILENTDAYS},
    {"WAITDAYS", &Settings::WAITDAYS},
}};

// CHARSET stands in both tables, here filling the member of AkaSettings, so the keyword alone does
// not tell which field is meant. The two pointer types keep entries of one table out of the other.
inline constexpr std::array<std::pair<std::string_view, AkaField>, 11> kAkaKeywords = {{
    {"ORIGADDR", &AkaSettings::ORIGADDR},
    {"DESTADDR", &AkaSettings::DESTADDR},
    {"PASSWORD", &AkaSettings::PASSWORD},
    {"AREAFIXNAME", &AkaSettings::AREAFIXNAME},
    {"AREAFIXLIST", &AkaSettings::AREAFIXLIST},
    {"MYECHOLIST", &AkaSettings::MYECHOLIST},
    {"FSPASSWORD", &AkaSettings::FSPASSWORD},
    {"FILESCANNAME", &AkaSettings::FILESCANNAME},
    {"FILESCANLIST", &AkaSettings::FILESCANLIST},
    {"MYFILESCANLIST", &AkaSettings::MYFILESCANLIST},
    {"CHARSET", &AkaSettings::CHARSET},
}};

}  // namespace tavimor
