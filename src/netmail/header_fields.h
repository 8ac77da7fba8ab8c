// Fixed-form fields of the request netmail: date and time, MSGID serial, header words and
// the zero-filled name fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace tavimor {

struct DateAndSerial {
  std::string dateTimeText;  // "05 Jan 03  07:08:09" and byte 0: 20 bytes
  std::string msgidSerial;   // 8 lower-case hex digits
};

/// The MSGID serial of a message written at unixSeconds: the time, or one
/// above lastSerial where the clock has not moved past it (never the same twice).
std::uint32_t nextSerial(std::int64_t unixSeconds, std::uint32_t lastSerial);
/// The DateTime field of the local time now and the MSGID serial's text.
DateAndSerial stampOf(const DateTime& now, std::uint32_t serial);

/// The two bytes (low first) of the header word for an address part text; 0 when the
/// text is not a number in the signed 32-bit range.
std::string encodeHeaderWord(std::string_view text);

/// value cut to width - 1 characters and filled with bytes 0 to width.
std::string padField(std::string_view value, std::size_t width);

/// The three name fields of the header, each zero-filled to its width.
struct HeaderNames {
  std::string fromUserName;  // 36 bytes
  std::string toUserName;    // 36 bytes
  std::string subject;       // 72 bytes
};

/// The sysop, the robot and its password, padded.
HeaderNames padHeaderFields(std::string_view sysop, std::string_view robot,
                            std::string_view password);

}  // namespace tavimor
