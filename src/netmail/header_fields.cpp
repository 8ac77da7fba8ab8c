// Date, serial, header words and name fields of the request netmail.
#include "netmail/header_fields.h"

#include <cstdio>

#include "netmail/message_date.h"
#include "platform/numbers.h"

namespace tavimor {

// The caller has to pass each result back as the next lastSerial, as the serials rise only by that
// comparison.
std::uint32_t nextSerial(std::int64_t unixSeconds, std::uint32_t lastSerial) {
  auto serial = static_cast<std::uint32_t>(unixSeconds);
  return serial <= lastSerial ? lastSerial + 1 : serial;  // the clock has not moved on
}

DateAndSerial stampOf(const DateTime& t, std::uint32_t serial) {
  DateAndSerial r;
  int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  // The second remainder brings negative years into 0-99 as well: 2003 gives 3, -1 gives 99.
  int year = ((t.year % 100) + 100) % 100;
  r.dateTimeText =
      formatMessageDate({year, month, t.day, t.hour, t.minute, t.second}) + std::string(1, '\0');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(serial));
  r.msgidSerial = buf;
  return r;
}

std::string encodeHeaderWord(std::string_view text) {
  std::int32_t n = readSignedDecimalOrHex32(text).value_or(0);
  // Only the low 16 bits are kept: 70000 is 0x11170, so the word is 0x1170, and -1 becomes 0xFFFF.
  auto word = static_cast<std::uint16_t>(static_cast<std::uint32_t>(n) & 0xFFFFu);
  return {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

std::string padField(std::string_view value, std::size_t width) {
  // One character less than width is taken, so the resize adds at least one zero byte.
  std::string field(value.substr(0, width - 1));
  field.resize(width, '\0');
  return field;
}

HeaderNames padHeaderFields(std::string_view sysop, std::string_view robot,
                            std::string_view password) {
  return {padField(sysop, 36), padField(robot, 36), padField(password, 72)};
}

}  // namespace tavimor
