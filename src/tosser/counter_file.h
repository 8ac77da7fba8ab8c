// The counter files AREASQ.DAT and AREABBS.DAT: the running area number as
// decimal digits without a line end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "tosser/tosser_file.h"

namespace tavimor {

/// The number in a counter file's content: leading characters up to code 32
/// skipped, Ctrl+Z ends the text, the number ends at the next such character;
/// nothing there gives 0, a number outside 0..65535 is taken modulo 65536.
/// Throws RuntimeError 106 (name in the report) when the first word is no number.
std::uint16_t parseAreaCounter(std::string_view content, const std::string& name);
/// The counter in the file name, or 0 when it does not exist; throws 106 like parseAreaCounter.
std::uint16_t readAreaCounter(FileSystem& fs, const std::string& name);
/// The content of a counter file for counter: its digits alone, no sign, no
/// leading zero, no line end.
std::string counterText(std::uint16_t counter);

}  // namespace tavimor
