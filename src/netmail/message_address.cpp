// Reading the addresses of messages and deriving a stored message's sender and addressee.
#include "netmail/message_address.h"

#include "platform/text.h"

namespace tavimor {

namespace {

// Messages and tossers write blanks and domains around addresses, and zone 0
// where a message does not say its zone.
constexpr AddressRules kWrittenByPrograms{
    .blanksAround = true, .domain = true, .zoneZero = true, .maxDigits = 6};

// Gives nullopt for text that is no number, such as "x" or "-1", so the callers fall back to the
// MSGID or REPLY point.
std::optional<int> parsePoint(std::string_view text) {
  return readAddressNumber(trimBlanks(text), kWrittenByPrograms.maxDigits);
}

bool sameNode(const NetAddress& a, int net, int node) { return a.net == net && a.node == node; }

struct Intl {
  NetAddress dest, orig;
};

/// INTL carries "dest orig", both zone:net/node.
std::optional<Intl> parseIntl(std::string_view value) {
  value = trimBlanks(value);
  std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::optional<NetAddress> dest = parseNetAddress(value.substr(0, blank));
  std::optional<NetAddress> orig = parseNetAddress(value.substr(blank + 1));
  // One unreadable address discards the whole kludge, so sender and addressee never come from a
  // mix of INTL and header words.
  if (!dest || !orig) return std::nullopt;
  return Intl{*dest, *orig};
}

NetAddress deriveFrom(const AddressSources& s, const std::optional<Intl>& intl) {
  std::optional<NetAddress> msgid = parseNetAddress(firstWord(s.msgid));
  NetAddress a{0, s.origNet, s.origNode, 0};
  if (intl)
    a = {intl->orig.zone, intl->orig.net, intl->orig.node, 0};
  else if (msgid)
    a = {msgid->zone, msgid->net, msgid->node, 0};
  // What counts is whether a number was read, not whether it is nonzero. The MSGID point is taken
  // only if the MSGID names the node chosen above, since a point means nothing under another node.
  if (std::optional<int> fmpt = parsePoint(s.fmpt))
    a.point = *fmpt;
  else if (msgid && sameNode(*msgid, a.net, a.node) && (a.zone == msgid->zone || a.zone == 0))
    a.point = msgid->point;
  return a;
}

NetAddress deriveTo(const AddressSources& s, const std::optional<Intl>& intl) {
  std::optional<NetAddress> reply = parseNetAddress(firstWord(s.reply));
  NetAddress a{0, s.destNet, s.destNode, 0};
  if (intl) a = {intl->dest.zone, intl->dest.net, intl->dest.node, 0};
  // REPLY never changes net or node. It must name the node already chosen, and it may supply the
  // zone only where that is still 0; a different known zone rules out its point too.
  bool replyFits =
      reply && sameNode(*reply, a.net, a.node) && (a.zone == 0 || a.zone == reply->zone);
  if (replyFits) a.zone = reply->zone;
  if (std::optional<int> topt = parsePoint(s.topt))
    a.point = *topt;
  else if (replyFits)
    a.point = reply->point;
  return a;
}

}  // namespace

std::optional<NetAddress> parseNetAddress(std::string_view text) {
  return readNetAddress(text, kWrittenByPrograms);
}

// The wildcard works one way: a wanted zone of 0 matches only a found zone of 0.
bool addressMatches(const NetAddress& found, const NetAddress& wanted) {
  return (found.zone == 0 || found.zone == wanted.zone) && found.net == wanted.net &&
         found.node == wanted.node && found.point == wanted.point;
}

MessageAddresses deriveAddresses(const AddressSources& sources) {
  std::optional<Intl> intl = parseIntl(sources.intl);
  MessageAddresses m{deriveFrom(sources, intl), deriveTo(sources, intl)};
  // At most one of these two lines changes anything: a sender in zone 2 gives an addressee in zone
  // 0 zone 2, and two unknown zones both stay 0.
  if (m.from.zone == 0) m.from.zone = m.to.zone;
  if (m.to.zone == 0) m.to.zone = m.from.zone;
  return m;
}

}  // namespace tavimor
