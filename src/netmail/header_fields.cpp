// Date, serial, header words and name fields of the request netmail.
#include "netmail/header_fields.h"

#include <cstdio>

namespace tavimor {

const std::array<std::string_view, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/// Whole number of the text: leading blanks, an optional sign, then decimal digits or
/// '$' and hex digits up to the end. False when invalid or beyond the signed 32-bit range.
bool parseNumber(std::string_view s, std::int64_t& n) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  int base = 10;
  if (i < s.size() && s[i] == '$') base = 16, ++i;
  if (i == s.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    int d = hexValue(s[i]);
    if (d < 0 || d >= base) return false;
    magnitude = magnitude * base + d;
    if (magnitude > 2147483648LL) return false;
  }
  n = negative ? -magnitude : magnitude;
  return n <= 2147483647LL;
}

}  // namespace

DateAndSerial buildDateAndSerial(Clock& clock, std::uint32_t& lastSerial) {
  DateTime t = clock.now();
  DateAndSerial r;
  int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  r.dateTimeText = twoDigits(t.day) + " " + std::string(monthNames[month - 1]) + " " +
                   twoDigits(((t.year % 100) + 100) % 100) + "  " + twoDigits(t.hour) + ":" +
                   twoDigits(t.minute) + ":" + twoDigits(t.second) + std::string(1, '\0');
  auto serial = static_cast<std::uint32_t>(clock.unixSeconds());
  if (serial <= lastSerial) serial = lastSerial + 1;  // the clock has not moved on
  lastSerial = serial;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(serial));
  r.msgidSerial = buf;
  return r;
}

std::string encodeHeaderWord(std::string_view text) {
  std::int64_t n = 0;
  if (!parseNumber(text, n)) n = 0;
  auto word = static_cast<std::uint16_t>(static_cast<std::uint64_t>(n) & 0xFFFFu);
  return {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

std::string padField(std::string_view value, std::size_t width) {
  std::string field(value.substr(0, width - 1));
  field.resize(width, '\0');
  return field;
}

HeaderNames padHeaderFields(const Session& session) {
  const AkaSettings& aka = session.aka();
  bool fs = session.fileScanMode;
  return {padField(session.settings.SYSOPNAME, 36),
          padField(fs ? aka.FILESCANNAME : aka.AREAFIXNAME, 36),
          padField(fs ? aka.FSPASSWORD : aka.PASSWORD, 72)};
}

}  // namespace tavimor
