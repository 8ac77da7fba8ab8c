// Fuzz target: the address and header-field helpers and the number readers
// under them. The input's parts are an own and an uplink address and the
// kludge values of a stored message (INTL, FMPT, TOPT, MSGID, REPLY). A parsed
// address prints and parses again to itself, and one a setting may hold reads
// the same in a message; header fields keep their widths.
#include "fuzz_target.h"
#include "netmail/addresses.h"
#include "netmail/header_fields.h"
#include "netmail/message_address.h"
#include "platform/numbers.h"

namespace {

using namespace tavimor;

void checkAddress(std::string_view text) {
  if (std::optional<NetAddress> strict = readNetAddress(text))
    FUZZ_CHECK(parseNetAddress(text) == strict && strict->zone != 0, fuzz::printable(text));
  std::optional<NetAddress> a = parseNetAddress(text);
  if (!a) return;
  for (int part : {a->zone, a->net, a->node, a->point})
    FUZZ_CHECK(part >= 0 && part <= 65535, fuzz::printable(text));
  if (a->zone == 0) return;  // printed as "?"
  std::optional<NetAddress> again = parseNetAddress(formatNetAddress(*a));
  FUZZ_CHECK(again && *again == *a, formatNetAddress(*a));
}

// The round trips compare values, not spellings, since the printed form may differ from the input.
void checkNumbers(std::string_view text) {
  if (std::optional<std::int32_t> n = readSignedDecimal32(text))
    FUZZ_CHECK(readSignedDecimal32(std::to_string(*n)) == n, fuzz::printable(text));
  if (std::optional<std::uint32_t> n = readUnsignedHex32(text)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", *n);
    FUZZ_CHECK(readUnsignedHex32(hex) == n, fuzz::printable(text));
  }
  // These results are discarded: the calls are there so that a crash or an escaping exception
  // shows up.
  static_cast<void>(readSignedDecimalOrHex32(text));
  static_cast<void>(readUnsignedModulo65536(text));
  static_cast<void>(readSignedModulo65536(text));
  if (std::optional<long> n = readUnsignedDecimal(text, 9)) FUZZ_CHECK(*n >= 0, "negative");
}

void checkHeaderFields(std::string_view text) {
  FUZZ_CHECK(encodeHeaderWord(text).size() == 2, fuzz::printable(text));
  for (std::size_t width : {1, 36, 72}) {
    std::string field = padField(text, width);
    // The closing zero counts towards the width, so a field of 36 holds at most 35 bytes of text
    // and a field of 1 holds none.
    FUZZ_CHECK(field.size() == width && field.back() == '\0', fuzz::printable(field));
  }
}

// Joins the two bytes low byte first: 0x2C, 0x01 gives 0x012C, which is 300. The casts stop a byte
// from 128 up from spreading its sign into the high bits.
int headerWord(std::string_view text) {
  std::string word = encodeHeaderWord(text);
  return static_cast<unsigned char>(word[0]) | static_cast<unsigned char>(word[1]) << 8;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(address_fields) {
  std::vector<std::string_view> parts = fuzz::splitParts(data, 7);
  AddressParts split = splitAddresses(parts[0], parts[1]);
  // The prefix test comes first, so back() is not reached on an empty line.
  FUZZ_CHECK(split.intlLine.rfind("INTL ", 0) == 0 && split.intlLine.back() == '\r',
             fuzz::printable(split.intlLine));
  for (std::string_view part : parts) {
    checkAddress(part);
    checkNumbers(part);
    checkHeaderFields(part);
  }
  // The header words come from the split addresses while the kludge values are raw input, so the
  // two may contradict each other; the addresses derived must still stay in range.
  AddressSources sources{headerWord(split.origNetText),
                         headerWord(split.origNodeText),
                         headerWord(split.destNetText),
                         headerWord(split.destNodeText),
                         parts[2],
                         parts[3],
                         parts[4],
                         parts[5],
                         parts[6]};
  MessageAddresses found = deriveAddresses(sources);
  for (const NetAddress& a : {found.from, found.to})
    for (int part : {a.zone, a.net, a.node, a.point})
      FUZZ_CHECK(part >= 0 && part <= 65535, formatNetAddress(a));
}
