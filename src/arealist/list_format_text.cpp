// Lines, fields and areas shared by the readers of the robots' and hubs' list formats.
#include "arealist/list_format_text.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor::formats {

namespace {

// Plain ranges, free of the locale: bytes above 0x7F are neither letter nor digit, so they end a
// word in startsWithWord, and a tag made only of them is no area name.
bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "hpt/lnx", "CrashMail", "SBBSecho-Linux": the program's name as a whole word.
bool startsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size() || !equalsIgnoreCase(s.substr(0, word.size()), word)) return false;
  // "hpt" is found in "hpt" and "hpt/lnx" but not in "hptx", where a letter runs on.
  return s.size() == word.size() || !isAsciiAlnum(s[word.size()]);
}

std::size_t fieldEnd(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !isBlankOrTab(s[end])) ++end;
  return end;
}

std::string cleaned(std::string_view text) {
  std::string s(trimBlanksAndTabs(text));
  bool control = false;
  for (char& c : s)
    if (isControlCharacter(c)) c = ' ', control = true;
  // Control bytes turned into blanks may now stand at either end, so the text is trimmed again.
  return control ? std::string(trimBlanksAndTabs(s)) : s;
}

}  // namespace

std::size_t leadingBlanks(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && isBlankOrTab(s[n])) ++n;
  return n;
}

std::string_view firstField(std::string_view s) { return s.substr(0, fieldEnd(s)); }

std::string_view afterFirstField(std::string_view s) { return s.substr(fieldEnd(s)); }

std::string_view lastField(std::string_view s) {
  std::size_t start = s.size();
  while (start > 0 && !isBlankOrTab(s[start - 1])) --start;
  return s.substr(start);
}

std::vector<std::string_view> fields(std::string_view s) {
  std::vector<std::string_view> result;
  // The trim on each turn keeps firstField's precondition; on a leading blank it would give an
  // empty field and the loop would never advance. The views point into the caller's text.
  for (s = trimBlanksAndTabs(s); !s.empty(); s = trimBlanksAndTabs(afterFirstField(s)))
    result.push_back(firstField(s));
  return result;
}

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view afterNumber(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  // A null view means no number, while "12" gives an empty view that is not null, so callers must
  // test data() and not just empty().
  return n == 0 ? std::string_view() : s.substr(n);
}

bool isFtnAddress(std::string_view s) {
  s = s.substr(0, s.find('@'));
  // For "2:5020/200.7@net" the turns take "2:" and "5020/", leaving "200.7" for the node and point
  // below.
  for (char separator : {':', '/'}) {
    std::string_view rest = afterNumber(s);
    if (rest.data() == nullptr || rest.empty() || rest.front() != separator) return false;
    s = rest.substr(1);
  }
  std::string_view rest = afterNumber(s);
  if (rest.data() == nullptr) return false;
  return rest.empty() || (rest.front() == '.' && isDigits(rest.substr(1)));
}

bool isDashRule(std::string_view line, std::initializer_list<std::size_t> widths) {
  std::vector<std::string_view> runs = fields(line);
  // Equal counts keep the width iterator in range in the loop below.
  if (runs.size() != widths.size()) return false;
  auto width = widths.begin();
  for (std::string_view run : runs) {
    if (run.size() != *width++ || run.find_first_not_of('-') != std::string_view::npos)
      return false;
  }
  return true;
}

bool isNoAreaLine(std::string_view line) {
  std::string_view t = trimBlanksAndTabs(line);
  // The empty test comes first because line.front() needs a character.
  if (t.empty() || line.front() == '\x01' || t == "---" || line.starts_with("--- ")) return true;
  return t.starts_with("* Origin:") || line.starts_with("SEEN-BY:") || line.starts_with("PATH: ");
}

bool namesProgramIn(std::string_view line, std::string_view program) {
  if (line.starts_with("--- ")) return startsWithWord(trimBlanksAndTabs(line.substr(4)), program);
  if (line.starts_with("\x01PID: ") || line.starts_with("\x01TID: "))
    return startsWithWord(trimBlanksAndTabs(line.substr(6)), program);
  if (!line.starts_with("\x01Via ")) return false;
  // In a Via line the name may be any field, not just the first; a program name holding a blank
  // can't match here.
  for (std::string_view field : fields(line.substr(5)))
    if (startsWithWord(field, program)) return true;
  return false;
}

bool isAreaName(std::string_view tag) {
  bool letterOrDigit = false;
  for (char c : tag) {
    if (isControlCharacter(c) || c == ' ' || c == '"') return false;
    letterOrDigit = letterOrDigit || isAsciiAlnum(c);
  }
  return letterOrDigit;
}

void addArea(std::vector<ListedArea>& areas, bool linked, std::string_view name,
             std::string_view description) {
  areas.push_back({linked ? '*' : ' ', std::string(name), cleaned(description)});
}

void extendDescription(std::vector<ListedArea>& areas, std::string_view text) {
  std::string more = cleaned(text);
  // Continuation text before the first area is dropped, as back() needs an element.
  if (areas.empty() || more.empty()) return;
  std::string& description = areas.back().description;
  if (!description.empty()) description += ' ';
  description += more;
}

void Tally::add(Sign sign) {
  if (sign.evidence == Evidence::None) return;
  // The kind must stay below 32, the width of the mask.
  const std::uint32_t bit = 1u << sign.kind;
  // The first sign of a kind settles its worth: a Strong one after a Weak one of the same kind
  // adds nothing.
  if (seen_ & bit) return;
  seen_ |= bit;
  score_ += sign.evidence == Evidence::Strong ? 2 : 1;
}

void Tally::addRow() {
  // Two rows alone give 2, which reaches kSureScore.
  if (rows_ < 2) ++rows_, ++score_;
}

}  // namespace tavimor::formats
