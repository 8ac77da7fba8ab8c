// What an AreaFix robot answered to each +AREA / -AREA line of a request: the outcome
// lines of CrashMail II, husky, SBBSecho, FMail and jNode.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

enum class RobotFamily { Unknown, CrashMail, Husky, SBBSecho, FMail, JNode };

/// The robot family's name as shown to the sysop ("CrashMail II", "husky", ...; "" for
/// Unknown).
std::string_view robotFamilyName(RobotFamily robot);

/// Forwarded: the uplink passed the order on to its own uplink and links the area when
/// that one delivers it. NotAnswered: the reply does not mention an area of the request
/// (never the group of an outcome line).
enum class OutcomeGroup { Done, NoChange, Refused, Failed, Forwarded, Unknown, NotAnswered };

struct AreaOutcome {
  char command = '?';  // '+' or '-'; '?' when the reply does not say which
  std::string tag;     // as the robot wrote it
  OutcomeGroup group = OutcomeGroup::Unknown;
  std::string text;  // the robot's words, e.g. "Unknown area" or "added"
};

/// An outcome line and the family whose shape it has.
struct MatchedOutcome {
  AreaOutcome outcome;
  RobotFamily robot = RobotFamily::Unknown;
};

/// Reads one line in the outcome shape of robot; Unknown tries every shape. nullopt for
/// any other line, for answers to % commands, for rescan notes and for an answer to the
/// request's tear line ("--- ...": no tag starts with '-'). Words a robot is not known to use give
/// the group Unknown.
std::optional<MatchedOutcome> matchOutcomeLine(std::string_view line, RobotFamily robot);

/// matchOutcomeLine without the family.
std::optional<AreaOutcome> parseOutcomeLine(std::string_view line, RobotFamily robot);

/// Every outcome of a reply's answer lines, in order: CrashMail's two-line form (a command
/// too long for its 30 columns alone on a line, the outcome under it) is joined, and a
/// command the reply does not say is taken from the request lines the robot quoted back.
std::vector<AreaOutcome> readOutcomes(const std::vector<std::string>& lines, RobotFamily robot,
                                      const std::vector<std::string>& quotedRequest);

/// The first outcome for tag (letter case ignored); nullptr when there is none.
const AreaOutcome* findOutcome(const std::vector<AreaOutcome>& outcomes, std::string_view tag);

}  // namespace tavimor
