// The own and the uplink address cut into their parts as written, and the INTL line of them.
#include "netmail/addresses.h"

#include "platform/fido_address.h"

namespace tavimor {

AddressParts splitAddresses(std::string_view origAddr, std::string_view destAddr) {
  AddressParts a;
  AddressText orig = cutAddress(origAddr);
  a.origZoneText = orig.zone;
  a.origNetText = orig.net;
  a.origNodeText = orig.node;
  a.origPointText = orig.point;
  AddressText dest = destAddr.empty() ? orig : cutAddress(destAddr);
  a.destZoneText = dest.zone;
  a.destNetText = dest.net;
  a.destNodeText = dest.node;
  if (!destAddr.empty()) a.destPointText = dest.point;
  a.intlLine = "INTL " + a.destZoneText + ":" + a.destNetText + "/" + a.destNodeText + " " +
               a.origZoneText + ":" + a.origNetText + "/" + a.origNodeText + "\r";
  return a;
}

}  // namespace tavimor
