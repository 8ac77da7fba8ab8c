// The characters of the single-byte code pages, bytes 0x80-0xFF (below
// 0x80 every page here is ASCII), read both ways.
#pragma once

#include <array>

#include "platform/code_pages.h"

namespace tavimor {

/// The characters of bytes 0x80-0xFF of a single-byte page.
using HighHalf = std::array<char16_t, 128>;

/// The high half of a single-byte page; code page 437's for UTF-8, which has none.
const HighHalf& highHalfOf(CodePage page);
/// The byte 0x80-0xFF of a single-byte page that stands for c; -1 when the page lacks it.
int highByteOf(char32_t c, CodePage page);

}  // namespace tavimor
