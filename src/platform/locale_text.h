// Text for a terminal or a pipe of the user's locale: each character in the
// locale's encoding (LC_CTYPE), a character it lacks as '?', and never a
// control character (C0, DEL or C1), which could act on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace tavimor {

/// text as the locale writes it; control characters (a TAB among them) and
/// characters the encoding lacks are '?'.
std::string inLocaleEncoding(std::u32string_view text);

}  // namespace tavimor
