// Fuzz target: the *.MSG reader and the reply recognition. A message read
// has header fields without control bytes and at most the capped text;
// setting the Received bit changes the attribute word and nothing else.
#include "netmail/stored_message.h"

#include "fuzz_target.h"
#include "netmail/robot_reply.h"

namespace {

constexpr std::size_t kAttributeOffset = 186;

bool hasControlByte(const std::string& field) {
  for (char c : field)
    if (c >= 1 && c <= 31) return true;
  return false;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(stored_message) {
  using namespace tavimor;
  std::optional<StoredMessage> message = parseStoredMessage(data);
  std::optional<std::string> marked = withReceivedBit(data);
  FUZZ_CHECK(message.has_value() <= marked.has_value(), "read but not markable");
  if (marked) {
    FUZZ_CHECK(marked->size() == data.size(), "size changed");
    std::string expected(data);
    expected.replace(kAttributeOffset, 2, *marked, kAttributeOffset, 2);
    FUZZ_CHECK(*marked == expected, "bytes besides the attribute word changed");
  }
  if (!message) return;
  for (const std::string* field :
       {&message->fromUserName, &message->toUserName, &message->subject, &message->dateTime})
    FUZZ_CHECK(!hasControlByte(*field), fuzz::printable(*field));
  FUZZ_CHECK(message->text.size() <= kMaxMessageTextBytes, "text over the cap");
  FUZZ_CHECK(!(message->terminated && message->truncated), "terminated and truncated");
  std::optional<StoredMessage> received = parseStoredMessage(*marked);
  FUZZ_CHECK(received && isReceived(*received), "Received bit not read back");
  RobotReply reply = readRobotReply(*message);
  FUZZ_CHECK(reply.kind == ReplyKind::RequestOutcome || reply.outcomes.empty(),
             "outcomes of a reply that is no outcome");
}
