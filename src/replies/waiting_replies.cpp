// Scanning the netmail folder for the current AKA's robot replies.
#include "replies/waiting_replies.h"

#include <algorithm>

#include "netmail/message_address.h"
#include "platform/probes.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// The length test has to come first: for a shorter name, size() - 4 would wrap around and substr
// would throw. It also turns down a bare ".msg", so "2.MSG" passes and ".msg" does not.
bool isMessageName(const std::string& name) {
  return name.size() > 4 &&
         equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".msg");
}

// A file that fails any check gives nullopt, so one bad message never stops the scan of the
// folder.
std::optional<WaitingReply> readWaiting(const Session& session, const std::string& file) {
  std::optional<StoredMessage> message;
  try {
    message = parseStoredMessage(session.fs.readFile(file));
  } catch (...) {
    return std::nullopt;  // unreadable: not offered
  }
  if (!message || message->truncated || !isReplyForAka(session, *message)) return std::nullopt;
  // The message is moved into w here, so the lines below must read w.message and no longer
  // message.
  WaitingReply w{file, std::move(*message), {}, {}, false};
  w.reply = readRobotReply(w.message);
  if (w.reply.kind == ReplyKind::Unknown) return std::nullopt;
  w.date = parseMessageDate(w.message.dateTime);
  w.fileScan = equalsIgnoreCase(w.message.fromUserName, session.aka().FILESCANNAME);
  w.codePage = codePageOfMessage(w.message, codePageOf(session.aka()));
  return w;
}

}  // namespace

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

std::vector<WaitingReply> findWaitingReplies(const Session& session) {
  std::vector<WaitingReply> found;
  const std::string& dir = session.settings.NETMAIL;
  if (!dirExists(session.fs, dir)) return found;
  for (const std::string& name : session.fs.listDirectory(dir)) {
    if (!isMessageName(name)) continue;
    if (std::optional<WaitingReply> w = readWaiting(session, dir + "/" + name))
      found.push_back(std::move(*w));
  }
  // Newest first; a message without a readable date counts as oldest.
  std::stable_sort(found.begin(), found.end(), [](const WaitingReply& a, const WaitingReply& b) {
    // Undated messages all compare as the same default date, so the stable sort leaves them in the
    // order the directory listing gave.
    return a.date.value_or(MessageDate{}) > b.date.value_or(MessageDate{});
  });
  return found;
}

}  // namespace tavimor
