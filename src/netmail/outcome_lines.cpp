// The outcome line shapes and words of each robot family.
#include "netmail/outcome_lines.h"

#include <array>

#include "platform/text.h"

namespace tavimor {

namespace {

using G = OutcomeGroup;

/// A robot's words for one outcome; command 0 when the same words answer + and -.
struct Words {
  std::string_view text;
  OutcomeGroup group;
  char command;
  bool prefix = false;  // the words are followed by more (an address)
};

// CrashMail II areafix.c, AddCommandReply.
constexpr std::array kCrashMailWords = {
    Words{"Attached", G::Done, '+'},
    Words{"Attached as read-only", G::Done, '+'},
    Words{"Detached", G::Done, '-'},
    Words{"You are already attached to that area", G::NoChange, '+'},
    Words{"You are not attached to that area", G::NoChange, '-'},
    Words{"Unknown area", G::Refused, 0},
    Words{"Invalid pattern", G::Refused, 0},
    Words{"You don't have access to that area", G::Refused, '+'},
    Words{"You have been banned from that area", G::Refused, '+'},
    Words{"You are not allowed to detach from that area", G::Refused, '-'},
    Words{"Request sent to ", G::Forwarded, '+', true},
};

// husky areafix library, subscribe/unsubscribe/errorRQ.
constexpr std::array kHuskyWords = {
    Words{"added", G::Done, '+'},
    Words{"unlinked", G::Done, '-'},
    Words{"already linked", G::NoChange, '+'},
    Words{"not linked", G::NoChange, '-'},
    Words{"not found", G::Refused, 0},
    Words{"no access", G::Refused, '+'},
    Words{"no access (full limit)", G::Refused, '+'},
    Words{"unlink is not possible", G::Refused, '-'},
    Words{"forwarding refused", G::Refused, '+'},
    Words{"no uplinks to forward", G::Refused, '+'},
    Words{"request forwarded", G::Forwarded, '+'},
    Words{"not subscribed", G::Failed, '+'},
    Words{"error line", G::Failed, 0},
    Words{"error. report to sysop!", G::Failed, 0},
};

// SBBSecho alter_areas; each line ends in '.'.
constexpr std::array kSbbsEchoWords = {
    Words{"added", G::Done, '+'},
    Words{"removed", G::Done, '-'},
    Words{"already connected", G::NoChange, '+'},
    Words{"not connected", G::NoChange, '-'},
    Words{"not found", G::Refused, '+'},
};

// FMail areafix.c status report.
constexpr std::array kFMailWords = {
    Words{"added", G::Done, '+'},
    Words{"removed", G::Done, '-'},
    Words{"already active", G::NoChange, '+'},
    Words{"not active", G::NoChange, '-'},
    Words{"not found", G::Refused, 0},
    Words{"not allowed", G::Refused, 0},
    Words{"not available from uplink", G::Refused, '+'},
    Words{"requested", G::Forwarded, '+'},
};

// jNode AreaFix.java.
constexpr std::array kJNodeWords = {
    Words{"subscribed", G::Done, '+'},
    Words{"unsubscribed", G::Done, '-'},
    Words{"already subscribed", G::NoChange, '+'},
    Words{"is not subscribed", G::NoChange, '-'},
    Words{"not found", G::Refused, 0},
    Words{"access denied", G::Refused, '+'},
};

template <std::size_t N>
const Words* findWords(const std::array<Words, N>& table, std::string_view text) {
  for (const Words& w : table) {
    bool hit = w.prefix ? text.size() > w.text.size() &&
                              equalsIgnoreCase(text.substr(0, w.text.size()), w.text)
                        : equalsIgnoreCase(text, w.text);
    if (hit) return &w;
  }
  return nullptr;
}

bool isRescanNote(std::string_view text) {
  return text.size() >= 6 && equalsIgnoreCase(text.substr(0, 6), "rescan");
}

/// The outcome of tag with the robot's words; the command stated by the line wins over
/// the one the words imply.
template <std::size_t N>
std::optional<AreaOutcome> outcome(const std::array<Words, N>& table, char stated,
                                   std::string_view tag, std::string_view text) {
  text = trimBlanks(text);
  // '%' starts a command, '-' the request's tear line (whole, or what is left of it when its
  // first '-' was taken for the command).
  if (tag.empty() || tag.find(' ') != std::string_view::npos || tag[0] == '%' || tag[0] == '-' ||
      text.empty() || isRescanNote(text))
    return std::nullopt;
  const Words* w = findWords(table, text);
  char command = stated != 0 ? stated : (w && w->command != 0 ? w->command : '?');
  return AreaOutcome{command, std::string(tag), w ? w->group : G::Unknown, std::string(text)};
}

/// A CrashMail command field: "+TAG" or "-TAG", options after ',' cut off.
std::optional<AreaOutcome> crashMailOutcome(std::string_view command, std::string_view text) {
  command = trimRightBlanks(command);
  if (command.size() < 2 || (command[0] != '+' && command[0] != '-') || command[1] == '-' ||
      command.find(' ') != std::string_view::npos)
    return std::nullopt;
  std::string_view tag = command.substr(1);
  return outcome(kCrashMailWords, command[0], tag.substr(0, tag.find(',')), text);
}

/// "%-30s %s": the command padded to 30 columns, a blank, the outcome.
std::optional<AreaOutcome> crashMailLine(std::string_view line) {
  if (line.size() < 32 || line[30] != ' ' || line[31] == ' ') return std::nullopt;
  return crashMailOutcome(line.substr(0, 30), line.substr(31));
}

/// The text husky prints for the area: the tag, or the whole request line for an error
/// line, its + or - then stated.
std::optional<AreaOutcome> huskyOutcome(std::string_view area, std::string_view text) {
  area = trimRightBlanks(area);
  char stated = 0;
  if (!area.empty() && (area[0] == '+' || area[0] == '-')) {
    stated = area[0];
    area = trimLeftBlanks(area.substr(1));
  }
  return outcome(kHuskyWords, stated, area, text);
}

/// " TAG ....  status", the status from column 54; a tag too long for the dots has three
/// blanks before the status instead, and then only husky's own words are taken.
std::optional<AreaOutcome> huskyLine(std::string_view line) {
  if (line.size() < 4 || line[0] != ' ' || line[1] == ' ') return std::nullopt;
  std::string_view body = line.substr(1);
  std::size_t dots = body.find(" .");
  if (dots != std::string_view::npos) {
    std::size_t end = body.find_first_not_of('.', dots + 1);
    if (end == std::string_view::npos || body[end] != ' ') return std::nullopt;
    std::string_view text = trimLeftBlanks(body.substr(end));
    if (text.empty() || text[0] == '"') return std::nullopt;
    return huskyOutcome(body.substr(0, dots), text);
  }
  std::string_view tag = firstWord(body);
  std::string_view rest = body.substr(tag.size());
  if (rest.substr(0, 3) != "   " || !findWords(kHuskyWords, trimLeftBlanks(rest)))
    return std::nullopt;
  return huskyOutcome(tag, rest);
}

/// "- TAG .... status", the status from column 44: a blank, dots and a blank before it, or
/// two blanks for a tag of 40.
std::optional<AreaOutcome> fmailLine(std::string_view line) {
  if (line.size() < 5 || line.substr(0, 2) != "- " || line[2] == ' ') return std::nullopt;
  std::string_view tag = firstWord(line.substr(2));
  std::string_view rest = line.substr(2 + tag.size());
  std::size_t text = rest.find_first_not_of(" .");
  if (text == std::string_view::npos) return std::nullopt;
  std::string_view gap = rest.substr(0, text);
  bool dotted = gap.size() >= 3 && gap.front() == ' ' && gap.back() == ' ' &&
                gap.find('.') != std::string_view::npos;
  if (!dotted && gap != "  ") return std::nullopt;
  return outcome(kFMailWords, 0, tag, rest.substr(text));
}

/// "TAG words" with one blank, only the robot's own words (SBBSecho ends them with '.').
template <std::size_t N>
std::optional<AreaOutcome> wordsLine(const std::array<Words, N>& table, std::string_view line,
                                     bool endsWithDot) {
  if (line.empty() || line[0] == ' ') return std::nullopt;
  std::string_view tag = firstWord(line);
  if (tag.size() + 2 > line.size() || line[tag.size() + 1] == ' ') return std::nullopt;
  std::string_view text = trimRightBlanks(line.substr(tag.size() + 1));
  if (endsWithDot != (!text.empty() && text.back() == '.')) return std::nullopt;
  if (endsWithDot) text.remove_suffix(1);
  if (!isRescanNote(text) && !findWords(table, text)) return std::nullopt;
  return outcome(table, 0, tag, text);
}

std::optional<AreaOutcome> lineOf(RobotFamily robot, std::string_view line) {
  switch (robot) {
    case RobotFamily::CrashMail:
      return crashMailLine(line);
    case RobotFamily::Husky:
      return huskyLine(line);
    case RobotFamily::FMail:
      return fmailLine(line);
    case RobotFamily::SBBSecho:
      return wordsLine(kSbbsEchoWords, line, true);
    case RobotFamily::JNode:
      return wordsLine(kJNodeWords, line, false);
    case RobotFamily::Unknown:
      break;
  }
  return std::nullopt;
}

constexpr std::array kShapeOrder = {RobotFamily::CrashMail, RobotFamily::Husky, RobotFamily::FMail,
                                    RobotFamily::SBBSecho, RobotFamily::JNode};

/// A line of a CrashMail command too long for its field: the outcome follows on the next
/// line after 31 blanks.
bool isLongCrashMailCommand(std::string_view line) {
  line = trimRightBlanks(line);
  return line.size() > 30 && (line[0] == '+' || line[0] == '-') && line[1] != '-' &&
         line.find(' ') == std::string_view::npos;
}

/// The command each area had in the quoted request ("+TAG" or "-TAG" lines).
char quotedCommand(const std::vector<std::string>& quoted, std::string_view tag) {
  for (const std::string& q : quoted) {
    std::string_view line = trimBlanks(q);
    if (line.size() < 2 || (line[0] != '+' && line[0] != '-')) continue;
    std::string_view t = trimLeftBlanks(line.substr(1));
    t = t.substr(0, t.find_first_of(" ,"));
    if (equalsIgnoreCase(t, tag)) return line[0];
  }
  return '?';
}

}  // namespace

std::string_view robotFamilyName(RobotFamily robot) {
  switch (robot) {
    case RobotFamily::CrashMail:
      return "CrashMail II";
    case RobotFamily::Husky:
      return "husky";
    case RobotFamily::SBBSecho:
      return "SBBSecho";
    case RobotFamily::FMail:
      return "FMail";
    case RobotFamily::JNode:
      return "jNode";
    case RobotFamily::Unknown:
      break;
  }
  return "";
}

std::optional<MatchedOutcome> matchOutcomeLine(std::string_view line, RobotFamily robot) {
  if (robot != RobotFamily::Unknown) {
    if (std::optional<AreaOutcome> o = lineOf(robot, line)) return MatchedOutcome{*o, robot};
    return std::nullopt;
  }
  for (RobotFamily shape : kShapeOrder)
    if (std::optional<AreaOutcome> o = lineOf(shape, line)) return MatchedOutcome{*o, shape};
  return std::nullopt;
}

std::optional<AreaOutcome> parseOutcomeLine(std::string_view line, RobotFamily robot) {
  std::optional<MatchedOutcome> m = matchOutcomeLine(line, robot);
  if (!m) return std::nullopt;
  return m->outcome;
}

std::vector<AreaOutcome> readOutcomes(const std::vector<std::string>& lines, RobotFamily robot,
                                      const std::vector<std::string>& quotedRequest) {
  bool crashMail = robot == RobotFamily::CrashMail || robot == RobotFamily::Unknown;
  std::vector<AreaOutcome> out;
  std::string_view pending;
  for (const std::string& line : lines) {
    std::string_view l = line;
    bool longCommand = crashMail && isLongCrashMailCommand(l);
    std::optional<AreaOutcome> o;
    if (!pending.empty() && l.size() > 31 && l.find_first_not_of(' ') == 31)
      o = crashMailOutcome(pending, l.substr(31));
    else if (!longCommand)
      o = parseOutcomeLine(l, robot);
    pending = longCommand ? l : std::string_view();
    if (o) out.push_back(std::move(*o));
  }
  for (AreaOutcome& o : out)
    if (o.command == '?') o.command = quotedCommand(quotedRequest, o.tag);
  return out;
}

const AreaOutcome* findOutcome(const std::vector<AreaOutcome>& outcomes, std::string_view tag) {
  for (const AreaOutcome& o : outcomes)
    if (equalsIgnoreCase(o.tag, tag)) return &o;
  return nullptr;
}

}  // namespace tavimor
