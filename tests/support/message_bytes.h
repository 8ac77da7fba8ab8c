// Test helper: the bytes of a stored message built from its fields.
#pragma once

#include <cstdint>
#include <string>

namespace tavimor::test {

/// The fields of a message to be built; the header words are written low byte first.
struct MessageFields {
  std::string fromUserName = "AreaFix";
  std::string toUserName = "JOHN DOE";
  std::string subject = "Re: request";
  std::string dateTime = "05 Jan 03  07:08:09";
  int destNode = 5, origNode = 100, origNet = 2400, destNet = 2400;
  std::uint16_t attribute = 0x0181;
  std::string text;  // written as given; no byte 0 is added
};

/// The fields of a robot's message from the node 2:2400/100 to its point .5, as
/// robots address them (INTL and TOPT).
inline MessageFields fromBossToPoint(std::string robot, std::string sysop, std::string date) {
  MessageFields f;
  f.fromUserName = std::move(robot);
  f.toUserName = std::move(sysop);
  f.origNode = 100;
  f.destNode = 100;
  f.dateTime = std::move(date);
  f.text = "\x01INTL 2:2400/100 2:2400/100\r\x01TOPT 5\r";
  return f;
}

/// A field of the header: value and bytes 0 up to width.
inline std::string zeroFilled(std::string value, std::size_t width) {
  value.resize(width, '\0');
  return value;
}

inline std::string word(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

/// The 190-byte header and the text.
inline std::string messageBytes(const MessageFields& f) {
  return zeroFilled(f.fromUserName, 36) + zeroFilled(f.toUserName, 36) + zeroFilled(f.subject, 72) +
         zeroFilled(f.dateTime, 20) + word(0) + word(f.destNode) + word(f.origNode) + word(0) +
         word(f.origNet) + word(f.destNet) + std::string(8, '\0') + word(0) + word(f.attribute) +
         word(0) + f.text;
}

/// A message whose text is the given lines, each ended by CR, then byte 0.
inline std::string replyBytes(MessageFields f, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) f.text += line + "\r";
  f.text += std::string(1, '\0');
  return messageBytes(f);
}

}  // namespace tavimor::test
