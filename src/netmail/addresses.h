// The own and the uplink address of an AKA cut into their parts, and the INTL kludge text.
#pragma once

#include <string>
#include <string_view>

namespace tavimor {

/// The address parts as texts, every character between the separators kept.
struct AddressParts {
  std::string origZoneText, origNetText, origNodeText, origPointText;
  std::string destZoneText, destNetText, destNodeText;
  std::string destPointText;  // point of the uplink address; empty: none (no TOPT line)
  std::string intlLine;       // "INTL dest orig" ending with CR, without the leading byte 1
};

/// Cuts origAddr (zone:net/node[.point]) and destAddr (empty: the own node) into their parts.
AddressParts splitAddresses(std::string_view origAddr, std::string_view destAddr);

}  // namespace tavimor
