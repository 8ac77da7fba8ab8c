// Fuzz target: the *.MSG reader and the reply recognition. A message read
// has its header's name fields as they stand and at most the capped text;
// setting the Received bit changes the attribute word and nothing else.
#include "netmail/stored_message.h"

#include <utility>

#include "fuzz_target.h"
#include "netmail/robot_reply.h"

namespace {

constexpr std::size_t kAttributeOffset = 186;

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
  // Each name field is the header's bytes up to its first NUL, control bytes kept.
  const std::pair<const std::string*, std::size_t> fields[] = {
      {&message->fromUserName, 0}, {&message->toUserName, 36}, {&message->subject, 72}};
  for (const auto& [field, offset] : fields)
    FUZZ_CHECK(
        data.substr(offset, field->size()) == *field && field->find('\0') == std::string::npos,
        fuzz::printable(*field));
  FUZZ_CHECK(message->text.size() <= kMaxMessageTextBytes, "text over the cap");
  FUZZ_CHECK(!(message->terminated && message->truncated), "terminated and truncated");
  std::optional<StoredMessage> received = parseStoredMessage(*marked);
  FUZZ_CHECK(received && isReceived(*received), "Received bit not read back");
  RobotReply reply = readRobotReply(*message);
  FUZZ_CHECK(reply.kind == ReplyKind::RequestOutcome || reply.outcomes.empty(),
             "outcomes of a reply that is no outcome");
}
