// The entry table: the rows of the list, each kept in eight bytes that say
// where its texts lie, in the uplink list's content as read or in the
// table's own text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

/// One row of the list as a value: a robot command or an uplink area. The
/// texts are held without padding; the screen and the files pad them where
/// they need to.
struct Entry {
  std::string mark;         // " ", "*", "#", "~", "+", "-"
  std::string name;         // the whole tag: no blank, no control character
  std::string description;  // whole, no trailing blank (the screen shows 36); empty for a command

  bool operator==(const Entry&) const = default;
};

/// One row of a table as it gives it: views into the table's texts, valid
/// while the table is neither changed nor dropped.
struct EntryView {
  std::string_view mark;  // one character, as Entry::mark
  std::string_view name;
  std::string_view description;

  EntryView() = default;
  EntryView(std::string_view m, std::string_view n, std::string_view d)
      : mark(m), name(n), description(d) {}
  /// The view of entry, which must outlive it.
  EntryView(const Entry& entry)  // NOLINT: an entry is read as its view
      : EntryView(entry.mark, entry.name, entry.description) {}

  Entry value() const { return {std::string(mark), std::string(name), std::string(description)}; }
};

/// An area of a plain list as read, its texts views into the list's content:
/// what the entry of the area holds.
struct AreaView {
  char mark = ' ';
  std::string_view name;
  std::string_view description;  // whole, no trailing blanks or TABs
};

/// An entry as the table keeps it. An entry of the list's content has its
/// name at `at` in the content, its description `gap` bytes after the name
/// (both within one line, which is never longer than 255); any other has
/// its sizes and texts at `at` in the table's own text.
struct EntrySlot {
  std::uint32_t at = 0;  // with kOwnText or kNoDescription among its top bits
  std::uint8_t nameSize = 0;
  std::uint8_t gap = 0;
  std::uint8_t descriptionSize = 0;
  char mark = ' ';

  static constexpr std::uint32_t kOwnText = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kNoDescription = std::uint32_t{1} << 30;
  static constexpr std::uint32_t kOffset = kNoDescription - 1;

  /// The slot of area, whose texts are views into list (a line of at most 255 bytes).
  static EntrySlot listed(std::string_view list, const AreaView& area);
};

/// Entries 1..entryCount(); the command entries of the mode come first.
class EntryTable {
 public:
  int entryCount() const { return static_cast<int>(slots_.size()); }
  /// Entry i (1-based); throws std::out_of_range past the ends.
  const EntryView at(int i) const;  // const: a mark is set with setMark
  /// Gives entry i (1-based) the mark.
  void setMark(int i, char mark);
  /// Appends entry, its texts copied into the table's own text.
  void append(const Entry& entry);
  void append(const AreaView& area);
  /// No entries and no list; the room of both is kept for the next table.
  void clear();

  /// The uplink list's content as the table was read from it (nothing when
  /// the table comes from no file); the areas read from it look into it.
  const std::shared_ptr<const std::string>& list() const { return list_; }
  /// Makes content the list the table was read from, its entries dropped
  /// (their room kept).
  void readFrom(std::shared_ptr<const std::string> content);
  /// The slots, for the loader that lays a list's areas out in them.
  std::vector<EntrySlot>& slots() { return slots_; }
  const std::vector<EntrySlot>& slots() const { return slots_; }

 private:
  EntryView viewOf(const EntrySlot& slot) const;

  std::shared_ptr<const std::string> list_;
  std::string own_;  // sizes and texts of the entries not in list_
  std::vector<EntrySlot> slots_;
};

/// The mark character c as a one-character view (into a static table).
std::string_view markText(char c);

}  // namespace tavimor
