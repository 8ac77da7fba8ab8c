// The entry table's slots and the texts they look into.
#include "arealist/entry_table.h"

#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

#include "arealist/uplink_list.h"

namespace tavimor {

namespace {

// Every byte as a one-character string, for the marks' views.
constexpr std::array<char, 256> kMarkChars = [] {
  std::array<char, 256> chars{};
  for (std::size_t c = 0; c < chars.size(); ++c) chars[c] = static_cast<char>(c);
  return chars;
}();

// The sizes lie after texts of any length, so an address here may be unaligned; memcpy reads it
// where a cast pointer could not.
std::uint32_t readSize(const char* at) {
  std::uint32_t size = 0;
  std::memcpy(&size, at, sizeof size);
  return size;
}

// True when text lies within content.
bool liesIn(std::string_view content, std::string_view text) {
  // Compared as integers, since text may point into another object, where ordering the pointers
  // themselves is unspecified.
  auto begin = reinterpret_cast<std::uintptr_t>(content.data());
  auto at = reinterpret_cast<std::uintptr_t>(text.data());
  return at >= begin && at + text.size() <= begin + content.size();
}

void appendSize(std::string& to, std::size_t size) {
  auto n = static_cast<std::uint32_t>(size);
  to.append(reinterpret_cast<const char*>(&n), sizeof n);
}

}  // namespace

// Without the cast a char above 127 could be negative and index before the array.
std::string_view markText(char c) { return {&kMarkChars[static_cast<unsigned char>(c)], 1}; }

EntrySlot EntrySlot::listed(std::string_view list, const AreaView& area) {
  EntrySlot slot;
  // The name must be a view into list, and its offset must fit in 30 bits, as the two above are
  // flags.
  slot.at = static_cast<std::uint32_t>(area.name.data() - list.data());
  slot.nameSize = static_cast<std::uint8_t>(area.name.size());
  slot.mark = area.mark;
  // A description that is not in the list is the one every area without
  // its own gets.
  if (!liesIn(list, area.description)) {
    slot.at |= kNoDescription;
    return slot;
  }
  // For " *LINKED     Linked area" the name starts at 2 and is 6 long, the description starts at
  // 13, so the gap is 5.
  slot.gap =
      static_cast<std::uint8_t>(area.description.data() - area.name.data() - area.name.size());
  slot.descriptionSize = static_cast<std::uint8_t>(area.description.size());
  return slot;
}

EntryView EntryTable::viewOf(const EntrySlot& slot) const {
  // Drops both flag bits, leaving the offset.
  std::size_t at = slot.at & EntrySlot::kOffset;
  if (slot.at & EntrySlot::kOwnText) {
    const char* p = own_.data() + at;
    // An own entry is two four-byte sizes, then the name, then the description: with a name of 2
    // bytes the description starts at p + 10.
    std::uint32_t nameSize = readSize(p), descriptionSize = readSize(p + 4);
    return {markText(slot.mark), {p + 8, nameSize}, {p + 8 + nameSize, descriptionSize}};
  }
  const char* name = list_->data() + at;
  std::string_view description = kNoDescription;
  if (!(slot.at & EntrySlot::kNoDescription))
    description = {name + slot.nameSize + slot.gap, slot.descriptionSize};
  return {markText(slot.mark), {name, slot.nameSize}, description};
}

const EntryView EntryTable::at(int i) const {
  // Entry 0 becomes a huge index here, so at() throws for it as it does past the end.
  return viewOf(slots_.at(static_cast<std::size_t>(i - 1)));
}

void EntryTable::setMark(int i, char mark) {
  slots_.at(static_cast<std::size_t>(i - 1)).mark = mark;
}

void EntryTable::append(const AreaView& area) {
  // The own text is reached through 30 bits of the slot.
  if (own_.size() + 8 + area.name.size() + area.description.size() > EntrySlot::kOffset)
    throw std::bad_alloc();
  EntrySlot slot;
  // Taken before anything is appended, so it points at the sizes. Being an offset, it stays good
  // when own_ grows and moves, while views handed out earlier do not.
  slot.at = static_cast<std::uint32_t>(own_.size()) | EntrySlot::kOwnText;
  slot.mark = area.mark;
  appendSize(own_, area.name.size());
  appendSize(own_, area.description.size());
  own_.append(area.name).append(area.description);
  slots_.push_back(slot);
}

void EntryTable::append(const Entry& entry) {
  // An empty mark becomes a blank; of a longer one only the first character is kept.
  append(AreaView{entry.mark.empty() ? ' ' : entry.mark[0], entry.name, entry.description});
}

void EntryTable::clear() { readFrom(nullptr); }

// The slots go together with the old list, because their offsets mean nothing in other content.
void EntryTable::readFrom(std::shared_ptr<const std::string> content) {
  list_ = std::move(content);
  own_.clear();
  slots_.clear();
}

}  // namespace tavimor
