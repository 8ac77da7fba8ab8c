// Recognising a reply: the quote of the request cut off, the robot and the kind decided
// from the answer's lines, then from the header and kludges.
#include "netmail/robot_reply.h"

#include <string>

#include "netmail/reply_markers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

bool containsIgnoreCase(std::string_view s, std::string_view part) {
  return upperAscii(s).find(upperAscii(part)) != std::string::npos;
}

/// The answer is the text before the quote of the request; the quote is the part between
/// its rules (husky frames it with dashes, jNode with equals signs).
void splitQuote(const std::vector<std::string>& body, RobotReply& r) {
  std::size_t i = 0;
  while (i < body.size() && !isQuoteStart(body[i])) r.answerLines.push_back(body[i++]);
  if (i == body.size()) return;
  if (++i < body.size() && isQuoteRule(body[i])) ++i;
  for (; i < body.size() && !isQuoteRule(body[i]) && !isQuoteStart(body[i]); ++i)
    r.quotedRequest.push_back(body[i]);
}

/// The family by what the message says about its writer: the From name, the subject, the
/// PID or TID kludge and the tear line.
RobotFamily writerOf(const StoredMessage& m, const std::vector<std::string>& answer) {
  if (equalsIgnoreCase(m.fromUserName, "SBBSecho")) return RobotFamily::SBBSecho;
  if (equalsIgnoreCase(m.fromUserName, "FMail AreaMgr")) return RobotFamily::FMail;
  if (RobotFamily r = subjectHint(m.subject).robot; r != RobotFamily::Unknown) return r;
  std::string writer = m.kludges.pid;
  for (const std::string& k : m.kludgeLines)
    if (k.size() > 4 && equalsIgnoreCase(k.substr(0, 4), "TID:")) writer += " " + k;
  for (const std::string& line : answer)
    if (line.size() > 4 && line.substr(0, 4) == "--- ") writer += " " + line;
  if (containsIgnoreCase(writer, "hpt")) return RobotFamily::Husky;
  if (containsIgnoreCase(writer, "SBBSecho")) return RobotFamily::SBBSecho;
  if (containsIgnoreCase(writer, "FMail")) return RobotFamily::FMail;
  if (containsIgnoreCase(writer, "jNode")) return RobotFamily::JNode;
  if (containsIgnoreCase(writer, "CrashMail")) return RobotFamily::CrashMail;
  return RobotFamily::Unknown;
}

/// What the answer's lines tell, the first telling line first.
struct Scan {
  RobotFamily markerRobot = RobotFamily::Unknown;
  RobotFamily shapeRobot = RobotFamily::Unknown;
  ReplyKind kind = ReplyKind::Unknown;
  std::string refusal;
};

void scanLine(Scan& s, std::string_view line, RobotFamily writer) {
  ReplyHint h = lineHint(line);
  if (h.robot != RobotFamily::Unknown) {
    if (s.markerRobot == RobotFamily::Unknown) s.markerRobot = h.robot;
    if (s.kind != ReplyKind::Unknown || h.kind == ReplyKind::Unknown) return;
    s.kind = h.kind;
    if (h.kind == ReplyKind::RequestRefused) s.refusal = std::string(trimBlanks(line));
    return;
  }
  if (s.kind != ReplyKind::Unknown) return;
  RobotFamily shapes = s.markerRobot != RobotFamily::Unknown ? s.markerRobot : writer;
  if (std::optional<MatchedOutcome> m = matchOutcomeLine(line, shapes)) {
    s.kind = ReplyKind::RequestOutcome;
    s.shapeRobot = m->robot;
  }
}

std::string firstNonBlank(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string_view t = trimBlanks(line);
    if (!t.empty()) return std::string(t);
  }
  return "";
}

void readContinuation(const StoredMessage& m, RobotReply& r) {
  r.continuedFromPrevious = subjectPart(m.subject) >= 2;
  for (const std::string& line : r.answerLines) {
    r.continuedInNext = r.continuedInNext || saysContinuedInNext(line);
    r.continuedFromPrevious = r.continuedFromPrevious || saysContinuedFromPrevious(line);
  }
}

}  // namespace

RobotReply readRobotReply(const StoredMessage& message) {
  RobotReply r;
  splitQuote(message.bodyLines, r);
  RobotFamily writer = writerOf(message, r.answerLines);
  Scan s;
  for (const std::string& line : r.answerLines) {
    if (s.kind != ReplyKind::Unknown && s.markerRobot != RobotFamily::Unknown) break;
    scanLine(s, line, writer);
  }
  r.robot = s.markerRobot != RobotFamily::Unknown ? s.markerRobot
            : writer != RobotFamily::Unknown      ? writer
                                                  : s.shapeRobot;
  r.kind = s.kind != ReplyKind::Unknown ? s.kind : subjectHint(message.subject).kind;
  if (r.kind == ReplyKind::RequestOutcome)
    r.outcomes = readOutcomes(r.answerLines, r.robot, r.quotedRequest);
  if (r.kind == ReplyKind::RequestRefused)
    r.refusal = s.refusal.empty() ? firstNonBlank(r.answerLines) : s.refusal;
  readContinuation(message, r);
  return r;
}

}  // namespace tavimor
