// The notice a terminal below 80x25 shows in place of the console, broken into
// the terminal's lines.
#pragma once

#include <string>
#include <vector>

namespace tavimor {

/// Breaks text into lines of at most width characters at blanks; a longer
/// word stands on a line of its own.
std::vector<std::string> wrapWords(const std::string& text, int width);
/// The lines of the notice on a terminal of width columns and height rows:
/// as many as fit.
std::vector<std::string> tooSmallNotice(int width, int height);

}  // namespace tavimor
