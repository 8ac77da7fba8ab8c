// FidoNet addresses, zone:net/node[.point]: the parts of a text as written, and
// the address a text holds under the rules of the one who reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavimor {

/// A 4D address; zone 0 means the message does not say which zone.
struct NetAddress {
  int zone = 0, net = 0, node = 0, point = 0;
  bool operator==(const NetAddress&) const = default;
};

/// The parts of an address text, every character between the separators kept.
struct AddressText {
  std::string_view zone, net, node, point;
  bool dot = false;  // a '.' came before the point, which may be empty still
};

/// Cuts text at its first ':' (the zone before it, empty without one), the
/// first '.' after that (the point after it) and the first '/' between them
/// (the net before it, empty without one; the node after it).
AddressText cutAddress(std::string_view text);

/// What a reader takes beside the bare zone:net/node[.point]; as given, the
/// rule of an address the sysop writes.
struct AddressRules {
  bool blanksAround = false;  // blanks before and after the address
  bool domain = false;        // "@domain" after it, which is ignored
  bool zoneZero = false;      // zone 0: the zone not known
  std::size_t maxDigits = 5;  // digits of each number, leading zeros included
};

/// A number of an address: decimal digits only, at most maxDigits of them, 0-65535.
std::optional<int> readAddressNumber(std::string_view text, std::size_t maxDigits);
/// The address text holds under rules: each number 0-65535 in decimal
/// digits, a '.' only with a point after it; nullopt for anything else.
std::optional<NetAddress> readNetAddress(std::string_view text, const AddressRules& rules = {});
/// "zone:net/node", ".point" added when it is not 0, "?" as the zone when it is unknown.
std::string formatNetAddress(const NetAddress& address);

}  // namespace tavimor
