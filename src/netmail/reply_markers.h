// The lines and subjects by which each robot family's replies are known.
#pragma once

#include <string_view>

#include "netmail/robot_reply.h"

namespace tavimor {

/// What one unmistakable line or subject tells: the family that writes it, and what the
/// reply is (Unknown when the line tells only the family).
struct ReplyHint {
  RobotFamily robot = RobotFamily::Unknown;
  ReplyKind kind = ReplyKind::Unknown;
};

/// The hint of a line of the answer (blanks around it ignored, letters case-blind);
/// robot Unknown when the line is no marker.
ReplyHint lineHint(std::string_view line);

/// The hint of a subject, without its part suffix (" (part 2)", " (2)", " (continued)").
ReplyHint subjectHint(std::string_view subject);

/// The part number in the subject's suffix: 0 without one, 2 for "(continued)".
int subjectPart(std::string_view subject);
/// The subject without its part suffix and trailing blanks.
std::string_view subjectWithoutPart(std::string_view subject);

/// True when line is the footer a robot writes at the end of a list
/// (" 5 area(s) available, 2 area(s) linked", "Totally 5 areas, ...", ...):
/// the part of a split answer that holds it is its last.
bool endsAnswer(std::string_view line);

/// The line of a robot's answer that starts the quote of the request, when it is one.
bool isQuoteStart(std::string_view line);

/// A rule of dashes or equals signs that frames a quoted request.
bool isQuoteRule(std::string_view line);

/// Markers of a reply split over several messages.
bool saysContinuedInNext(std::string_view line);
bool saysContinuedFromPrevious(std::string_view line);

}  // namespace tavimor
