// CrashMail II's AreaFix lists: per group a heading and a dash rule, then rows
// of a mark, the tag in 28 columns, the description in 33 and KB/week in 8.
#include <array>

#include "arealist/list_format_readers.h"

namespace tavimor::formats {

namespace {

enum Kind { kHeader = 1, kHeading, kRule, kTotal, kCount, kLegend, kContinued, kOutcome, kProgram };

enum class ListKind { None, Available, Connected, Unlinked };

constexpr std::size_t kTagWidth = 28;
constexpr std::size_t kRowWidth = 74;  // mark, tag 28, 2, description 33, 2, KB/week 8

// "This is a list of all connected areas at 2:2400/100.0:"
ListKind headerKind(std::string_view line) {
  constexpr std::string_view kStart = "This is a list of all ";
  if (!hasPrefix(line, kStart) || !line.ends_with(':')) return ListKind::None;
  std::string_view rest = line.substr(kStart.size(), line.size() - kStart.size() - 1);
  constexpr std::array<std::pair<std::string_view, ListKind>, 3> kKinds = {{
      {"available areas at ", ListKind::Available},
      {"connected areas at ", ListKind::Connected},
      {"unlinked areas at ", ListKind::Unlinked},
  }};
  for (const auto& [words, kind] : kKinds)
    if (rest.starts_with(words) && isFtnAddress(rest.substr(words.size()))) return kind;
  return ListKind::None;
}

bool isHeading(std::string_view line) {
  std::string_view t = trimBlanksAndTabs(line);
  return t.starts_with("Tagname") && t.ends_with("KB/week") &&
         t.find("Description") != std::string_view::npos;
}

// "Totally 5 areas, you are connected to 2 of them."
bool isTotal(std::string_view line) {
  constexpr std::string_view kStart = "Totally ";
  if (!hasPrefix(line, kStart)) return false;
  std::string_view rest = afterNumber(line.substr(kStart.size()));
  if (!rest.starts_with(" areas, you are connected to ")) return false;
  return afterNumber(rest.substr(29)) == " of them.";
}

// "2 linked areas." / "3 unlinked areas."
bool isCount(std::string_view line) {
  std::string_view rest = afterNumber(line);
  return rest == " linked areas." || rest == " unlinked areas.";
}

bool isOutcome(std::string_view line) {
  constexpr std::array<std::string_view, 9> kOutcomes = {
      "Attached",
      "Attached as read-only",
      "Detached",
      "Unknown area",
      "You are already attached to that area",
      "You are not attached to that area",
      "You don't have access to that area",
      "You have been banned from that area",
      "You are not allowed to detach from that area"};
  if (line.size() < 32 || line[30] != ' ' || isBlankOrTab(line[31])) return false;
  std::string_view outcome = trimBlanksAndTabs(line.substr(31));
  for (std::string_view known : kOutcomes)
    if (outcome == known) return true;
  return outcome.starts_with("Request sent to ") || outcome.starts_with("Sending ");
}

bool isKbWeek(std::string_view field) { return field == "?" || isDigits(field); }

bool isMark(char c) { return c == ' ' || c == '*' || c == '%'; }

// By the first character, which of CrashMail's own lines this may be.
Sign layoutSign(std::string_view line) {
  if (line.empty()) return {};
  switch (line[0]) {
    case 'T':
      if (headerKind(line) != ListKind::None) return strongSign(kHeader);
      if (isTotal(line)) return strongSign(kTotal);
      break;
    case ' ':
      if (isHeading(line)) return strongSign(kHeading);
      if (line.starts_with(" -") && isDashRule(line, {28, 33, 7})) return weakSign(kRule);
      break;
    case 'A':
      if (line == "A '*' means that you are connected to the area." ||
          line == "A '%' means that you are the feed for the area.")
        return strongSign(kLegend);
      break;
    case '(':
      if (line == "(Continued in next message)" || line == "(Continued from previous message)")
        return strongSign(kContinued);
      break;
    default:
      if (isCount(line)) return weakSign(kCount);
  }
  return isOutcome(line) ? weakSign(kOutcome) : Sign{};  // starts with the command
}

// Reads rows; a tag longer than its column stands alone and its description
// line follows (possibly after a message break, so it waits across lines
// that hold no area).
class Reader {
 public:
  explicit Reader(std::vector<ListedArea>& areas) : areas_(areas) {}
  void read(std::string_view line);
  void finish() { flush(""); }

 private:
  void flush(std::string_view description);
  void row(std::string_view line);

  std::vector<ListedArea>& areas_;
  bool allLinked_ = false;  // a %QUERY reply lists only linked areas, without marks
  bool waiting_ = false;
  bool waitingLinked_ = false;
  std::string_view waitingName_;
};

void Reader::flush(std::string_view description) {
  if (waiting_) addArea(areas_, waitingLinked_, waitingName_, description);
  waiting_ = false;
}

void Reader::read(std::string_view line) {
  if (isNoAreaLine(line) || line.starts_with("(Continued ")) return;
  if (line.starts_with("  ")) {
    std::string_view text = trimBlanksAndTabs(line);
    std::string_view last = lastField(text);
    if (isKbWeek(last)) flush(text.substr(0, text.size() - last.size()));
    return;
  }
  flush("");
  // Headings, rules and footers never have the shape of a row; group lines
  // and command outcomes might.
  if (ListKind kind = headerKind(line); kind != ListKind::None)
    allLinked_ = kind == ListKind::Connected;
  else if (isMark(line[0]) && !line.starts_with(" Group: ") && !isOutcome(line))
    row(line);
}

void Reader::row(std::string_view line) {
  std::string_view rest = line.substr(1);
  std::string_view tag = firstField(rest);
  if (!isAreaName(tag)) return;
  const bool linked = allLinked_ || line[0] != ' ';
  std::string_view text = trimBlanksAndTabs(afterFirstField(rest));
  if (text.empty()) {
    waiting_ = tag.size() > kTagWidth;  // else a cut-off line, not a row
    waitingLinked_ = linked;
    waitingName_ = tag;
    return;
  }
  std::string_view last = lastField(text);
  if (isKbWeek(last)) addArea(areas_, linked, tag, text.substr(0, text.size() - last.size()));
}

}  // namespace

Sign crashMailSign(std::string_view line) {
  return namesProgram(line, "CrashMail") ? weakSign(kProgram) : layoutSign(line);
}

bool isCrashMailRow(std::string_view line) {
  if (line.size() != kRowWidth || !isMark(line[0]) || isBlankOrTab(line[1])) return false;
  if (line[29] != ' ' || line[30] != ' ' || line[64] != ' ' || line[65] != ' ') return false;
  return isAreaName(trimBlanksAndTabs(line.substr(1, kTagWidth))) &&
         isKbWeek(trimBlanksAndTabs(line.substr(66)));
}

void readCrashMail(std::string_view content, std::vector<ListedArea>& areas) {
  Reader reader(areas);
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) reader.read(line);
  reader.finish();
}

}  // namespace tavimor::formats
