// Scanning the netmail folder for the current AKA's robot replies.
#include "replies/waiting_replies.h"

#include <algorithm>

#include "netmail/message_address.h"
#include "netmail/netmail_base.h"
#include "netmail/netmail_writer.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "replies/split_answers.h"

namespace tavimor {

namespace {

// The length test has to come first: for a shorter name, size() - 4 would wrap around and substr
// would throw. It also turns down a bare ".msg", so "2.MSG" passes and ".msg" does not.
bool isMessageName(const std::string& name) {
  return name.size() > 4 &&
         equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".msg");
}

// The reply that message is, when it is one for the current AKA. One whose
// text goes on past what is read is not offered: its name goes to tooLarge.
std::optional<WaitingReply> waitingReply(const Session& session, std::string file,
                                         std::optional<StoredMessage> message,
                                         std::vector<std::string>* tooLarge) {
  if (!message || !isReplyForAka(session, *message)) return std::nullopt;
  if (message->truncated) {
    if (tooLarge && readRobotReply(*message).kind != ReplyKind::Unknown)
      tooLarge->push_back(std::move(file));
    return std::nullopt;
  }
  WaitingReply w;
  w.file = std::move(file);
  w.message = std::move(*message);
  w.reply = readRobotReply(w.message);
  if (w.reply.kind == ReplyKind::Unknown) return std::nullopt;
  w.date = parseMessageDate(w.message.dateTime);
  w.fileScan = equalsIgnoreCase(w.message.fromUserName, session.aka().FILESCANNAME);
  w.codePage = codePageOfMessage(w.message, codePageOf(session.aka()));
  return w;
}

}  // namespace

std::vector<std::string> WaitingReply::bodyLines() const {
  std::vector<std::string> lines = message.bodyLines;
  for (const ReplyPart& part : laterParts)
    lines.insert(lines.end(), part.message.bodyLines.begin(), part.message.bodyLines.end());
  return lines;
}

bool isReplyForAka(const Session& session, const StoredMessage& message) {
  const AkaSettings& aka = session.aka();
  // Both addresses must parse. An AKA whose own or uplink address cannot be read matches no
  // message at all, rather than every one.
  std::optional<NetAddress> own = parseNetAddress(aka.ORIGADDR);
  std::optional<NetAddress> uplink = parseNetAddress(uplinkAddress(aka));
  return own && uplink && !isReceived(message) &&
         equalsIgnoreCase(message.toUserName, session.settings.SYSOPNAME) &&
         addressMatches(message.to, *own) && addressMatches(message.from, *uplink);
}

namespace {

// The replies among the *.MSG files of a folder.
std::vector<WaitingReply> repliesInFolder(const Session& session, const NetmailArea& area,
                                          std::vector<std::string>* tooLarge) {
  std::vector<WaitingReply> found;
  const std::string& dir = area.path;
  if (!dirExists(session.fs, dir)) return found;
  for (const std::string& name : session.fs.listDirectory(dir)) {
    if (!isMessageName(name)) continue;
    std::optional<StoredMessage> message;
    try {
      message = parseStoredMessage(session.fs.readFile(dir + "/" + name));
    } catch (const RuntimeError&) {
      continue;  // unreadable: not offered
    }
    if (std::optional<WaitingReply> w =
            waitingReply(session, dir + "/" + name, message, tooLarge)) {
      w->area = area;
      w->number = messageNumber(name);
      found.push_back(std::move(*w));
    }
  }
  return found;
}

// The replies among the messages of a base.
std::vector<WaitingReply> repliesInBase(const Session& session, const NetmailArea& area,
                                        std::vector<std::string>* tooLarge) {
  std::vector<WaitingReply> found;
  for (BaseMessage& m : baseMessages(readBaseFiles(session.fs, area))) {
    std::string name = baseMessageName(area, m.number);
    if (std::optional<WaitingReply> w =
            waitingReply(session, name, std::move(m.message), tooLarge)) {
      w->area = area;
      w->number = m.number;
      found.push_back(std::move(*w));
    }
  }
  return found;
}

}  // namespace

std::vector<WaitingReply> findWaitingReplies(const Session& session, std::string* problem,
                                             std::vector<std::string>* tooLarge) {
  NetmailArea area = netmailAreaOf(session.settings, session.currentAka);
  std::vector<WaitingReply> found;
  try {
    found = area.kind == NetmailKind::Msg ? repliesInFolder(session, area, tooLarge)
                                          : repliesInBase(session, area, tooLarge);
  } catch (const RuntimeError& e) {
    if (problem) *problem = e.what();
    return {};
  }
  found = joinSplitAnswers(std::move(found));
  // Newest first; a message without a readable date counts as oldest, and
  // of the messages of one second the one written later has the higher number.
  std::stable_sort(found.begin(), found.end(),
                   [](const WaitingReply& a, const WaitingReply& b) { return laterThan(a, b); });
  return found;
}

}  // namespace tavimor
