// Open addressing over entry numbers, probing linearly.
#include "request/table_tags.h"

#include <algorithm>

namespace tavimor {

namespace {

// Finds an area's entry number by hashing its tag into a power-of-two array and walking on from
// there to a match or a free slot. The constructor fills the array once and lookups repeat the
// same walk, so hashing and comparing must fold letters alike. The slots hold only numbers; the
// names are read from the table each time.
char folded(char c, bool caseBlind) {
  return caseBlind && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

TableTags::TableTags(const Session& session, bool caseBlind)
    : table_(session.table), caseBlind_(caseBlind) {
  // Twice as many slots as entries keeps some free, without which the probe for an absent tag
  // would never end.
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(table_.entryCount())) size *= 2;
  slots_.assign(size, 0);
  for (int i = session.firstAreaSlot(); i <= table_.entryCount(); ++i) {
    std::string_view name = table_.at(i).name;
    std::size_t at = hashOf(name) & (size - 1);
    while (slots_[at] != 0 && !same(table_.at(slots_[at]).name, name)) at = (at + 1) & (size - 1);
    // A tag met again ends its probe on the earlier entry, which stays.
    if (slots_[at] == 0) slots_[at] = i;
  }
}

int TableTags::entryOf(std::string_view tag) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hashOf(tag) & mask; slots_[at] != 0; at = (at + 1) & mask)
    if (same(table_.at(slots_[at]).name, tag)) return slots_[at];
  return 0;
}

std::size_t TableTags::hashOf(std::string_view tag) const {
  std::size_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : tag) h = (h ^ static_cast<unsigned char>(folded(c, caseBlind_))) * 1099511628211ull;
  return h;
}

bool TableTags::same(std::string_view a, std::string_view b) const {
  auto sameChar = [this](char x, char y) { return folded(x, caseBlind_) == folded(y, caseBlind_); };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameChar);
}

}  // namespace tavimor
