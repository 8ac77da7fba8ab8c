// What the JAM and Squish netmail bases have in common: the messages read
// from a base's files, the writes that change a base in place, and the check
// that no two messages share bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "netmail/stored_message.h"
#include "platform/commit.h"

namespace tavimor {

/// A message of a base.
struct BaseMessage {
  long number = 0;        // the number the tossers give it in the base
  StoredMessage message;  // attribute: the *.MSG bits the base's own attributes stand for
};

/// The writes that change a base. The hidden ones leave it reading as before
/// (data nothing refers to yet): they are written and synced first. The
/// reveal ones make the change visible, in the order given; the base reads
/// right after each of them.
struct BaseChange {
  std::vector<InPlaceWrite> hidden;
  std::vector<InPlaceWrite> reveal;
  long number = 0;  // an appended message's number
};

/// A base whose files cannot be what they claim; what() says why, without
/// the base's name.
class DamagedBase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The bytes of a base's file from begin up to end, that one message holds.
struct FileSpan {
  std::uint64_t begin = 0, end = 0;
};

/// Throws DamagedBase(why) when two of spans share a byte: a change of one
/// message would change another.
void checkApart(std::vector<FileSpan> spans, const char* why);

}  // namespace tavimor
