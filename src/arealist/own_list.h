// The sysop's own subscription list: marks the entries it names with '*'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arealist/session.h"
#include "arealist/uplink_list.h"

namespace tavimor {

/// The names of an own subscription list's content, in file order: of a
/// robot's reply the areas it shows as linked (copies of them in owned); of a
/// plain list every name, where a dash line takes back the name added last
/// (none when nothing was added yet), as views into content.
std::vector<std::string_view> ownListNames(std::string_view content, bool fileScanMode,
                                           std::vector<std::string>& owned);

/// The names an own subscription list's content marks, ready to be looked up:
/// an open-addressing table of views into the content (or into the names of
/// a robot's reply), so that a large list costs no allocation per name. The
/// content must outlive it.
class OwnListNames {
 public:
  OwnListNames(std::string_view content, bool fileScanMode);
  /// The names themselves, which must outlive it.
  explicit OwnListNames(const std::vector<std::string_view>& names);
  OwnListNames(const OwnListNames&) = delete;
  OwnListNames& operator=(const OwnListNames&) = delete;
  OwnListNames(OwnListNames&&) = default;
  OwnListNames& operator=(OwnListNames&&) = default;

  /// True when name is one of the names, byte for byte.
  bool contains(std::string_view name) const;

 private:
  // 16 bytes, so that a large table misses the caches less.
  struct Slot {
    const char* data = nullptr;  // null for a free slot
    std::uint32_t size = 0;
    std::uint32_t hash = 0;  // the low bits of the name's hash
    std::string_view name() const { return {data, size}; }
  };
  void fill(const std::vector<std::string_view>& names);
  void insert(std::string_view name);

  std::vector<std::string> owned_;  // the names of a robot's reply; views look into them
  std::vector<Slot> slots_;         // a power of two, at most half of them taken
};

/// Marks '*' every entry (command entries too) that names lists.
void markOwnListNames(EntryTable& table, const OwnListNames& names);

/// An own subscription list as read: its content and, once asked for, its
/// names, which look into it. A table read again from the same content uses
/// the names gathered before.
class OwnList {
 public:
  OwnList(std::string content, bool fileScanMode)
      : content_(std::move(content)), fileScanMode_(fileScanMode) {}
  OwnList(const OwnList&) = delete;
  OwnList& operator=(const OwnList&) = delete;

  const std::string& content() const { return content_; }
  bool fileScanMode() const { return fileScanMode_; }
  /// The names, gathered at the first call (by one thread; others wait for it).
  const OwnListNames& names() const;

 private:
  const std::string content_;
  const bool fileScanMode_;
  mutable std::once_flag gathered_;
  mutable std::optional<OwnListNames> names_;
};

/// The content of the own subscription list of the current AKA in the mode,
/// or nothing when none is named or the file is not there.
std::optional<std::string> readOwnListContent(Session& session, bool fileScanMode);
/// The own subscription list of the current AKA in the mode: the session's
/// (names gathered already) when the file holds the same content, else the
/// one read; nullptr when none is named or the file is not there.
std::shared_ptr<const OwnList> readOwnList(Session& session, bool fileScanMode);

}  // namespace tavimor
