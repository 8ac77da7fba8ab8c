// husky (hpt) AreaFix replies: rows of flag columns, the tag, a dot fill and
// the quoted description right-aligned to column 79, wrapped when too long.
#include <array>
#include <optional>

#include "arealist/list_format_readers.h"

namespace tavimor::formats {

namespace {

enum Kind { kHeader = 1, kLegend, kFooter, kStatus, kLimit, kOriginal, kSplit, kProgram };

enum class ListKind { None, All, Linked, Unlinked };

constexpr std::string_view kOriginalText = "Following is the original message text";
constexpr std::string_view kSplitText = " > message splitted...";
constexpr std::size_t kRowWidth = 79;

// "Available areas for 2:5020/200", "Active fileareas for ...", ...
ListKind headerKind(std::string_view line) {
  constexpr std::array<std::pair<std::string_view, ListKind>, 4> kStarts = {{
      {"Available ", ListKind::All},
      {"Active ", ListKind::Linked},
      {"Passive ", ListKind::Linked},
      {"Unlinked ", ListKind::Unlinked},
  }};
  if (line.empty() || !isOneOf(line[0], "APU")) return ListKind::None;
  for (const auto& [start, kind] : kStarts) {
    if (!hasPrefix(line, start)) continue;
    std::vector<std::string_view> words = fields(line.substr(start.size()));
    if (words.size() == 3 && (words[0] == "areas" || words[0] == "fileareas") &&
        words[1] == "for" && isFtnAddress(words[2]))
      return kind;
  }
  return ListKind::None;
}

// " 5 area(s) available, 2 area(s) linked", " 2 area(s) linked", " 3 area(s) available"
bool isFooter(std::string_view line) {
  if (!line.starts_with(' ')) return false;
  std::string_view rest = afterNumber(line.substr(1));
  for (int part = 0; part < 2 && rest.starts_with(" area(s) "); ++part) {
    rest.remove_prefix(9);
    std::string_view word = firstField(rest);
    if (word != "available" && word != "linked" && word != "active") return false;
    rest.remove_prefix(word.size());
    if (rest.empty()) return true;
    if (!rest.starts_with(", ")) return false;
    rest = afterNumber(rest.substr(2));
  }
  return false;
}

bool isStatusHeading(std::string_view line) {
  if (!line.starts_with(" Area ")) return false;
  std::vector<std::string_view> words = fields(line);
  return words.size() == 2 && words[1] == "Status";
}

bool isLimit(std::string_view line) {
  return line.starts_with("Your limit is ") && line.ends_with(" areas for subscribe");
}

// "'*' = area is active", "'R' = area is readonly for you", ...
bool isLegend(std::string_view line) {
  return line.size() > 14 && line[0] == '\'' && line[2] == '\'' &&
         line.substr(3).starts_with(" = area is ");
}

// By the first character, which of hpt's own lines this may be.
Sign layoutSign(std::string_view line) {
  if (line.empty()) return {};
  switch (line[0]) {
    case 'A':
    case 'P':
    case 'U':
      return headerKind(line) != ListKind::None ? strongSign(kHeader) : Sign{};
    case '\'':
      return isLegend(line) ? strongSign(kLegend) : Sign{};
    case ' ':
      if (isFooter(line)) return strongSign(kFooter);
      if (isStatusHeading(line)) return strongSign(kStatus);
      return line == kSplitText ? weakSign(kSplit) : Sign{};
    case 'Y':
      return isLimit(line) ? strongSign(kLimit) : Sign{};
    case 'F':
      return line == kOriginalText ? weakSign(kOriginal) : Sign{};
    default:
      return {};
  }
}

// Where the tag of a row starts: after four flag columns ("*SRM ") or, as
// older hpt wrote them, two ("*S "); 0 when the line is no row.
std::size_t tagColumn(std::string_view line) {
  if (line.size() < 4 || (line[0] != ' ' && line[0] != '*') || (line[1] != ' ' && line[1] != 'S'))
    return 0;
  constexpr std::string_view kAccess = " RW", kMandatory = " M";
  if (line.size() > 5 && isOneOf(line[2], kAccess) && isOneOf(line[3], kMandatory) &&
      line[4] == ' ' && !isBlankOrTab(line[5]))
    return 5;
  return line[2] == ' ' && !isBlankOrTab(line[3]) ? 3 : 0;
}

struct Row {
  bool linked = false;
  std::string_view tag;
  std::string_view description;  // without its quotes
  bool open = false;             // the quote closes on the next line
};

// A row: the tag alone, or the tag, a dot fill and the quoted description.
std::optional<Row> parseRow(std::string_view line) {
  std::size_t column = tagColumn(line);
  if (column == 0) return std::nullopt;
  Row row{line[0] == '*', firstField(line.substr(column)), {}, false};
  if (!isAreaName(row.tag)) return std::nullopt;
  std::string_view rest = trimBlanksAndTabs(line.substr(column + row.tag.size()));
  if (rest.empty()) return row;
  if (rest.front() == '.') {
    std::size_t end = rest.find_first_not_of('.');
    if (end == std::string_view::npos || !isBlankOrTab(rest[end])) return std::nullopt;
    rest = trimBlanksAndTabs(rest.substr(end));
  }
  if (rest.size() < 2 || rest.front() != '"') return std::nullopt;
  row.open = rest.back() != '"';
  row.description = rest.substr(1, rest.size() - (row.open ? 1 : 2));
  return row;
}

enum class Wait { None, Rest, Whole };  // what the row before still waits for

// Reads rows and joins wrapped descriptions; skips the quoted request.
class Reader {
 public:
  explicit Reader(std::vector<ListedArea>& areas) : areas_(areas) {}
  void read(std::string_view line);

 private:
  bool quotedRequest(std::string_view line);
  bool continuation(std::string_view line);

  std::vector<ListedArea>& areas_;
  bool allLinked_ = false;  // a linked-areas reply lists only linked areas
  Wait wait_ = Wait::None;
  int quoted_ = 0;  // 1 after "Following is the original message text", 2 inside the quote
};

// The request quoted at the end sits between two dash rules.
bool Reader::quotedRequest(std::string_view line) {
  const bool rule = line.size() >= 10 && line.find_first_not_of('-') == std::string_view::npos;
  if (line == kOriginalText) {
    quoted_ = 1;
    wait_ = Wait::None;
  } else if (quoted_ == 1) {
    quoted_ = 2;
  } else if (quoted_ == 2 && rule) {
    quoted_ = 0;
  } else {
    return quoted_ != 0;
  }
  return true;
}

bool Reader::continuation(std::string_view line) {
  if (wait_ == Wait::None || !isBlankOrTab(line.front())) return false;
  std::string_view text = trimBlanksAndTabs(line);
  if (text.size() < 2 || text.back() != '"') return false;
  if (wait_ == Wait::Rest && text.front() != '"') {
    extendDescription(areas_, text.substr(0, text.size() - 1));
  } else if (wait_ == Wait::Whole && text.front() == '"') {
    extendDescription(areas_, text.substr(1, text.size() - 2));
  } else {
    return false;
  }
  wait_ = Wait::None;
  return true;
}

void Reader::read(std::string_view line) {
  if (quotedRequest(line) || isNoAreaLine(line) || line == kSplitText) return;
  std::optional<Row> row = parseRow(line);
  if (!row && continuation(line)) return;
  wait_ = Wait::None;
  if (ListKind kind = headerKind(line); kind != ListKind::None) {
    allLinked_ = kind == ListKind::Linked;
  } else if (row) {
    addArea(areas_, allLinked_ || row->linked, row->tag, row->description);
    wait_ = row->open ? Wait::Rest : row->description.empty() ? Wait::Whole : Wait::None;
  }
}

}  // namespace

Sign huskySign(std::string_view line) {
  return namesProgram(line, "hpt") ? weakSign(kProgram) : layoutSign(line);
}

bool isHuskyRow(std::string_view line) {
  if (line.size() != kRowWidth || line.find(" .") == std::string_view::npos) return false;
  std::optional<Row> row = parseRow(line);
  return row && !row->description.empty();
}

void readHusky(std::string_view content, std::vector<ListedArea>& areas) {
  Reader reader(areas);
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) reader.read(line);
}

}  // namespace tavimor::formats
