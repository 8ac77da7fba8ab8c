// What every entry and name read from an area list must be, shared by the
// list targets.
#pragma once

#include <array>

#include "arealist/list_formats.h"
#include "arealist/session.h"
#include "fuzz_target.h"

namespace tavimor::fuzz {

inline constexpr std::array<ListFormat, 6> kRobotFormats = {
    ListFormat::CrashMail, ListFormat::Husky, ListFormat::SBBSecho,
    ListFormat::FMail,     ListFormat::JNode, ListFormat::FileBone};

inline bool hasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

/// A name as the request, the tosser lines and the rewrite need it: not
/// empty, no blank, no control character (TAB and byte 0 included).
inline void checkName(std::string_view name) {
  FUZZ_CHECK(!name.empty(), "empty name");
  FUZZ_CHECK(name.find(' ') == std::string_view::npos, printable(name));
  FUZZ_CHECK(!hasControlCharacter(name), printable(name));
}

inline void checkEntry(const Entry& entry) {
  FUZZ_CHECK(entry.mark == " " || entry.mark == "*" || entry.mark == "#" || entry.mark == "~",
             printable(entry.mark));
  checkName(entry.name);
  FUZZ_CHECK(entry.description.empty() || entry.description.back() != ' ',
             printable(entry.description));
}

}  // namespace tavimor::fuzz
