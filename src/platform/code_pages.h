// The code pages the lists, replies and tosser files of a node come in, and
// the Unicode text they stand for on the screen.
//
// Every single-byte page here has ASCII in bytes 0x00-0x7F: decoding gives
// the control characters themselves (byte 0x01 is U+0001, not the smiling
// face code page 437 shows for it), and encoding writes them back as they
// were. A page's characters are those its bytes decode to; a character a
// page lacks is written '?'.
//
// The identifiers of a CHRS kludge (FTS-5003; CHARSET is the same kludge):
//   CP437, CP850, CP866, KOI8-R, LATIN-1 (ISO 8859-1), UTF-8: their pages;
//   IBM437, IBM850, IBM866, ISO-8859-1, ISO-8859-5, ISO8859-5, UTF8: the same,
//     as some programs write them;
//   KOI8: KOI8-R (FTS-5003 lists no KOI8 page; in the nets that use it KOI8
//     is KOI8-R);
//   +7_FIDO: CP866, as FTS-5003 asks;
//   IBMPC: unknown. It began as code page 437 and came to mean "some IBM PC
//     page" (CP866 on a Russian node, CP850 on a German one), so the node's
//     setting says which; a CODEPAGE kludge, where a message has one, names
//     it (codePageOfCodepageKludge);
//   ASCII and the other 7-bit identifiers: unknown; such a text has no bytes
//     beyond ASCII, and any the setting reads;
//   LATIN-5 is ISO 8859-9 in FTS-5003, not ISO 8859-5: unknown, like every
//     other identifier. The caller falls back to the setting.
// The level after the identifier is ignored ("UTF-8 2" is UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavimor {

enum class CodePage { Cp437, Cp850, Cp866, Koi8R, Iso8859_1, Iso8859_5, Utf8 };

/// The code page a CHARSET setting names ("CP866", "KOI8-R", "UTF-8", ...,
/// letter case aside); nullopt for a name the program does not know.
/// Accepted: CP437 IBM437 437, CP850 IBM850 850, CP866 IBM866 866, KOI8-R
/// KOI8R, ISO-8859-1 ISO8859-1 LATIN-1 LATIN1, ISO-8859-5 ISO8859-5, UTF-8 UTF8.
std::optional<CodePage> codePageNamed(std::string_view name);
/// The name a setting and the messages use for it ("CP866").
const char* codePageName(CodePage page);
/// The code page a message's CHRS (or CHARSET) kludge names, its value
/// without the keyword ("CP866 2"); nullopt when the identifier is unknown.
std::optional<CodePage> codePageOfKludge(std::string_view value);
/// The code page a CODEPAGE kludge's value names ("866"): 437, 850 or 866;
/// nullopt for any other. It says which page a message marked IBMPC is in.
std::optional<CodePage> codePageOfCodepageKludge(std::string_view value);
/// The CHRS kludge's value that names page ("CP866 2", "UTF-8 4"). FTS-5003
/// lists no identifier for ISO 8859-5: its own name is written ("ISO-8859-5 2").
std::string kludgeValueOf(CodePage page);

/// The text that bytes in page stand for. A byte or sequence that stands for
/// nothing (invalid UTF-8) gives U+FFFD; control characters stay as they are
/// (the screen decides how to show them). Invalid UTF-8 gives one U+FFFD per
/// longest start of a valid sequence (an overlong form, a surrogate, a code
/// past U+10FFFF, a lone continuation byte, a sequence cut short, also at the
/// end of the text), as Unicode recommends.
std::u32string decodeText(std::string_view bytes, CodePage page);
/// text in page; '?' for a character page lacks (in UTF-8: a surrogate or a
/// code past U+10FFFF).
std::string encodeText(std::u32string_view text, CodePage page);
/// bytes in from, written in to. The bytes come back unchanged when from and
/// to are the same page or the bytes are ASCII, invalid UTF-8 included.
std::string recodeText(std::string_view bytes, CodePage from, CodePage to);
/// Whether bytes holds no byte beyond ASCII (0x80 and above).
bool isAsciiText(std::string_view bytes);
/// The longest start of bytes of at most maxBytes bytes that does not cut a
/// character of page in two (in UTF-8 it ends before a sequence it would cut).
std::string_view cutToBytes(std::string_view bytes, std::size_t maxBytes, CodePage page);

/// The character the screen shows for a byte of code page 437: the control
/// bytes 1-31 and 127 as their pictures (1 -> U+263A), 0 as a blank.
char32_t cp437ToUnicode(std::uint8_t byte);
/// The code-page-437 byte the screen shows as c (a picture gives its control
/// byte, ASCII itself), or -1 when there is none.
int unicodeToCp437(char32_t c);
/// A code-page-437 text as the screen shows it, in UTF-8 (control bytes as pictures).
std::string cp437ToUtf8(std::string_view text);

/// Terminal cells the character takes: 0 (combining), 1, or 2 (wide).
/// Control characters count 1.
int cellWidth(char32_t c);
/// Terminal cells text takes: the sum of its characters' widths.
int cellsOf(std::u32string_view text);
/// The character with its letter case aside (Latin, Cyrillic, Greek, ...): lower case.
char32_t foldCase(char32_t c);
/// text with every character folded (foldCase).
std::u32string foldCaseText(std::u32string_view text);

}  // namespace tavimor
