// The dates of a Squish message header.
#include "netmail/squish_layout.h"

#include <string>

#include "netmail/binary_fields.h"

namespace tavimor::squish {

std::optional<MessageDate> stampDate(std::uint32_t date, std::uint32_t time) {
  auto part = [](std::uint32_t word, int shift, std::uint32_t mask) {
    return static_cast<int>((word >> shift) & mask);
  };
  int month = part(date, 5, 0x0F);
  if (month < 1 || month > 12) return std::nullopt;
  return MessageDate{1980 + part(date, 9, 0x7F), month,
                     part(date, 0, 0x1F),        part(time, 11, 0x1F),
                     part(time, 5, 0x3F),        part(time, 0, 0x1F) * 2};
}

std::optional<MessageDate> writtenDate(std::string_view xmsg) {
  std::string_view field = xmsg.substr(kFtscDateAt, kFtscDateSize);
  if (std::optional<MessageDate> d = parseMessageDate(field.substr(0, field.find('\0')))) return d;
  return stampDate(get16(xmsg, kDateWrittenAt), get16(xmsg, kDateWrittenAt + 2));
}

}  // namespace tavimor::squish
