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
/// an open-addressing table of places in the content (or in a copy of the
/// names of a robot's reply), eight bytes a slot, so that a large list costs
/// no allocation per name. The content must outlive it.
class OwnListNames {
 public:
  OwnListNames(std::string_view content, bool fileScanMode);
  /// Copies of names.
  explicit OwnListNames(const std::vector<std::string_view>& names);
  OwnListNames(const OwnListNames&) = delete;
  OwnListNames& operator=(const OwnListNames&) = delete;
  OwnListNames(OwnListNames&&) = default;
  OwnListNames& operator=(OwnListNames&&) = default;

  /// True when name is one of the names, byte for byte.
  bool contains(std::string_view name) const;

 private:
  // Where a name lies in the names' text, its size and the high bits of its hash.
  struct Slot {
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;
    std::uint32_t at = kFree;
    std::uint16_t size = 0;
    std::uint16_t hash = 0;
  };
  // Copies names into owned_ and takes them.
  void own(const std::vector<std::string_view>& names);
  // Room for count names, at most two thirds of the slots taken.
  void layOut(std::size_t count);
  // Where a name of hash is first looked for, and the slot after i.
  std::size_t firstSlot(std::size_t hash) const;
  std::size_t nextSlot(std::size_t i) const;
  // Takes name, which lies in text().
  void insert(std::string_view name);
  std::string_view text() const { return copied_ ? std::string_view(owned_) : content_; }

  std::string_view content_;  // the list's content, where the names of a plain list lie
  std::string owned_;         // copies of names, one after another
  bool copied_ = false;       // the names lie in owned_
  std::vector<Slot> slots_;   // a power of two of them
};

/// Marks '*' every entry (command entries too) that names lists.
void markOwnListNames(EntryTable& table, const OwnListNames& names);

/// An own subscription list as read: its content and, once asked for, its
/// names, which look into it. The first page at start-up and the whole
/// table after it share them.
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
/// The own subscription list of the current AKA in the mode, its names not
/// gathered yet; nullptr when none is named or the file is not there.
std::shared_ptr<const OwnList> readOwnList(Session& session, bool fileScanMode);

}  // namespace tavimor
