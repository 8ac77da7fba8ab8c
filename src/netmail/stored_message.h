// A stored netmail message (*.MSG, FTS-0001) read from its bytes: the 190-byte header, the
// text with its kludge lines, and the addresses derived from both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netmail/message_address.h"
#include "platform/code_pages.h"

namespace tavimor {

constexpr std::size_t kMessageHeaderSize = 190;
/// At most this many bytes of text after the header are read; the rest is ignored.
constexpr std::size_t kMaxMessageTextBytes = 1024 * 1024;
constexpr std::uint16_t kAttributeReceived = 0x0004;

/// The values of the kludge lines the program uses (first occurrence; empty: missing).
struct MessageKludges {
  std::string msgid, reply, intl, fmpt, topt, pid;
  std::string chrs;      // CHRS, or its older name CHARSET
  std::string codepage;  // CODEPAGE: which IBM page a text marked "IBMPC" is in
};

struct StoredMessage {
  std::string fromUserName, toUserName, subject, dateTime;   // up to their byte 0 or width
  int origNode = 0, destNode = 0, origNet = 0, destNet = 0;  // header words, 0-65535
  std::uint16_t attribute = 0;
  std::string text;                      // the bytes after the header up to byte 0, at most the cap
  bool terminated = false;               // a byte 0 ended the text
  bool truncated = false;                // the text reached kMaxMessageTextBytes without a byte 0
  std::vector<std::string> kludgeLines;  // lines that began with byte 1, without it
  MessageKludges kludges;
  std::vector<std::string> bodyLines;  // every other line, in order
  NetAddress from, to;
};

/// The number of a *.MSG file's name ("12.msg" in any letter case, at most
/// nine digits), or 0.
long messageNumber(std::string_view name);

/// Reads a message from the bytes of a *.MSG file. nullopt when the bytes cannot be one:
/// shorter than the header. A control byte in a name or the subject is kept (the screen
/// shows a stand-in for it), as the JAM and Squish readers keep it.
/// Lines end at CR; LF bytes are dropped (FTS-0001 says to ignore them); the soft CR 0x8D
/// stays an ordinary character (it is a letter in code page 866).
std::optional<StoredMessage> parseStoredMessage(std::string_view bytes);

/// Reads the bytes after a message's header into text, terminated, truncated, kludgeLines,
/// kludges and bodyLines as parseStoredMessage does (a base's reader gives its messages'
/// texts to it as a *.MSG file would hold them).
void readMessageText(StoredMessage& message, std::string_view rest);

/// The bytes with the Received bit set in the attribute word and nothing else changed;
/// nullopt when they are shorter than the header.
std::optional<std::string> withReceivedBit(std::string_view bytes);

/// True when the attribute word has the Received bit.
bool isReceived(const StoredMessage& message);

/// The code page the message's text is in: the one its CHRS (or CHARSET)
/// kludge names; for "IBMPC" the one a CODEPAGE kludge names; else (no
/// kludge, an identifier not known) fallback, the AKA's setting.
CodePage codePageOfMessage(const StoredMessage& message, CodePage fallback);

}  // namespace tavimor
