// The kinds of netmail base as tavimor.cfg names them and the disk shows
// them: the extensions of their files, and the file that tells a base is there.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/file_system.h"

namespace tavimor {

/// The extensions of a JAM base's files, each after the base's path.
struct JamExtensions {
  const char* header;    // the base header and the message headers
  const char* text;      // the message texts
  const char* index;     // an entry a message
  const char* lastRead;  // each reader's last message read
};
inline constexpr JamExtensions kJamExtensions{".jhr", ".jdt", ".jdx", ".jlr"};

/// The extensions of a Squish base's files, each after the base's path.
struct SquishExtensions {
  const char* data;   // the base header and the message frames
  const char* index;  // an entry a message
};
inline constexpr SquishExtensions kSquishExtensions{".sqd", ".sqi"};

/// A kind of netmail base as tavimor.cfg names it and the disk shows it.
struct BaseKind {
  NetmailKind kind;
  std::string_view type;  // the NETMAILTYPE that names it
  const char* locked;     // there once the base is; the tossers lock its first byte
};
inline constexpr BaseKind kJamKind{NetmailKind::Jam, "JAM", kJamExtensions.header};
inline constexpr BaseKind kSquishKind{NetmailKind::Squish, "SQUISH", kSquishExtensions.data};
/// Every kind of base, in the order NETMAIL's files are looked for.
inline constexpr std::array<const BaseKind*, 2> kBaseKinds{&kJamKind, &kSquishKind};

/// The kind of base NETMAILTYPE type names; nullptr for MSG, none or an unknown one.
const BaseKind* baseKindNamed(std::string_view type);
/// The kinds of base whose locked file is at path (a base's path), in the
/// order of kBaseKinds.
std::vector<const BaseKind*> baseKindsAt(FileSystem& fs, const std::string& path);

}  // namespace tavimor
