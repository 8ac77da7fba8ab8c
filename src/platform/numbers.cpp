// The number readers, all on one digit scanner.
#include "platform/numbers.h"

#include "platform/text.h"

namespace tavimor {

namespace {

// Turns text into whole numbers, or into nothing when a character does not fit. Every reader ends
// in scanDigits, which asks digitValue for each character and either wraps the value by a modulus
// or holds it to a limit. takeSign and readSigned32 first strip what may stand before the digits;
// anything left after them makes the reading fail.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Above both bases in use, so the one test against base refuses foreign characters and, in a
  // decimal number, hex letters too.
  return 99;
}

// The value of a non-empty run of digits in base, reduced modulo `modulo` as it
// is read (0: not reduced, and nothing when it grows beyond `limit`).
std::optional<std::uint64_t> scanDigits(std::string_view digits, int base, std::uint64_t modulo,
                                        std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    int d = digitValue(c);
    if (d >= base) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Reduced at each digit, the value stays small however long the run is: "70000" goes 7, 70,
    // 700, 7000, then 70000 becomes 4464.
    if (modulo != 0) value %= modulo;
    if (modulo == 0 && value > limit) return std::nullopt;
  }
  return value;
}

// Takes an optional sign off text; true when it was '-'.
bool takeSign(std::string_view& text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return negative;
}

std::optional<std::int32_t> readSigned32(std::string_view text, bool hexAllowed) {
  text = trimLeftBlanks(text);
  if (text.empty()) return std::nullopt;
  bool negative = takeSign(text);
  int base = 10;
  if (hexAllowed && !text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  auto magnitude = scanDigits(text, base, 0, negative ? 2147483648u : 2147483647u);
  if (!magnitude) return std::nullopt;
  // Widened to 64 bits first, since the magnitude 2147483648, let through for a negative number
  // only, has no positive 32-bit counterpart.
  auto value = static_cast<std::int64_t>(*magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::uint16_t> readUnsignedModulo65536(std::string_view text) {
  auto value = scanDigits(text, 10, 65536, 0);
  if (!value) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint16_t> readSignedModulo65536(std::string_view text) {
  bool negative = takeSign(text);
  auto value = readUnsignedModulo65536(text);
  if (!value || !negative) return value;
  // "-1" gives 65535; for "-0" the difference is 65536, which the cast turns into 0.
  return static_cast<std::uint16_t>(65536u - *value);
}

std::optional<long> readUnsignedDecimal(std::string_view text, std::size_t maxDigits) {
  if (text.size() > maxDigits) return std::nullopt;
  auto value = scanDigits(text, 10, 0, UINT64_MAX / 10);
  if (!value) return std::nullopt;
  return static_cast<long>(*value);
}

std::optional<std::uint32_t> readUnsignedHex32(std::string_view text) {
  if (text.size() > 8) return std::nullopt;
  auto value = scanDigits(text, 16, 0, UINT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::int32_t> readSignedDecimal32(std::string_view text) {
  return readSigned32(text, false);
}

std::optional<std::int32_t> readSignedDecimalOrHex32(std::string_view text) {
  return readSigned32(text, true);
}

}  // namespace tavimor
