// Reading the own subscription list and marking the entries it names.
#include "arealist/own_list.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "arealist/list_formats.h"
#include "platform/memory.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

// The areas of a robot's reply that the sysop carries: those it shows as
// linked (every area of a linked-areas reply is). SBBSecho's replies never say,
// so all of its areas count: only its linked-areas reply is worth saving as
// an own list.
std::vector<std::string> linkedNames(const std::vector<ListedArea>& areas, ListFormat format) {
  std::vector<std::string> names;
  for (const ListedArea& area : areas)
    if (area.mark == '*' || format == ListFormat::SBBSecho) names.push_back(area.name);
  return names;
}

// The names of a plain own list, as views into its content.
std::vector<std::string_view> plainListNames(std::string_view content, bool fileScanMode) {
  std::vector<std::string_view> names;
  DosLines lines(content);
  for (std::string_view line; lines.next(line);) {
    ListLineName parsed = scanListLineName(line, fileScanMode);
    if (parsed.kind == LineKind::Listed) {
      names.push_back(parsed.name);
    } else if (parsed.kind == LineKind::Dash && !names.empty()) {
      names.pop_back();
    }
  }
  return names;
}

}  // namespace

std::vector<std::string_view> ownListNames(std::string_view content, bool fileScanMode,
                                           std::vector<std::string>& owned) {
  ListFormat format = recogniseListFormat(content);
  if (format == ListFormat::Plain) return plainListNames(content, fileScanMode);
  owned = linkedNames(readFormattedList(content, format), format);
  return std::vector<std::string_view>(owned.begin(), owned.end());
}

OwnListNames::OwnListNames(std::string_view content, bool fileScanMode) : content_(content) {
  ListFormat format = recogniseListFormat(content);
  if (format != ListFormat::Plain) {
    std::vector<std::string> linked = linkedNames(readFormattedList(content, format), format);
    own(std::vector<std::string_view>(linked.begin(), linked.end()));
    return;
  }
  layOut(lineCount(content));
  // A dash line takes back the name before it, so the names of FileScan
  // mode are gathered first; in AreaFix mode each is taken as it is read.
  if (fileScanMode) {
    for (std::string_view name : plainListNames(content, true)) insert(name);
    return;
  }
  DosLines lines(content);
  for (std::string_view line; lines.next(line);) {
    ListLineName parsed = scanListLineName(line, false);
    if (parsed.kind == LineKind::Listed) insert(parsed.name);
  }
}

OwnListNames::OwnListNames(const std::vector<std::string_view>& names) { own(names); }

void OwnListNames::own(const std::vector<std::string_view>& names) {
  copied_ = true;
  std::vector<std::pair<std::size_t, std::size_t>> places;
  // No name of a list is this long (a line holds 255 bytes).
  for (std::string_view name : names) {
    if (name.size() > 0xFFFF) continue;
    places.emplace_back(owned_.size(), name.size());
    owned_.append(name);
  }
  layOut(places.size());
  for (auto [at, size] : places) insert(std::string_view(owned_).substr(at, size));
}

void OwnListNames::layOut(std::size_t count) {
  std::size_t size = std::max<std::size_t>(16, count + count / 2);
  reserveLarge(slots_, size);
  slots_.assign(size, Slot{});
}

namespace {

std::uint16_t highBits(std::size_t hash) { return static_cast<std::uint16_t>(hash >> 48); }

}  // namespace

// The low bits of the hash spread over the slots, of any number.
std::size_t OwnListNames::firstSlot(std::size_t hash) const {
  return static_cast<std::size_t>(((hash & 0xFFFFFFFFu) * slots_.size()) >> 32);
}

std::size_t OwnListNames::nextSlot(std::size_t i) const {
  return i + 1 == slots_.size() ? 0 : i + 1;
}

void OwnListNames::insert(std::string_view name) {
  std::size_t hash = std::hash<std::string_view>{}(name);
  std::string_view text = this->text();
  for (std::size_t i = firstSlot(hash);; i = nextSlot(i)) {
    Slot& slot = slots_[i];
    if (slot.at == Slot::kFree) {
      slot = {static_cast<std::uint32_t>(name.data() - text.data()),
              static_cast<std::uint16_t>(name.size()), highBits(hash)};
      return;
    }
    if (slot.hash == highBits(hash) && text.substr(slot.at, slot.size) == name) return;
  }
}

bool OwnListNames::contains(std::string_view name) const {
  std::size_t hash = std::hash<std::string_view>{}(name);
  std::string_view text = this->text();
  for (std::size_t i = firstSlot(hash);; i = nextSlot(i)) {
    const Slot& slot = slots_[i];
    if (slot.at == Slot::kFree) return false;
    if (slot.hash == highBits(hash) && slot.size == name.size() &&
        text.substr(slot.at, slot.size) == name)
      return true;
  }
}

void markOwnListNames(EntryTable& table, const OwnListNames& names) {
  for (int i = 1; i <= table.entryCount(); ++i) {
    EntryView entry = table.at(i);
    if (entry.mark != "*" && names.contains(entry.name)) table.setMark(i, '*');
  }
}

const OwnListNames& OwnList::names() const {
  std::call_once(gathered_, [this] { names_.emplace(content_, fileScanMode_); });
  return *names_;
}

std::shared_ptr<const OwnList> readOwnList(Session& session, bool fileScanMode) {
  std::optional<std::string> content = readOwnListContent(session, fileScanMode);
  if (!content) return nullptr;
  return std::make_shared<const OwnList>(std::move(*content), fileScanMode);
}

std::optional<std::string> readOwnListContent(Session& session, bool fileScanMode) {
  const std::string& name = fileScanMode ? session.aka().MYFILESCANLIST : session.aka().MYECHOLIST;
  if (!fileExists(session.fs, name)) return std::nullopt;
  return session.fs.readFile(name);
}

}  // namespace tavimor
