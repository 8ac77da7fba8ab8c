// The DateTime field of a stored message as a point in time that sorts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavimor {

/// A date and time as written in a message; compares in time order.
struct MessageDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto operator<=>(const MessageDate&) const = default;
};

/// Reads "DD Mon YY  HH:MM:SS" (FTS-0001) or "Www DD Mon YY HH:MM" (SEAdog); month names in
/// English or German (Mai, Okt, Dez) and any letter case; YY below 80 is 20YY, else 19YY.
/// nullopt for anything else.
std::optional<MessageDate> parseMessageDate(std::string_view text);

/// The seconds from 1970-01-01 00:00:00 to the date taken as it is written (no time zone).
std::int64_t secondsSince1970(const MessageDate& date);

/// The date and time seconds after 1970-01-01 00:00:00 (no time zone).
MessageDate dateAfter1970(std::int64_t seconds);

/// "DD Mon YY  HH:MM:SS" (FTS-0001).
std::string formatMessageDate(const MessageDate& date);

}  // namespace tavimor
