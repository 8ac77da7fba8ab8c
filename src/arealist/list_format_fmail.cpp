// FMail's AreaMgr lists: %LIST rows "m TAG<pad 24>  description" under group
// headings, %QUERY / %UNLINKED rows "TAG<pad 24>  description".
#include <array>

#include "arealist/list_format_readers.h"

namespace tavimor::formats {

namespace {

enum Kind {
  kList = 1,
  kUplinks,
  kQuery,
  kUnlinked,
  kLegend,
  kFooter,
  kContinued,
  kEmpty,
  kProgram
};

enum class Section { Unknown, List, Uplinks, Query, Unlinked };

constexpr std::string_view kFollowing =
    "*** Following list is a continuation of the previous message ***";

// "Available areas for 2:500/1:" and the like: the address, then a colon.
bool isAddressedHeader(std::string_view line, std::string_view start) {
  return hasPrefix(line, start) && line.ends_with(':') &&
         isFtnAddress(line.substr(start.size(), line.size() - start.size() - 1));
}

Section headerSection(std::string_view line) {
  if (isAddressedHeader(line, "Available areas for ")) return Section::List;
  if (isAddressedHeader(line, "Available areas from uplinks for ")) return Section::Uplinks;
  if (line == "You are active for the following areas:") return Section::Query;
  if (line == "You are not active for the following areas:") return Section::Unlinked;
  return Section::Unknown;
}

// The legend under a %LIST, word for word: a looser rule would take a plain
// list's area "X" described as "indicates that you are ..." for FMail's.
bool isLegend(std::string_view line) {
  constexpr std::array<std::string_view, 5> kLegend = {
      "* indicates that you are connected to this area.",
      "+ indicates that you are connected, but cannot disconnect this area yourself.",
      "- indicates that you are not connected and cannot connect this area yourself.",
      "R indicates that you are read-only connected and cannot disconnect this area yourself.",
      "W indicates that you are write-only connected and cannot connect this area yourself."};
  for (std::string_view legend : kLegend)
    if (line == legend) return true;
  return false;
}

// "You are connected to 2 of 7 available areas."
bool isFooter(std::string_view line) {
  constexpr std::string_view kStart = "You are connected to ";
  if (!hasPrefix(line, kStart)) return false;
  std::string_view rest = afterNumber(line.substr(kStart.size()));
  if (!rest.starts_with(" of ")) return false;
  rest = afterNumber(rest.substr(4));
  return rest == " available areas." || rest == " available area.";
}

Sign layoutSign(std::string_view line) {
  // A legend line has a blank as its second character; the others start with one of these.
  constexpr std::string_view kFirstCharacters = "AY*=-";
  if (line.size() < 2 || (line[1] != ' ' && !isOneOf(line[0], kFirstCharacters))) return {};
  constexpr std::array<Kind, 5> kHeaderKinds = {Kind{}, kList, kUplinks, kQuery, kUnlinked};
  if (Section section = headerSection(line); section != Section::Unknown)
    return strongSign(kHeaderKinds[static_cast<std::size_t>(section)]);
  if (isLegend(line)) return strongSign(kLegend);
  if (isFooter(line)) return strongSign(kFooter);
  if (line == kFollowing || line == "*** Listing is continued in the next message ***")
    return strongSign(kContinued);
  if (line == "=== There are no areas available to you ===" ||
      line == "--- You are not active for any areas ---")
    return strongSign(kEmpty);
  return {};
}

bool isListMark(char c) { return isOneOf(c, " *+-RW"); }

// Connected in any way: '*', '+' (may not disconnect), 'R' / 'W' (read- or
// write-only connection); ' ' and '-' are not connected.
bool isLinkedMark(char c) { return c == '*' || c == '+' || c == 'R' || c == 'W'; }

class Reader {
 public:
  explicit Reader(std::vector<ListedArea>& areas) : areas_(areas) {}
  void read(std::string_view line, const LineReader& lines);
  void finish() { flush(""); }

 private:
  bool layout(std::string_view line);
  void row(std::string_view line);
  void flush(std::string_view description);
  bool rowsHaveMarks() const { return section_ != Section::Query && section_ != Section::Unlinked; }

  std::vector<ListedArea>& areas_;
  Section section_ = Section::Unknown;
  bool expectHeading_ = false;  // %LIST starts each group with a heading line
  bool previousBlank_ = false;
  bool previousRow_ = false;
  bool waiting_ = false;  // a row without description: it may follow on the next line
  bool waitingLinked_ = false;
  std::string_view waitingName_;
};

void Reader::flush(std::string_view description) {
  if (waiting_) addArea(areas_, waitingLinked_, waitingName_, description);
  waiting_ = false;
}

void Reader::read(std::string_view line, const LineReader& lines) {
  const bool blank = trimBlanksAndTabs(line).empty();
  if (blank && previousRow_ && section_ == Section::List) expectHeading_ = true;
  const bool afterBlank = previousBlank_;
  previousBlank_ = blank;
  previousRow_ = false;
  if (layout(line)) {
    flush("");
    return;
  }
  // A group heading stands between blank lines where a group begins.
  if (expectHeading_ && afterBlank && trimBlanksAndTabs(lines.peek()).empty()) {
    expectHeading_ = false;
    flush("");
    return;
  }
  if (leadingBlanks(line) >= (rowsHaveMarks() ? 3u : 1u)) {
    std::string_view text = trimBlanksAndTabs(line);
    if (text != "The area is ReadOnly" && text != "The area is WriteOnly") flush(text);
    previousRow_ = true;
    return;
  }
  flush("");
  row(line);
}

bool Reader::layout(std::string_view line) {
  if (isNoAreaLine(line)) return true;
  if (Section section = headerSection(line); section != Section::Unknown) {
    section_ = section;
    expectHeading_ = section == Section::List;
  } else if (line == kFollowing) {
    expectHeading_ = section_ == Section::List;
  } else {
    return layoutSign(line).evidence != Evidence::None;
  }
  return true;
}

void Reader::row(std::string_view line) {
  const bool marked = rowsHaveMarks() && line.size() > 2 && isListMark(line[0]) && line[1] == ' ' &&
                      !isBlankOrTab(line[2]);
  // Unmarked rows only where a %QUERY or %UNLINKED header said so.
  if (!marked && (isBlankOrTab(line[0]) || rowsHaveMarks())) return;
  std::string_view rest = marked ? line.substr(2) : line;
  std::string_view tag = firstField(rest);
  if (!isAreaName(tag)) return;
  const bool linked = section_ == Section::Query ||
                      (marked && isLinkedMark(line[0]) && section_ != Section::Uplinks);
  expectHeading_ = false;
  previousRow_ = true;
  waiting_ = true;
  waitingLinked_ = linked;
  waitingName_ = tag;
  std::string_view description = trimBlanksAndTabs(afterFirstField(rest));
  if (!description.empty()) flush(description);
}

}  // namespace

Sign fmailSign(std::string_view line) {
  return namesProgram(line, "FMail") ? weakSign(kProgram) : layoutSign(line);
}

void readFMail(std::string_view content, std::vector<ListedArea>& areas) {
  Reader reader(areas);
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) reader.read(line, lines);
  reader.finish();
}

}  // namespace tavimor::formats
