// Cutting an address text into its parts and reading their numbers.
#include "platform/fido_address.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// Reads an address in three steps: take off what the rules allow around it, cut the rest at its
// separators, then turn each part into a number. The cutting refuses nothing and only returns
// views into the text; a misplaced separator ends up inside a part, where the number reading turns
// it down.
constexpr long kMaxAddressPart = 65535;

// The text of the address itself: blanks around it and a domain after it taken off.
std::string_view bareAddress(std::string_view text, const AddressRules& rules) {
  // Blanks go before the domain is cut, so one right before the '@' stays and makes the address
  // fail.
  if (rules.blanksAround) text = trimBlanks(text);
  if (rules.domain) text = text.substr(0, text.find('@'));
  return text;
}

}  // namespace

std::optional<int> readAddressNumber(std::string_view text, std::size_t maxDigits) {
  std::optional<long> n = readUnsignedDecimal(text, maxDigits);
  if (!n || *n > kMaxAddressPart) return std::nullopt;
  return static_cast<int>(*n);
}

AddressText cutAddress(std::string_view text) {
  AddressText a;
  std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    // The parts point into the caller's text, which must outlive them.
    a.zone = text.substr(0, colon);
    text.remove_prefix(colon + 1);
  }
  // The dot is sought before the slash, so "2:3.4/5" gives node "3" and point "4/5", which is no
  // number.
  std::size_t dot = text.find('.');
  a.dot = dot != std::string_view::npos;
  if (a.dot) a.point = text.substr(dot + 1);
  std::string_view netNode = text.substr(0, dot);
  std::size_t slash = netNode.find('/');
  a.net = slash == std::string_view::npos ? "" : netNode.substr(0, slash);
  a.node = slash == std::string_view::npos ? netNode : netNode.substr(slash + 1);
  return a;
}

std::optional<NetAddress> readNetAddress(std::string_view text, const AddressRules& rules) {
  AddressText a = cutAddress(bareAddress(text, rules));
  std::optional<int> zone = readAddressNumber(a.zone, rules.maxDigits);
  std::optional<int> net = readAddressNumber(a.net, rules.maxDigits);
  std::optional<int> node = readAddressNumber(a.node, rules.maxDigits);
  // Without a dot the point is 0; with one, an empty point is refused.
  std::optional<int> point = a.dot ? readAddressNumber(a.point, rules.maxDigits) : 0;
  if (!zone || !net || !node || !point || (*zone == 0 && !rules.zoneZero)) return std::nullopt;
  return NetAddress{*zone, *net, *node, *point};
}

std::string formatNetAddress(const NetAddress& a) {
  // Zone 0 is written "?", which readNetAddress does not read back.
  std::string s = (a.zone == 0 ? std::string("?") : std::to_string(a.zone)) + ":" +
                  std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point != 0) s += "." + std::to_string(a.point);
  return s;
}

}  // namespace tavimor
