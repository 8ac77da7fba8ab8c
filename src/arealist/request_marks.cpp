// Collecting the marked entries of the table for a request.
#include "arealist/request_marks.h"

namespace tavimor {

namespace {

bool isRequestMark(std::string_view mark) { return mark == "+" || mark == "-"; }

std::vector<Entry> areasMarked(const std::vector<Entry>& areas, const char* mark) {
  std::vector<Entry> result;
  for (const Entry& e : areas)
    if (e.mark == mark) result.push_back(e);
  return result;
}

}  // namespace

std::vector<Entry> RequestMarks::ordered() const { return areasMarked(areas, "+"); }

std::vector<Entry> RequestMarks::cancelled() const { return areasMarked(areas, "-"); }

RequestMarks requestMarks(const Session& session) {
  RequestMarks marks;
  const EntryTable& table = session.table;
  for (int i = 1; i <= table.entryCount(); ++i) {
    EntryView e = table.at(i);
    if (!isRequestMark(e.mark)) continue;
    if (i < session.firstAreaSlot())
      marks.commands.emplace_back(e.name);
    else
      marks.areas.push_back(e.value());
  }
  return marks;
}

}  // namespace tavimor
