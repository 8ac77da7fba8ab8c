// Joining the parts of split answers.
#include "replies/split_answers.h"

#include <algorithm>
#include <map>

#include "netmail/reply_markers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// What the parts of one answer share: who wrote it to whom, about what.
std::string answerKey(const WaitingReply& w) {
  const StoredMessage& m = w.message;
  return upperAscii(m.fromUserName) + '\n' + formatNetAddress(m.from) + '\n' +
         upperAscii(subjectWithoutPart(m.subject)) + '\n' + (w.fileScan ? "F" : "A");
}

// The last part of an answer holds the list's footer or the quoted request.
bool endsTheAnswer(const WaitingReply& w) {
  if (!w.reply.quotedRequest.empty()) return true;
  for (const std::string& line : w.message.bodyLines)
    if (endsAnswer(line)) return true;
  return false;
}

// The parts joined: the first part's message, the answer read from the
// text of them all, what is missing.
WaitingReply joined(std::vector<WaitingReply> parts, std::vector<int> missing, bool before,
                    bool after) {
  WaitingReply w = std::move(parts.front());
  for (std::size_t i = 1; i < parts.size(); ++i)
    w.laterParts.push_back({parts[i].file, parts[i].number, std::move(parts[i].message)});
  w.missingParts = std::move(missing);
  w.missingBefore = before;
  w.missingAfter = after;
  StoredMessage all = w.message;
  all.bodyLines = w.bodyLines();
  // What the joined text is, markers of its parts aside: a part of an
  // answer only while the rest is missing.
  w.reply = readRobotReply(all);
  w.reply.continuedFromPrevious = !w.complete();
  w.reply.continuedInNext = !w.complete();
  return w;
}

// husky's parts: numbered from 1, written in the same second; a second copy
// of a part is a reply of its own.
void joinNumbered(std::vector<WaitingReply> group, std::vector<WaitingReply>& out) {
  std::map<int, WaitingReply> byNumber;
  for (WaitingReply& w : group) {
    int part = subjectPart(w.message.subject);
    if (!byNumber.try_emplace(part, std::move(w)).second) out.push_back(std::move(w));
  }
  std::vector<int> missing;
  for (int n = 1; n < byNumber.rbegin()->first; ++n)
    if (byNumber.count(n) == 0) missing.push_back(n);
  bool after = !endsTheAnswer(byNumber.rbegin()->second);
  int first = byNumber.begin()->first;
  std::vector<WaitingReply> parts;
  for (auto& [number, w] : byNumber) parts.push_back(std::move(w));
  WaitingReply w = joined(std::move(parts), std::move(missing), false, after);
  w.firstPart = first;
  out.push_back(std::move(w));
}

bool olderFirst(const WaitingReply& a, const WaitingReply& b) { return laterThan(b, a); }

// SBBSecho says only that a part goes on; the others also that one goes on
// from the part before.
bool followsOn(const WaitingReply& before, const WaitingReply& next) {
  if (!before.reply.continuedInNext) return false;
  return next.reply.continuedFromPrevious || next.reply.robot == RobotFamily::SBBSecho;
}

// Parts that say "continued": each follows the one before it in time and
// number.
void joinChained(std::vector<WaitingReply> group, std::vector<WaitingReply>& out) {
  std::stable_sort(group.begin(), group.end(), olderFirst);
  std::vector<WaitingReply> chain;
  auto flush = [&] {
    if (chain.empty()) return;
    bool before = chain.front().reply.continuedFromPrevious;
    bool after = chain.back().reply.continuedInNext;
    out.push_back(joined(std::move(chain), {}, before, after));
    chain.clear();
  };
  for (WaitingReply& w : group) {
    if (!chain.empty() && !followsOn(chain.back(), w)) flush();
    chain.push_back(std::move(w));
  }
  flush();
}

}  // namespace

std::vector<WaitingReply> joinSplitAnswers(std::vector<WaitingReply> replies) {
  std::vector<WaitingReply> out;
  std::map<std::string, std::vector<WaitingReply>> numbered, chained;
  // The last part says nothing of going on (SBBSecho's says nothing at all):
  // every message of a robot and subject with a part that does is looked at.
  for (const WaitingReply& w : replies)
    if (subjectPart(w.message.subject) < 1 &&
        (w.reply.continuedInNext || w.reply.continuedFromPrevious))
      chained[answerKey(w)];
  for (WaitingReply& w : replies) {
    if (subjectPart(w.message.subject) >= 1)
      numbered[answerKey(w) + '\n' + w.message.dateTime].push_back(std::move(w));
    else if (auto chain = chained.find(answerKey(w)); chain != chained.end())
      chain->second.push_back(std::move(w));
    else
      out.push_back(std::move(w));
  }
  for (auto& [key, group] : numbered) joinNumbered(std::move(group), out);
  for (auto& [key, group] : chained) joinChained(std::move(group), out);
  return out;
}

std::string missingPartsText(const WaitingReply& reply) {
  std::vector<std::string> parts;
  if (reply.missingBefore) parts.emplace_back("...");
  for (int n : reply.missingParts) parts.push_back(std::to_string(n));
  if (reply.missingAfter) parts.emplace_back("...");
  return joined(parts);
}

bool laterThan(const WaitingReply& a, const WaitingReply& b) {
  MessageDate da = a.date.value_or(MessageDate{}), db = b.date.value_or(MessageDate{});
  if (da != db) return da > db;
  return a.number > b.number;
}

}  // namespace tavimor
