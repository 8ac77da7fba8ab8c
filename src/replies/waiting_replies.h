// The robots' replies waiting in the netmail folder for the current AKA:
// addressed to the sysop at this AKA, from its uplink, in the shape of a robot
// reply, and not yet marked as received.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "netmail/message_date.h"
#include "netmail/robot_reply.h"
#include "netmail/stored_message.h"

namespace tavimor {

struct WaitingReply {
  std::string file;  // the message in NETMAIL
  StoredMessage message;
  RobotReply reply;
  std::optional<MessageDate> date;  // none when the header's date cannot be read
  bool fileScan = false;            // from the FileScan robot: about file areas
  // The code page of the text: its CHRS kludge's, else the AKA's CHARSET.
  CodePage codePage = CodePage::Cp437;
};

/// True when message is a reply for the current AKA (see above), kind aside.
bool isReplyForAka(const Session& session, const StoredMessage& message);

/// The waiting replies of the current AKA, newest first; messages that cannot
/// be read are passed over.
std::vector<WaitingReply> findWaitingReplies(const Session& session);

}  // namespace tavimor
