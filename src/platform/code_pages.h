// The code pages the lists, replies and tosser files of a node come in, and
// the Unicode text they stand for on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavimor {

enum class CodePage { Cp437, Cp850, Cp866, Koi8R, Iso8859_1, Iso8859_5, Utf8 };

/// The code page a CHARSET setting names ("CP866", "KOI8-R", "UTF-8", ...,
/// letter case aside); nullopt for a name the program does not know.
std::optional<CodePage> codePageNamed(std::string_view name);
/// The name a setting and the messages use for it ("CP866").
const char* codePageName(CodePage page);
/// The code page a message's CHRS (or CHARSET) kludge names, its value
/// without the keyword ("CP866 2"); nullopt when the identifier is unknown.
std::optional<CodePage> codePageOfKludge(std::string_view value);
/// The CHRS kludge's value that names page ("CP866 2", "UTF-8 4").
std::string kludgeValueOf(CodePage page);

/// The text that bytes in page stand for. A byte or sequence that stands for
/// nothing (invalid UTF-8) gives U+FFFD; control characters stay as they are
/// (the screen decides how to show them).
std::u32string decodeText(std::string_view bytes, CodePage page);
/// text in page; '?' for a character page lacks.
std::string encodeText(std::u32string_view text, CodePage page);
/// bytes in from, written in to.
std::string recodeText(std::string_view bytes, CodePage from, CodePage to);

/// Terminal cells the character takes: 0 (combining), 1, or 2 (wide).
int cellWidth(char32_t c);
/// The character with its letter case aside (Latin, Cyrillic, Greek, ...): lower case.
char32_t foldCase(char32_t c);

}  // namespace tavimor
