// The FidoNet addresses of a stored message, read from its INTL, FMPT, TOPT, MSGID and
// REPLY kludges and its header words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/fido_address.h"

namespace tavimor {

/// Reads an address as messages and tossers write it: "zone:net/node[.point][@domain]",
/// blanks around it allowed, zone 0 too; every number 0-65535 of at most 6 digits.
std::optional<NetAddress> parseNetAddress(std::string_view text);

/// True when found is wanted; a found zone of 0 (not known) matches any zone.
bool addressMatches(const NetAddress& found, const NetAddress& wanted);

/// What a message says about its two addresses: header words and kludge values
/// (empty when the kludge is missing).
struct AddressSources {
  int origNet = 0, origNode = 0, destNet = 0, destNode = 0;
  std::string_view intl, fmpt, topt, msgid, reply;
};

struct MessageAddresses {
  NetAddress from, to;
};

/// The sender's and the addressee's address: zone, net and node from INTL, else from the
/// MSGID (sender) or the REPLY (addressee, zone only, when its net/node are the header's),
/// else the header words; points from FMPT/TOPT, else from the MSGID/REPLY address used;
/// a zone still unknown is the other side's (a message without INTL stays in its zone).
MessageAddresses deriveAddresses(const AddressSources& sources);

}  // namespace tavimor
