// Whole numbers read from text. Each rule has a name of its own: the files the
// program reads were written by DOS programs that read numbers in slightly
// different ways (with or without a sign, hexadecimal, cut to 16 bits), and
// each reader keeps the rule of the file it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavimor {

/// Decimal digits only (no sign, no blank), at least one: the value modulo 65536.
std::optional<std::uint16_t> readUnsignedModulo65536(std::string_view text);
/// An optional sign, then decimal digits only: the value modulo 65536, a
/// negative one in two's complement ("-1" gives 65535).
std::optional<std::uint16_t> readSignedModulo65536(std::string_view text);
/// Decimal digits only, at most maxDigits of them.
std::optional<long> readUnsignedDecimal(std::string_view text, std::size_t maxDigits);
/// Hexadecimal digits only (either case), at least one and at most eight.
std::optional<std::uint32_t> readUnsignedHex32(std::string_view text);
/// Leading blanks, an optional sign, then decimal digits up to the end; nothing
/// outside the signed 32-bit range.
std::optional<std::int32_t> readSignedDecimal32(std::string_view text);
/// As readSignedDecimal32, but a '$' after the sign introduces hexadecimal
/// digits (the DOS Pascal reading of a number).
std::optional<std::int32_t> readSignedDecimalOrHex32(std::string_view text);

}  // namespace tavimor
