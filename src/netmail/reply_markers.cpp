// The headings, footers, legends and refusal sentences each robot family writes, as found
// in their sources and in the corpus replies.
#include "netmail/reply_markers.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/text.h"

namespace tavimor {

namespace {

using R = RobotFamily;
using K = ReplyKind;

// All three ways ignore letter case. A new enumerator needs its own case in matches(), which
// otherwise falls through to false.
enum class Match { Exact, Ends, Contains };

/// Exact: the line is text. Ends: it starts with text and ends with tail. Contains: text
/// is somewhere in it.
struct Marker {
  Match how;
  // tail counts only for Ends; matches() does not read it for the other two. With Ends either one
  // may be empty: an empty tail leaves a plain prefix test, an empty text a plain suffix test.
  std::string_view text, tail;
  // A kind of Unknown is a valid hint: a legend or a continuation note tells the family but not
  // what the reply is.
  ReplyHint hint;
};

constexpr Marker exact(std::string_view t, R r, K k) { return {Match::Exact, t, "", {r, k}}; }
constexpr Marker ends(std::string_view t, std::string_view tail, R r, K k) {
  return {Match::Ends, t, tail, {r, k}};
}

// The first marker a line matches counts, so the narrower one of two comes first.
constexpr std::array kMarkers = {
    ends("This is a list of all available areas at", "", R::CrashMail, K::AreaList),
    ends("This is a list of all connected areas at", "", R::CrashMail, K::LinkedAreas),
    ends("This is a list of all unlinked areas at", "", R::CrashMail, K::UnlinkedAreas),
    ends("Totally ", " of them.", R::CrashMail, K::AreaList),
    ends("", " unlinked areas.", R::CrashMail, K::UnlinkedAreas),
    ends("", " linked areas.", R::CrashMail, K::LinkedAreas),
    exact("A '*' means that you are connected to the area.", R::CrashMail, K::Unknown),
    exact("A '%' means that you are the feed for the area.", R::CrashMail, K::Unknown),
    exact("(Continued in next message)", R::CrashMail, K::Unknown),
    exact("(Continued from previous message)", R::CrashMail, K::Unknown),
    exact("Sorry, wrong password.", R::CrashMail, K::RequestRefused),
    exact("Sorry, your node is not configured here.", R::CrashMail, K::RequestRefused),
    exact("Nothing to do.", R::CrashMail, K::RequestOutcome),
    ends("Available areas for ", ":", R::FMail, K::AreaList),
    ends("Available areas for ", "", R::Husky, K::AreaList),
    ends("Active areas for ", "", R::Husky, K::LinkedAreas),
    ends("Passive areas for ", "", R::Husky, K::LinkedAreas),
    ends("Unlinked areas for ", "", R::Husky, K::UnlinkedAreas),
    ends("Area ", " Status", R::Husky, K::RequestOutcome),
    Marker{Match::Contains, " area(s) available, ", "", {R::Husky, K::AreaList}},
    ends("", " area(s) linked", R::Husky, K::LinkedAreas),
    exact("'*' = area is active", R::Husky, K::Unknown),
    exact("'S' = area is rescanable", R::Husky, K::Unknown),
    exact("> message splitted...", R::Husky, K::Unknown),
    exact("password error", R::Husky, K::RequestRefused),
    exact("your system is unknown", R::Husky, K::RequestRefused),
    exact("areafix is turned off", R::Husky, K::RequestRefused),
    exact("filefix is turned off", R::Husky, K::RequestRefused),
    exact("different pkt and msg addresses", R::Husky, K::RequestRefused),
    exact("message sent to wrong AKA", R::Husky, K::RequestRefused),
    exact("unknown error. mail to sysop.", R::Husky, K::RequestRefused),
    exact("Invalid Password.", R::SBBSecho, K::RequestRefused),
    exact("Your node is not configured for AreaFix, please contact your hub sysop.", R::SBBSecho,
          K::RequestRefused),
    exact("No changes made.", R::SBBSecho, K::RequestOutcome),
    exact("No commands to process.", R::SBBSecho, K::RequestOutcome),
    exact("Continued in next message...", R::SBBSecho, K::Unknown),
    ends("FMail AreaMgr status report for ", "", R::FMail, K::RequestOutcome),
    exact("Result of requested mutations:", R::FMail, K::RequestOutcome),
    exact("You are active for the following areas:", R::FMail, K::LinkedAreas),
    exact("You are not active for the following areas:", R::FMail, K::UnlinkedAreas),
    ends("You are connected to ", " available areas.", R::FMail, K::AreaList),
    ends("Your AreaMgr request contained a wrong password", "", R::FMail, K::RequestRefused),
    ends("", " is not authorized to make AreaMgr requests.", R::FMail, K::RequestRefused),
    exact("*** Listing is continued in the next message ***", R::FMail, K::Unknown),
    exact("*** Following list is a continuation of the previous message ***", R::FMail, K::Unknown),
    exact("Legend: * - subscribed", R::JNode, K::AreaList),
    exact("========== List of echoareas ==========", R::JNode, K::AreaList),
    exact("========== List of subscribed areas ==========", R::JNode, K::LinkedAreas),
    exact("Wrong password", R::JNode, K::RequestRefused),
    exact("You are not in links of origin", R::JNode, K::RequestRefused),
    ends("Sorry, ", " is off for you", R::JNode, K::RequestRefused),
};

// The subject is stored without a part suffix, because subjectHint cuts that off before it
// compares.
struct SubjectMarker {
  std::string_view subject;
  ReplyHint hint;
};

// Subjects are compared whole, so the order of the rows does not matter: "AreaFix list" cannot
// catch "AreaFix list of areas".
constexpr std::array kSubjects = {
    SubjectMarker{"AreaFix response", {R::CrashMail, K::RequestOutcome}},
    SubjectMarker{"AreaFix list of areas", {R::CrashMail, K::AreaList}},
    SubjectMarker{"Areafix reply: list request", {R::Husky, K::AreaList}},
    SubjectMarker{"Areafix reply: available areas", {R::Husky, K::AreaList}},
    SubjectMarker{"Areafix reply: linked request", {R::Husky, K::LinkedAreas}},
    SubjectMarker{"Areafix reply: unlinked request", {R::Husky, K::UnlinkedAreas}},
    SubjectMarker{"Areafix reply: node change request", {R::Husky, K::RequestOutcome}},
    SubjectMarker{"Areafix reply: security violation", {R::Husky, K::RequestRefused}},
    SubjectMarker{"Area Management Request", {R::SBBSecho, K::RequestOutcome}},
    SubjectMarker{"List of Available Areas", {R::SBBSecho, K::AreaList}},
    SubjectMarker{"List of Connected Areas", {R::SBBSecho, K::LinkedAreas}},
    SubjectMarker{"List of Unlinked Areas", {R::SBBSecho, K::UnlinkedAreas}},
    SubjectMarker{"FMail AreaMgr status report", {R::FMail, K::RequestOutcome}},
    SubjectMarker{"AreaMgr error report", {R::FMail, K::RequestRefused}},
    SubjectMarker{"Available areas", {R::FMail, K::AreaList}},
    SubjectMarker{"AreaFix reply", {R::JNode, K::RequestOutcome}},
    SubjectMarker{"AreaFix list", {R::JNode, K::AreaList}},
    SubjectMarker{"AreaFix query", {R::JNode, K::LinkedAreas}},
    SubjectMarker{"Access denied", {R::JNode, K::RequestRefused}},
    SubjectMarker{"You are not welcome", {R::JNode, K::RequestRefused}},
};

bool startsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && equalsIgnoreCase(s.substr(0, p.size()), p);
}

// The size test must come first: with a longer p the unsigned subtraction would wrap and substr
// would throw.
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && equalsIgnoreCase(s.substr(s.size() - p.size()), p);
}

// Expects a line already trimmed, as lineHint and endsAnswer pass it; a blank left at either end
// would defeat Exact and the outer end of Ends.
bool matches(const Marker& m, std::string_view line) {
  switch (m.how) {
    case Match::Exact:
      return equalsIgnoreCase(line, m.text);
    case Match::Ends:
      // The strict > asks for at least one character between text and tail and keeps the two from
      // overlapping. "Totally " and " of them." have 8 and 9 characters, so "Totally 5 of them."
      // with 18 just passes. With an empty tail, a heading that names nothing after the text is no
      // match.
      return line.size() > m.text.size() + m.tail.size() && startsWith(line, m.text) &&
             endsWith(line, m.tail);
    case Match::Contains:
      // Written as a sum because line.size() - m.text.size() would wrap for a line shorter than
      // the text.
      for (std::size_t i = 0; i + m.text.size() <= line.size(); ++i)
        if (equalsIgnoreCase(line.substr(i, m.text.size()), m.text)) return true;
      return false;
  }
  return false;
}

// Empty text is not a number, so "()" at the end of a subject is not taken for a part suffix.
bool isDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The subject without a trailing "(part N)", "(N)" or "(continued)", and that number.
std::string_view splitPart(std::string_view subject, int& part) {
  subject = trimRightBlanks(subject);
  part = 0;
  // The last " (" is taken, so earlier parentheses stay in the subject. An empty subject leaves
  // through the npos test, before back() could be called on it.
  std::size_t open = subject.rfind(" (");
  if (open == std::string_view::npos || subject.back() != ')') return subject;
  // The 3 stands for " (" and ")". In "AreaFix list (2)" open is 12 and the size 16, which leaves
  // one character, "2". The closing ')' just tested guarantees that the length cannot go below
  // zero.
  std::string_view inside = subject.substr(open + 2, subject.size() - open - 3);
  if (startsWith(inside, "part ")) inside.remove_prefix(5);
  // "continued" carries no number and gives 2 for every later part. Digits are limited to five, so
  // stoi cannot overflow an int and throw. Any other text in parentheses belongs to the subject,
  // which is returned with it and with part 0.
  if (equalsIgnoreCase(inside, "continued"))
    part = 2;
  else if (isDigits(inside) && inside.size() < 6)
    part = std::stoi(std::string(inside));
  else
    return subject;
  return subject.substr(0, open);
}

}  // namespace

ReplyHint lineHint(std::string_view line) {
  line = trimBlanks(line);
  if (line.empty()) return {};
  // The table order decides where markers overlap. "Available areas for X:" is FMail's because its
  // row with the colon stands before husky's, and "5 area(s) available, 2 area(s) linked" fits two
  // husky rows but gives AreaList from the first.
  for (const Marker& m : kMarkers)
    if (matches(m, line)) return m.hint;
  return {};
}

ReplyHint subjectHint(std::string_view subject) {
  int part = 0;
  std::string s(splitPart(subject, part));
  // Both words have 7 letters; the swap lets husky's file replies share the Areafix rows, so
  // "Filefix reply: list request" gives Husky and AreaList.
  if (startsWith(s, "Filefix reply:")) s.replace(0, 7, "Areafix");
  // Tested by prefix, outside the table, so that more text may follow it.
  if (startsWith(s, "FMail AreaMgr confirmation report")) return {R::FMail, K::RequestOutcome};
  for (const SubjectMarker& m : kSubjects)
    if (equalsIgnoreCase(s, m.subject)) return m.hint;
  return {};
}

int subjectPart(std::string_view subject) {
  int part = 0;
  splitPart(subject, part);
  return part;
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view subjectWithoutPart(std::string_view subject) {
  int part = 0;
  return splitPart(subject, part);
}

// husky's " N area(s) ..." after a number; CrashMail II's and FMail's
// closing sentences.
bool endsAnswer(std::string_view line) {
  line = trimBlanks(line);
  // For a line of digits alone the search gives npos; min turns that into the line's length, so
  // the substr below stays in range.
  std::size_t digits = std::min(line.find_first_not_of("0123456789"), line.size());
  if (digits > 0 && startsWith(line.substr(digits), " area(s) ")) return true;
  for (const Marker& m : kMarkers) {
    // The footer rows are picked out of kMarkers by their literals. Rewording one in the table
    // without changing it here stops it from ending an answer, with no compile error.
    bool footer = m.text == "Totally " || m.tail == " unlinked areas." ||
                  m.tail == " linked areas." || m.text == "You are connected to ";
    if (footer && matches(m, line)) return true;
  }
  return false;
}

// The second sentence also passes isQuoteRule, so a caller that must tell the two apart has to ask
// here first.
bool isQuoteStart(std::string_view line) {
  line = trimBlanks(line);
  return equalsIgnoreCase(line, "Following is the original message text") ||
         equalsIgnoreCase(line, "========== Original message ==========");
}

bool isQuoteRule(std::string_view line) {
  line = trimBlanks(line);
  // The minimum length also keeps out an empty line, which would otherwise count as all dashes.
  // Dashes must fill the whole line, but ten equals signs need only start it, so jNode's
  // "========== List of echoareas ==========" passes too.
  return line.size() >= 10 &&
         (line.find_first_not_of('-') == std::string_view::npos || startsWith(line, "=========="));
}

// These sentences stand in kMarkers as well, where they give the family; a changed wording has to
// be changed in both places.
bool saysContinuedInNext(std::string_view line) {
  line = trimBlanks(line);
  return equalsIgnoreCase(line, "(Continued in next message)") ||
         equalsIgnoreCase(line, "Continued in next message...") ||
         equalsIgnoreCase(line, "> message splitted...") ||
         equalsIgnoreCase(line, "*** Listing is continued in the next message ***");
}

// Only CrashMail's and FMail's sentences are known here, so false does not prove that a message is
// the first part.
bool saysContinuedFromPrevious(std::string_view line) {
  line = trimBlanks(line);
  return equalsIgnoreCase(line, "(Continued from previous message)") ||
         equalsIgnoreCase(line, "*** Following list is a continuation of the previous message ***");
}

}  // namespace tavimor
