// The names of the code pages: CHARSET settings, CHRS and CODEPAGE kludges.
#include <array>

#include "platform/code_pages.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// Turns names into code pages and back. Two tables pair spellings with pages, one for settings and
// one for kludge identifiers, and a single linear search serves both, so a spelling counts only
// where its own table lists it: KOI8 is known in a kludge but not as a setting. The way back is a
// pair of switches, whose results must stay listed in the matching table for a page to survive the
// round trip.
struct NamedPage {
  std::string_view name;
  CodePage page;
};

// The names a CHARSET setting takes.
constexpr std::array<NamedPage, 19> kSettingNames = {{
    {"CP437", CodePage::Cp437},         {"IBM437", CodePage::Cp437},
    {"437", CodePage::Cp437},           {"CP850", CodePage::Cp850},
    {"IBM850", CodePage::Cp850},        {"850", CodePage::Cp850},
    {"CP866", CodePage::Cp866},         {"IBM866", CodePage::Cp866},
    {"866", CodePage::Cp866},           {"KOI8-R", CodePage::Koi8R},
    {"KOI8R", CodePage::Koi8R},         {"ISO-8859-1", CodePage::Iso8859_1},
    {"ISO8859-1", CodePage::Iso8859_1}, {"LATIN-1", CodePage::Iso8859_1},
    {"LATIN1", CodePage::Iso8859_1},    {"ISO-8859-5", CodePage::Iso8859_5},
    {"ISO8859-5", CodePage::Iso8859_5}, {"UTF-8", CodePage::Utf8},
    {"UTF8", CodePage::Utf8},
}};

// The identifiers of a CHRS kludge (FTS-5003 and what is met in practice).
constexpr std::array<NamedPage, 15> kKludgeIdentifiers = {{
    {"CP437", CodePage::Cp437},
    {"IBM437", CodePage::Cp437},
    {"CP850", CodePage::Cp850},
    {"IBM850", CodePage::Cp850},
    {"CP866", CodePage::Cp866},
    {"IBM866", CodePage::Cp866},
    {"+7_FIDO", CodePage::Cp866},
    {"KOI8-R", CodePage::Koi8R},
    {"KOI8", CodePage::Koi8R},
    {"LATIN-1", CodePage::Iso8859_1},
    {"ISO-8859-1", CodePage::Iso8859_1},
    {"ISO-8859-5", CodePage::Iso8859_5},
    {"ISO8859-5", CodePage::Iso8859_5},
    {"UTF-8", CodePage::Utf8},
    {"UTF8", CodePage::Utf8},
}};

// The first entry that matches, letter case aside, wins. N is deduced, so tables of different
// lengths share the search.
template <std::size_t N>
std::optional<CodePage> lookUp(const std::array<NamedPage, N>& names, std::string_view name) {
  for (const NamedPage& n : names)
    if (equalsIgnoreCase(n.name, name)) return n.page;
  return std::nullopt;
}

// What separates the words of a kludge's value, which may still hold its line's CR.
constexpr std::string_view kKludgeBlanks = " \t\r\n";

}  // namespace

// The whole name must match: "CP866 2" is no setting, though it is a kludge value.
std::optional<CodePage> codePageNamed(std::string_view name) { return lookUp(kSettingNames, name); }

const char* codePageName(CodePage page) {
  switch (page) {
    case CodePage::Cp437:
      return "CP437";
    case CodePage::Cp850:
      return "CP850";
    case CodePage::Cp866:
      return "CP866";
    case CodePage::Koi8R:
      return "KOI8-R";
    case CodePage::Iso8859_1:
      return "ISO-8859-1";
    case CodePage::Iso8859_5:
      return "ISO-8859-5";
    case CodePage::Utf8:
      return "UTF-8";
  }
  // Reached only by a value outside the enumerators, as each of those returns above.
  return "CP437";
}

// Only the first word is looked up, so a trailing CR does no harm: "cp866 2" with a CR is searched
// as "cp866".
std::optional<CodePage> codePageOfKludge(std::string_view value) {
  return lookUp(kKludgeIdentifiers, firstWord(value, kKludgeBlanks));
}

// The digits must match exactly, so "CP866" gives nullopt here.
std::optional<CodePage> codePageOfCodepageKludge(std::string_view value) {
  std::string_view number = firstWord(value, kKludgeBlanks);
  if (number == "437") return CodePage::Cp437;
  if (number == "850") return CodePage::Cp850;
  if (number == "866") return CodePage::Cp866;
  return std::nullopt;
}

// The word before the blank must stay in kKludgeIdentifiers, or codePageOfKludge could not read
// what is written here.
std::string kludgeValueOf(CodePage page) {
  switch (page) {
    case CodePage::Cp437:
      return "CP437 2";
    case CodePage::Cp850:
      return "CP850 2";
    case CodePage::Cp866:
      return "CP866 2";
    case CodePage::Koi8R:
      return "KOI8-R 2";
    case CodePage::Iso8859_1:
      return "LATIN-1 2";
    case CodePage::Iso8859_5:
      return "ISO-8859-5 2";
    case CodePage::Utf8:
      return "UTF-8 4";
  }
  return "CP437 2";
}

}  // namespace tavimor
