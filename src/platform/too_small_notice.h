// The notice a terminal below 80x25 shows in place of the console, broken into
// the terminal's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

/// Breaks text into lines of at most width characters at blanks; a longer
/// word stands on a line of its own.
std::vector<std::u32string> wrapWords(std::u32string_view text, int width);
/// The lines of the notice text (its %s the size, "60x20") on a terminal of
/// width columns and height rows: as many as fit.
std::vector<std::u32string> tooSmallNotice(std::u32string_view text, int width, int height);

}  // namespace tavimor
