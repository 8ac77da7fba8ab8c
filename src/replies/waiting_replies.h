// The robots' replies waiting in the netmail folder for the current AKA:
// addressed to the sysop at this AKA, from its uplink, in the shape of a robot
// reply, and not yet marked as received.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "netmail/message_base.h"
#include "netmail/message_date.h"
#include "netmail/robot_reply.h"
#include "netmail/stored_message.h"

namespace tavimor {

/// One message of a robot's answer.
struct ReplyPart {
  std::string file;  // a file of the folder, or the base's name, '#', its number
  long number = 0;   // its number: in a base, or of its *.MSG file's name (0: none)
  StoredMessage message;
};

/// A robot's answer: one message, or the parts of one split over several
/// messages joined.
struct WaitingReply {
  std::string
      file;  // the (first) message: a file of the folder, or the base's name, '#', its number
  NetmailArea area;  // where it is
  long number = 0;   // the (first) message's number: in a base, or of its file's name (0: none)
  StoredMessage message;            // the (first) message
  RobotReply reply;                 // what the answer is, read from all its parts' text
  std::optional<MessageDate> date;  // none when the header's date cannot be read
  bool fileScan = false;            // from the FileScan robot: about file areas
  // The code page of the text: its CHRS kludge's, else the AKA's CHARSET.
  CodePage codePage = CodePage::Cp437;
  // A split answer: its first part's place in it (1 for a whole answer), the
  // parts after the first that are here, in their order, and what is not
  // here yet: the numbers missing among them, parts before the first or
  // after the last still to come.
  int firstPart = 1;
  std::vector<ReplyPart> laterParts;
  std::vector<int> missingParts;
  bool missingBefore = false, missingAfter = false;

  /// True when every part of the answer is here.
  bool complete() const { return missingParts.empty() && !missingBefore && !missingAfter; }
  /// The text lines of every part here, in order.
  std::vector<std::string> bodyLines() const;
};

/// True when message is a reply for the current AKA (see above), kind aside.
bool isReplyForAka(const Session& session, const StoredMessage& message);

/// The waiting replies of the current AKA, newest first (replies of one
/// second by their number, the higher first), the parts of a split answer
/// joined into one; messages that cannot be read are passed over. A base that
/// cannot be read gives none, and the error's report goes to problem where
/// that is given. A reply whose text is longer than kMaxMessageTextBytes is
/// not offered; its name goes to tooLarge where that is given.
std::vector<WaitingReply> findWaitingReplies(const Session& session, std::string* problem = nullptr,
                                             std::vector<std::string>* tooLarge = nullptr);

}  // namespace tavimor
