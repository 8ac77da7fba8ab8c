// The code page tables, UTF-8, the names of the pages, and the widths and
// letter case of characters.
#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// Converts text between the bytes of a code page and Unicode characters, and measures and
// case-folds the decoded characters. Single-byte pages decode by indexing a table of their upper
// 128 bytes and encode by binary search in a reversed copy of it, built on first use; UTF-8 has
// its own pair of routines. recodeText chains decoding and encoding, with Unicode in between.
// Input that cannot be converted does not stop the work: broken UTF-8 decodes to U+FFFD, and a
// character the target page lacks encodes as '?'.
constexpr char32_t kReplacement = 0xFFFD;

// The characters of bytes 0x80-0xFF of a single-byte page; bytes below 0x80
// are ASCII in every page here.
using HighHalf = std::array<char16_t, 128>;

// Code page 850 (DOS Latin 1), bytes 0x80-0xFF.
constexpr HighHalf kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Code page 866 (DOS Cyrillic Russian), bytes 0x80-0xFF.
constexpr HighHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// KOI8-R (RFC 1489), bytes 0x80-0xFF.
constexpr HighHalf kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580,
    0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451,
    0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569,
    0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441,
    0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// ISO 8859-5 (Latin/Cyrillic), bytes 0x80-0xFF.
constexpr HighHalf kIso8859_5 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0401, 0x0402, 0x0403,
    0x0404, 0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x00AD, 0x040E, 0x040F,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x2116, 0x0451, 0x0452, 0x0453, 0x0454, 0x0455, 0x0456, 0x0457,
    0x0458, 0x0459, 0x045A, 0x045B, 0x045C, 0x00A7, 0x045E, 0x045F,
};

const HighHalf& cp437HighHalf() {
  // Filled on the first call and kept; C++ runs the initialiser of a local static once, even when
  // several threads arrive together.
  static const HighHalf table = [] {
    HighHalf t{};
    // b is an int because an 8-bit counter would wrap from 0xFF to 0 and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b)
      t[b - 0x80] = static_cast<char16_t>(cp437ToUnicode(static_cast<std::uint8_t>(b)));
    return t;
  }();
  return table;
}

const HighHalf& iso8859_1HighHalf() {
  static const HighHalf table = [] {
    HighHalf t{};
    // In ISO 8859-1 the byte value is the code point, so 0xE9 is U+00E9, and 0x80-0x9F become the
    // control characters of the same numbers.
    for (int b = 0x80; b <= 0xFF; ++b) t[b - 0x80] = static_cast<char16_t>(b);
    return t;
  }();
  return table;
}

// Gives the table whose index is the byte minus 0x80. A new single-byte page needs a case here, or
// it silently reads as CP437.
const HighHalf& highHalfOf(CodePage page) {
  switch (page) {
    case CodePage::Cp850:
      return kCp850;
    case CodePage::Cp866:
      return kCp866;
    case CodePage::Koi8R:
      return kKoi8R;
    case CodePage::Iso8859_1:
      return iso8859_1HighHalf();
    case CodePage::Iso8859_5:
      return kIso8859_5;
    case CodePage::Cp437:
    // UTF-8 has no such table and would get that of CP437, so decodeText and encodeText branch off
    // for it before a table is asked for.
    case CodePage::Utf8:
      break;
  }
  return cp437HighHalf();
}

// A page's characters beyond ASCII and their bytes, sorted by character.
using ReverseTable = std::vector<std::pair<char32_t, char>>;

ReverseTable reverseOf(const HighHalf& high) {
  ReverseTable table;
  for (int i = 0; i < 128; ++i) table.emplace_back(high[i], static_cast<char>(0x80 + i));
  // Pairs compare by their first member first, so this orders the table by character, as the
  // binary search in encodeSingleByte requires.
  std::sort(table.begin(), table.end());
  return table;
}

const ReverseTable& reverseTableOf(CodePage page) {
  // All six tables are built together on the first call. Their order must match the numeric values
  // of the CodePage enumerators, because the page is used as the index; UTF-8 has no entry, so it
  // must not be passed.
  static const std::array<ReverseTable, 6> tables = {
      reverseOf(highHalfOf(CodePage::Cp437)),     reverseOf(highHalfOf(CodePage::Cp850)),
      reverseOf(highHalfOf(CodePage::Cp866)),     reverseOf(highHalfOf(CodePage::Koi8R)),
      reverseOf(highHalfOf(CodePage::Iso8859_1)), reverseOf(highHalfOf(CodePage::Iso8859_5)),
  };
  return tables[static_cast<std::size_t>(page)];
}

char encodeSingleByte(char32_t c, CodePage page) {
  // ASCII is the same in every page here and needs no search.
  if (c < 0x80) return static_cast<char>(c);
  const ReverseTable& table = reverseTableOf(page);
  auto it =
      std::lower_bound(table.begin(), table.end(), c,
                       [](const std::pair<char32_t, char>& e, char32_t x) { return e.first < x; });
  // lower_bound stops at the first character not below c, which may be a different one, hence the
  // test for equality. U+0416 gives 0x86 in CP866 and 0xF6 in KOI8-R, but '?' in CP850, which
  // lacks it.
  return it != table.end() && it->first == c ? it->second : '?';
}

// UTF-8 as Unicode recommends reading it: a lead byte's second byte has a
// range of its own (no overlong forms, no surrogates, nothing past
// U+10FFFF); the longest start of a valid sequence that breaks off gives one
// U+FFFD, and reading goes on at the byte where it broke off.
struct Utf8Lead {
  int length;        // bytes of the whole sequence; 0 for a byte that starts none
  std::uint8_t low;  // the range of the second byte
  std::uint8_t high;
};

// The tests run in rising order, so each one sees just what those above left over; the exact
// matches for 0xE0, 0xED and 0xF0 must stay before the wider ranges that include them.
Utf8Lead utf8Lead(std::uint8_t b) {
  if (b < 0x80) return {1, 0, 0};
  // 0x80-0xBF are continuation bytes, and 0xC0 and 0xC1 could start nothing but overlong forms of
  // ASCII.
  if (b < 0xC2) return {0, 0, 0};
  if (b < 0xE0) return {2, 0x80, 0xBF};
  // After 0xE0 a second byte below 0xA0 would give a value under 0x800, which fits in two bytes.
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // After 0xED a second byte from 0xA0 up would give a surrogate, 0xD800 or more.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b < 0xF0) return {3, 0x80, 0xBF};
  // After 0xF0 a second byte below 0x90 would give a value under 0x10000, which fits in three
  // bytes.
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b < 0xF4) return {4, 0x80, 0xBF};
  // 0xF4 0x8F leads up to U+10FFFF; a higher second byte would go past it.
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

void decodeUtf8(std::string_view bytes, std::u32string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<std::uint8_t>(bytes[i]);
    Utf8Lead lead = utf8Lead(b);
    // Handles ASCII, and bytes that can start no sequence, which give one U+FFFD apiece.
    if (lead.length <= 1) {
      out += lead.length == 1 ? static_cast<char32_t>(b) : kReplacement;
      ++i;
      continue;
    }
    // Strips the length marks from the lead byte: the mask is 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    char32_t c = b & (0x7F >> lead.length);
    std::size_t taken = 1;
    for (; taken < static_cast<std::size_t>(lead.length) && i + taken < bytes.size(); ++taken) {
      auto next = static_cast<std::uint8_t>(bytes[i + taken]);
      // The narrowed range applies to the second byte alone; later ones may be anything from 0x80
      // to 0xBF.
      std::uint8_t low = taken == 1 ? lead.low : 0x80;
      std::uint8_t high = taken == 1 ? lead.high : 0xBF;
      // The byte that does not fit is not counted in taken, so it is read again as a start: E2 82
      // 41 gives U+FFFD and then 'A'.
      if (next < low || next > high) break;
      c = (c << 6) | (next & 0x3F);
    }
    // A sequence cut short by the end of the input also leaves taken below the length and gives
    // one U+FFFD.
    out += taken == static_cast<std::size_t>(lead.length) ? c : kReplacement;
    // taken is at least 1, so the loop moves forward on any input.
    i += taken;
  }
}

// Expects a scalar value, which encodeText checks first. The lead byte holds the top bits and each
// further byte six more: U+0416 becomes D0 96, from 0x416 >> 6 = 0x10 and 0x416 & 0x3F = 0x16.
void encodeUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Surrogates, 0xD800-0xDFFF, are halves of UTF-16 pairs and not characters, so UTF-8 has no form
// for them.
bool isScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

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

// Compares whole names without regard to case and returns the first match. Blanks are not trimmed,
// so a value with more after the name, such as "CP866 2", must be cut to its first word
// beforehand.
template <std::size_t N>
std::optional<CodePage> lookUp(const std::array<NamedPage, N>& names, std::string_view name) {
  for (const NamedPage& n : names)
    if (equalsIgnoreCase(n.name, name)) return n.page;
  return std::nullopt;
}

bool isBlankLike(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Gives the text between leading blanks and the next blank: "CP866 2" yields "CP866". Empty or
// blank text yields an empty view, which no name in the tables matches. The result points into the
// argument.
std::string_view firstWord(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isBlankLike(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !isBlankLike(text[end])) ++end;
  return text.substr(start, end - start);
}

// Both ends belong to the range, so a single character has first equal to last.
struct Range {
  char32_t first;
  char32_t last;
};

// Characters that take no cell of their own: combining marks, Hangul
// vowels and finals that join the syllable before, zero-width and direction
// controls, variation selectors.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},
    {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0x1D167, 0x1D169},
    {0xE0100, 0xE01EF},
};

// East Asian wide and fullwidth characters: two cells.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x3029},
    {0x302E, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F260, 0x1F265}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C},
    {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// The ranges must be sorted and must not overlap. upper_bound finds the first range that starts
// after c, so the one before it is the sole candidate. For U+0484 in kZeroWidth that is
// 0x0483-0x0489, which holds it; U+0490 gets the same candidate but lies past its end.
template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char32_t x, const Range& r) { return x < r.first; });
  // The test against begin covers a c below the first range, where there is no range to step back
  // to.
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}

}  // namespace

std::optional<CodePage> codePageNamed(std::string_view name) { return lookUp(kSettingNames, name); }

// Each name returned here is also in kSettingNames, so codePageNamed turns it back into the same
// page. Keep that so when adding a page.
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
  // Reached just for a value that is none of the enumerators.
  return "CP437";
}

std::optional<CodePage> codePageOfKludge(std::string_view value) {
  // The number after the identifier plays no part in the choice. "IBMPC" is not in the table
  // because it does not tell which page is meant; codePageOfMessage then turns to the CODEPAGE
  // kludge.
  return lookUp(kKludgeIdentifiers, firstWord(value));
}

std::optional<CodePage> codePageOfCodepageKludge(std::string_view value) {
  // Takes the bare number alone: "866" matches, "CP866" does not.
  std::string_view number = firstWord(value);
  if (number == "437") return CodePage::Cp437;
  if (number == "850") return CodePage::Cp850;
  if (number == "866") return CodePage::Cp866;
  return std::nullopt;
}

// The first word of each value is in kKludgeIdentifiers, so codePageOfKludge reads back the page
// written here. ISO 8859-1 goes out as LATIN-1, unlike in codePageName.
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

std::u32string decodeText(std::string_view bytes, CodePage page) {
  std::u32string out;
  // Enough for any page, since every decoded character takes up at least one byte of input.
  out.reserve(bytes.size());
  if (page == CodePage::Utf8) {
    decodeUtf8(bytes, out);
    return out;
  }
  const HighHalf& high = highHalfOf(page);
  for (char byte : bytes) {
    // char may be signed; without this cast a high byte would be negative, pass the ASCII test and
    // miss the table.
    auto b = static_cast<std::uint8_t>(byte);
    out += b < 0x80 ? static_cast<char32_t>(b) : static_cast<char32_t>(high[b - 0x80]);
  }
  return out;
}

std::string encodeText(std::u32string_view text, CodePage page) {
  std::string out;
  // Exact for single-byte pages, where each character gives one byte; UTF-8 may need up to four
  // and lets the string grow.
  out.reserve(text.size());
  for (char32_t c : text) {
    if (page != CodePage::Utf8)
      out += encodeSingleByte(c, page);
    else if (isScalarValue(c))
      encodeUtf8(c, out);
    else
      out += '?';
  }
  return out;
}

std::string recodeText(std::string_view bytes, CodePage from, CodePage to) {
  // With equal pages the bytes come back untouched, even broken UTF-8, which a round trip would
  // turn into U+FFFD. ASCII reads the same in every page here, so it needs no conversion either.
  if (from == to || isAsciiText(bytes)) return std::string(bytes);
  // From CP866 to KOI8-R the byte 0x86 becomes U+0416 and then 0xF6. Characters missing from the
  // target page become '?', so converting back may not restore the text.
  return encodeText(decodeText(bytes, from), to);
}

bool isAsciiText(std::string_view bytes) {
  // True for empty text. The cast keeps high bytes from counting as negative and so as below 0x80.
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
}

// Shortens text to at most maxBytes without splitting a well-formed UTF-8 character; single-byte
// pages are cut right at the limit. The result is a view into the argument and must not outlive
// its bytes.
std::string_view cutToBytes(std::string_view bytes, std::size_t maxBytes, CodePage page) {
  if (bytes.size() <= maxBytes) return bytes;
  // bytes[end] is the first byte to be dropped, and it exists because the text is longer than
  // maxBytes. If it continues a sequence, end moves back to the lead byte, which is dropped as
  // well: 'a' E2 82 AC cut to 3 bytes leaves just "a".
  std::size_t end = maxBytes;
  if (page == CodePage::Utf8) {
    // A sequence is at most 4 bytes: past 3 continuation bytes there is none to keep whole.
    for (int back = 0;
         back < 3 && end > 0 && (static_cast<std::uint8_t>(bytes[end]) & 0xC0) == 0x80; ++back)
      --end;
    // Still on a continuation byte after stepping back, so no lead byte is near enough to own it;
    // the text is not valid UTF-8 here and is cut at the plain limit.
    if ((static_cast<std::uint8_t>(bytes[end]) & 0xC0) == 0x80) end = maxBytes;
  }
  return bytes.substr(0, end);
}

int cellWidth(char32_t c) {
  // Both tables start above this point, so common text skips the searches. Control characters
  // count as one cell too.
  if (c < 0x300) return 1;
  // No character is in both tables, so the order of the two lookups does not affect the result.
  if (inRanges(kZeroWidth, c)) return 0;
  return inRanges(kWide, c) ? 2 : 1;
}

int cellsOf(std::u32string_view text) {
  int cells = 0;
  // A letter with a combining mark, such as 'e' and U+0301, adds 1 + 0 cells; a Hangul U+1100 with
  // its vowel U+1161 adds 2 + 0.
  for (char32_t c : text) cells += cellWidth(c);
  return cells;
}

// Maps a capital to its small letter, one character to one character, for ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic; anything else comes back unchanged.
char32_t foldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  // Capitals stand 0x20 below their small letters: 0xC4 becomes 0xE4. 0xD7 is the multiplication
  // sign amid the letters, and 0xDF has no capital in this block.
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  if (c < 0x180) {  // Latin Extended-A: upper and lower case take turns
    // These break the alternation, among them the dotted and dotless i and the long s, and are
    // left as they are.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // The small letter of U+0178 lies outside this block, in Latin-1.
    if (c == 0x178) return 0xFF;
    // Capitals are even up to 0x137 and from 0x14A to 0x177, odd in the stretches between and
    // after: 0x160 becomes 0x161, and 0x141 becomes 0x142.
    bool evenIsUpper = (c < 0x138) || (c >= 0x14A && c < 0x178);
    bool isUpper = evenIsUpper ? c % 2 == 0 : c % 2 == 1;
    return isUpper ? c + 1 : c;
  }
  if (c >= 0x386 && c <= 0x3AB) {  // Greek
    // Accented capitals lie at uneven distances from their small letters and need steps of their
    // own; from 0x391 on the distance is 0x20, with 0x3A2 unassigned.
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x391 && c != 0x3A2) return c + 0x20;
    return c;
  }
  // Capital sigma 0x3A3 folds to 0x3C3 above, so mapping the final form there makes all three
  // compare equal.
  if (c == 0x3C2) return 0x3C3;    // final sigma
  if (c >= 0x400 && c <= 0x4FF) {  // Cyrillic
    // 0x400-0x40F lie 0x50 before their small letters, so 0x401 becomes 0x451; the main alphabet
    // after them is 0x20 away, so 0x410 becomes 0x430.
    if (c < 0x410) return c + 0x50;
    if (c < 0x430) return c + 0x20;
    if (c < 0x460) return c;
    // The small letter of 0x4C0 sits at the end of the next run, which shifts the pairs between
    // them: there the capitals are odd, so 0x4C1 becomes 0x4C2.
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? c + 1 : c;
    // Elsewhere the capitals are even: 0x490 becomes 0x491. The gap 0x482-0x489 holds a sign and
    // combining marks, which have no case.
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0)
      return c % 2 == 0 ? c + 1 : c;
  }
  return c;
}

std::u32string foldCaseText(std::u32string_view text) {
  std::u32string out(text);
  // Each character is replaced in place, so the length stays the same and a position found in the
  // folded text is valid in the original.
  for (char32_t& c : out) c = foldCase(c);
  return out;
}

}  // namespace tavimor
