// The traffic plan's areas, orders and figures.
#include "request/traffic_plan.h"

#include <algorithm>
#include <new>

namespace tavimor {

// Packs each area's entry, store kind and path number into a small record, with paths, order days
// and figures in side containers that at() joins again. Areas are added first, then
// keepFirstOfEach sorts them, and only then do positions hold for setOrderedOn, addFigure and
// find. Figures carry no area index: the n-th one added belongs to the n-th area.
void TrafficPlan::add(int entry, const AreaStore& store) {
  // An area is eight bytes: its path's number and the kinds share a word.
  if (paths_.size() >= kMostPaths) throw std::bad_alloc();
  areas_.push_back({static_cast<std::uint32_t>(entry), static_cast<std::uint32_t>(paths_.size()),
                    static_cast<std::uint32_t>(store.kind),
                    static_cast<std::uint32_t>(store.base)});
  paths_.append(store.path);
}

void TrafficPlan::keepFirstOfEach() {
  // The order added breaks ties, so that sorting needs no room of its own.
  auto byEntry = [](const Area& a, const Area& b) {
    return a.entry != b.entry ? a.entry < b.entry : a.path < b.path;
  };
  auto sameEntry = [](const Area& a, const Area& b) { return a.entry == b.entry; };
  std::sort(areas_.begin(), areas_.end(), byEntry);
  // Entries 12, 9, 30, 9 have paths 0 to 3; sorted they are 9/1, 9/3, 12/0, 30/2, and 9/1 is kept.
  // The dropped area's path stays in paths_, so the other path numbers still hold.
  areas_.erase(std::unique(areas_.begin(), areas_.end(), sameEntry), areas_.end());
  areas_.shrink_to_fit();
  paths_.shrink();
  figures_.reserve(areas_.size());
}

void TrafficPlan::setOrderedOn(std::size_t i, const MessageDate& day) {
  ordered_.emplace_back(static_cast<std::uint32_t>(i), day);
}

void TrafficPlan::addFigure(const std::optional<BaseFigure>& figure) {
  Figure f;
  // An absent figure still adds an empty detail and a blank record, so that both containers stay
  // in step with the areas.
  details_.append(figure ? std::string_view(figure->detail) : "");
  if (figure) {
    f.flags = kFigure | (figure->newest ? kNewest : 0);
    // Stored plus one so that 0 means no problem: value 2 becomes 3 << 2 = 12, and at() takes the
    // one off again.
    if (figure->problem)
      f.flags |= static_cast<std::uint8_t>((static_cast<int>(*figure->problem) + 1) << 2);
    f.messages = figure->messages;
    if (const std::optional<MessageDate>& d = figure->newest) {
      f.year = static_cast<std::int16_t>(d->year);
      f.month = static_cast<std::uint8_t>(d->month);
      f.day = static_cast<std::uint8_t>(d->day);
      f.hour = static_cast<std::uint8_t>(d->hour);
      f.minute = static_cast<std::uint8_t>(d->minute);
      f.second = static_cast<std::uint8_t>(d->second);
    }
  }
  figures_.push_back(f);
}

AreaTraffic TrafficPlan::at(std::size_t i) const {
  const Area& a = areas_.at(i);
  AreaTraffic t{
      static_cast<int>(a.entry),
      {static_cast<AreaStore::Kind>(a.kind), static_cast<NetmailKind>(a.base), paths_.at(a.path)},
      std::nullopt,
      std::nullopt};
  auto order = std::lower_bound(ordered_.begin(), ordered_.end(), i,
                                [](const auto& o, std::size_t at) { return o.first < at; });
  // The search stops at the first index not below i, which may belong to a later area.
  if (order != ordered_.end() && order->first == i) t.orderedOn = order->second;
  if (i < figures_.size() && (figures_[i].flags & kFigure)) {
    const Figure& f = figures_[i];
    BaseFigure& figure = t.figure.emplace();
    figure.messages = static_cast<long>(f.messages);
    if (f.flags & kNewest)
      figure.newest = MessageDate{f.year, f.month, f.day, f.hour, f.minute, f.second};
    if (f.flags >> 2) figure.problem = static_cast<FigureProblem>((f.flags >> 2) - 1);
    figure.detail = details_.at(i);
  }
  return t;
}

std::optional<std::size_t> TrafficPlan::find(int entry) const {
  auto it = std::lower_bound(areas_.begin(), areas_.end(), static_cast<std::uint32_t>(entry),
                             [](const Area& a, std::uint32_t e) { return a.entry < e; });
  if (it == areas_.end() || it->entry != static_cast<std::uint32_t>(entry)) return std::nullopt;
  return static_cast<std::size_t>(it - areas_.begin());
}

}  // namespace tavimor
