// jNode's AreaFix lists: rows "* TAG - description" between two equal rules
// "========== List of echoareas ==========".
#include "arealist/list_format_readers.h"

namespace tavimor::formats {

namespace {

// Recognises jNode's lists by their legend or rule lines and reads the areas between the rules.
// jnodeSign judges one line on its own, while readJNode feeds the lines in order to a Reader,
// whose state says whether rows count at the moment. Legend and rule lines change only that state;
// other lines inside a list go through row, which passes those shaped like an area to addArea.
enum Kind { kLegend = 1, kRule, kProgram };

constexpr std::string_view kLegendText = "Legend: * - subscribed";
constexpr std::string_view kRuleEnd = " ==========";

// "========== List of echoareas ==========", "... List of subscribed areas ..."
bool isRule(std::string_view line) {
  constexpr std::string_view kStart = "========== List of ";
  // The strict length test leaves at least one character between start and end, so the two cannot
  // overlap.
  return line.size() > kStart.size() + kRuleEnd.size() && line.starts_with(kStart) &&
         line.ends_with(kRuleEnd);
}

class Reader {
 public:
  explicit Reader(std::vector<ListedArea>& areas) : areas_(areas) {}
  void read(std::string_view line);

 private:
  void row(std::string_view line);

  std::vector<ListedArea>& areas_;
  bool inList_ = false;
  bool ruleOpens_ = true;  // the next rule opens a list (else it closes one)
  bool allLinked_ = false;
};

void Reader::read(std::string_view line) {
  if (line == kLegendText) {
    inList_ = true;
    ruleOpens_ = true;
  } else if (isRule(line)) {
    // Rules alternate: one opens the list, the next closes it, and text after that is ignored
    // until another rule or the legend.
    inList_ = ruleOpens_;
    ruleOpens_ = !ruleOpens_;
    allLinked_ = line.find(" subscribed ") != std::string_view::npos;
  } else if (inList_ && !isNoAreaLine(line)) {
    row(line);
  }
}

void Reader::row(std::string_view line) {
  if (line.size() < 3 || (line[0] != '*' && line[0] != ' ') || line[1] != ' ' ||
      isBlankOrTab(line[2]))
    return;
  std::string_view tag = firstField(line.substr(2));
  std::string_view rest = trimBlanksAndTabs(afterFirstField(line.substr(2)));
  if (!isAreaName(tag) || !(rest.empty() || rest == "-" || rest.starts_with("- "))) return;
  addArea(areas_, allLinked_ || line[0] == '*', tag, rest.empty() ? rest : rest.substr(1));
}

}  // namespace

Sign jnodeSign(std::string_view line) {
  if (line.empty()) return {};
  if (line[0] == 'L' && line == kLegendText) return strongSign(kLegend);
  if (line[0] == '=' && isRule(line)) return strongSign(kRule);
  return namesProgram(line, "jNode") ? weakSign(kProgram) : Sign{};
}

void readJNode(std::string_view content, std::vector<ListedArea>& areas) {
  Reader reader(areas);
  std::string_view line;
  for (LineReader lines(content); lines.next(line);) reader.read(line);
}

}  // namespace tavimor::formats
