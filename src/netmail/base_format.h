// One table per kind of netmail base (JAM, Squish): how a base's files are
// read, its messages listed, a message appended or marked received, and what
// a new empty base is made of.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "config/base_kinds.h"
#include "netmail/jam_base.h"
#include "netmail/message_base.h"
#include "netmail/squish_base.h"
#include "netmail/stored_message.h"
#include "platform/file_system.h"

namespace tavimor {

/// The contents of a base's files, as its kind holds them.
using BaseContent = std::variant<JamFiles, SquishFiles>;

/// A file of a new base: its extension and its content.
struct NewBaseFile {
  const char* extension;
  std::string content;
};

/// What is done with the bases of one kind: path is a base's path without
/// an extension, content is of this kind. Nothing but read touches a file.
struct BaseFormat {
  const BaseKind& kind;  // its NETMAILTYPE, the file the tossers lock
  /// The base's files, the index first: what an index entry read refers to
  /// was written before it. A missing file reads as empty.
  BaseContent (*read)(FileSystem& fs, const std::string& path);
  /// A new empty base, made at created (seconds since 1970, local time).
  BaseContent (*newBase)(const std::string& path, std::uint32_t created);
  /// The files of the new base content, in the order they are made: the one
  /// that is locked (and tells the base is there) last.
  std::vector<NewBaseFile> (*newFiles)(const BaseContent& content);
  /// The messages of the base (readJamBase, readSquishBase).
  std::vector<BaseMessage> (*messages)(const BaseContent& content);
  /// The writes that append message (appendToJam, appendToSquish).
  BaseChange (*append)(const BaseContent& content, const std::string& path,
                       const StoredMessage& message);
  /// The writes that mark message number received (markJamReceived, markSquishReceived).
  BaseChange (*markReceived)(const BaseContent& content, const std::string& path, long number);
};

/// The format of the bases of kind. Throws std::invalid_argument for a
/// folder of *.MSG files.
const BaseFormat& baseFormatOf(NetmailKind kind);

}  // namespace tavimor
