// Reading a JAM base's messages as *.MSG files holding them would read, and
// marking one received.
#include "netmail/jam_base.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "config/base_kinds.h"
#include "netmail/binary_fields.h"
#include "netmail/jam_layout.h"
#include "netmail/message_address.h"
#include "netmail/message_date.h"
#include "platform/text.h"

namespace tavimor {

using namespace jam;

namespace {

// A missing subfield and an empty one both give an empty view, so callers treat them alike.
std::string_view firstSubfield(const MessageHeader& h, std::uint16_t id) {
  for (const Subfield& s : h.subfields)
    if (s.id == id) return uptoZero(s.data);
  return {};
}

/// The kludge lines a *.MSG file would hold before and after the body.
struct KludgeText {
  std::string before, after;
};

KludgeText kludgeText(const MessageHeader& h, const std::optional<NetAddress>& orig,
                      const std::optional<NetAddress>& dest) {
  KludgeText k;
  auto zoneNetNode = [](NetAddress a) { return addressText({a.zone, a.net, a.node, 0}); };
  // INTL names the destination first and leaves out the points, which go into FMPT and TOPT. It
  // needs both addresses; the other two need only their own.
  if (orig && dest) addLine(k.before, "\x01INTL " + zoneNetNode(*dest) + " " + zoneNetNode(*orig));
  if (orig && orig->point)
    addLine(k.before, std::string("\x01") + "FMPT " + std::to_string(orig->point));
  if (dest && dest->point) addLine(k.before, "\x01TOPT " + std::to_string(dest->point));
  for (const Subfield& s : h.subfields) {
    // A kludge is one line: a CR or LF inside its subfield would start a body line.
    std::string data(uptoZero(s.data));
    std::replace(data.begin(), data.end(), '\r', ' ');
    std::replace(data.begin(), data.end(), '\n', ' ');
    // This subfield holds its whole line, so the line itself tells where it goes: Via and Recd
    // after the body, the rest before it.
    if (s.id == kFtsKludge) {
      std::string_view d(data);
      bool after =
          equalsIgnoreCase(d.substr(0, 3), "Via") || equalsIgnoreCase(d.substr(0, 4), "Recd");
      addLine(after ? k.after : k.before, "\x01" + data);
    }
    for (const LineSubfield& l : kLineSubfields) {
      if (s.id != l.id) continue;
      // A SEEN-BY line is plain text in a *.MSG file, so it gets its prefix back but no 0x01 byte.
      std::string line = (l.id == kSeenBy2D ? "" : "\x01") + std::string(l.prefix) + data;
      addLine(l.afterBody ? k.after : k.before, line);
    }
  }
  return k;
}

// The result is empty when the subfield is missing or its text does not parse as an address.
std::optional<NetAddress> addressSubfield(const MessageHeader& h, std::uint16_t id) {
  std::string_view text = firstSubfield(h, id);
  return text.empty() ? std::nullopt : parseNetAddress(text);
}

StoredMessage messageOf(const MessageHeader& h, std::string_view textFile) {
  StoredMessage m;
  m.fromUserName = firstSubfield(h, kSenderName);
  m.toUserName = firstSubfield(h, kReceiverName);
  m.subject = firstSubfield(h, kSubject);
  m.dateTime = formatMessageDate(dateAfter1970(h.dateWritten));
  m.attribute = msgAttribute(h.attribute);
  std::optional<NetAddress> orig = addressSubfield(h, kOAddress);
  std::optional<NetAddress> dest = addressSubfield(h, kDAddress);
  KludgeText k = kludgeText(h, orig, dest);
  std::string body(uptoZero(textFile.substr(h.txtOffset, h.txtLen)));
  // Without a CR at its end, the last body line would run together with the first line of k.after.
  if (!body.empty() && body.back() != '\r') body += '\r';
  // The whole text is put together as a *.MSG file would hold it, then split by the same reader.
  // This fills m.kludges, which deriveAddresses needs next.
  readMessageText(m, k.before + body + k.after + std::string(1, '\0'));
  MessageAddresses a = deriveAddresses(
      {orig ? orig->net : 0, orig ? orig->node : 0, dest ? dest->net : 0, dest ? dest->node : 0,
       m.kludges.intl, m.kludges.fmpt, m.kludges.topt, m.kludges.msgid, m.kludges.reply});
  // An address from a subfield wins; the derived one only fills in where there is none.
  m.from = orig.value_or(a.from);
  m.to = dest.value_or(a.to);
  // The net and node words are set last so that they agree with the addresses finally chosen.
  m.origNet = m.from.net, m.origNode = m.from.node;
  m.destNet = m.to.net, m.destNode = m.to.node;
  return m;
}

}  // namespace

std::vector<BaseMessage> readJamBase(const JamFiles& files) {
  std::vector<BaseMessage> messages;
  for (const MessageHeader& h : readHeaders(files))
    messages.push_back({h.number, messageOf(h, files.text)});
  return messages;
}

BaseChange markJamReceived(const JamFiles& files, const std::string& base, long number) {
  // readHeaders passes over deleted messages, so the number of a deleted one ends in the exception
  // below.
  for (const MessageHeader& h : readHeaders(files)) {
    if (h.number != number) continue;
    BaseChange change;
    // A message that is marked already gives no writes, so ModCounter does not rise either.
    if (h.attribute & kJamRead) return change;
    // Only the four attribute bytes are written over, with the other bits as they were read; the
    // counter follows in a second write.
    change.reveal.push_back(
        {base + kJamExtensions.header, h.offset + kAttributeAt, le32(h.attribute | kJamRead)});
    change.reveal.push_back({base + kJamExtensions.header, kModCounterAt,
                             le32(get32(files.header, kModCounterAt) + 1)});
    return change;
  }
  throw std::out_of_range("no message " + std::to_string(number) + " in the base");
}

}  // namespace tavimor
