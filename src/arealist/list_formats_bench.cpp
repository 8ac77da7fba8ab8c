// Loading a 100,000-area list in each robot's and hub's format, next to the
// plain list reader on a 100,000-line plain list.
#include <benchmark/benchmark.h>

#include "arealist/list_format_samples.h"
#include "arealist/list_formats.h"
#include "arealist/modes.h"
#include "arealist/uplink_list.h"

namespace tavimor {
namespace {

// Builds one large list per format in memory and times how fast it is recognised and read. The
// list builders share tagOf and descriptionOf, so the formats carry the same areas, and where a
// format has marks every seventh area is linked. Each benchmark makes its list before the timed
// loop, so building it is not measured, and reports its speed in areas per second.
constexpr int kAreas = 100000;

// Long tags come to 45 to 49 characters and the others to at most 17, so they fall on either side
// of the 28 columns of crashMailRow and the 24 of the FMail rows.
std::string tagOf(int i) {
  // Every 97th tag is too long for the robots' tag columns.
  return i % 97 == 0 ? "A.VERY.LONG.AREA.TAG.NUMBER." + std::to_string(i) + ".OVER.THE.COLUMN"
                     : "AREA.NUMBER." + std::to_string(i);
}

// The long text has 63 to 67 characters. With its quotes, the shortest tag and the fill it passes
// the 78 columns huskyRow allows, so it wraps.
std::string descriptionOf(int i) {
  // Every 13th description is long enough for husky to wrap it.
  return i % 13 == 0 ? "A rather long description of area number " + std::to_string(i) +
                           " that needs two lines"
                     : "Description of area " + std::to_string(i);
}

std::string plainList() {
  std::string list;
  // The mark stands directly before the tag, with no blank between them.
  for (int i = 0; i < kAreas; ++i)
    list.append(i % 7 == 0 ? "*" : "").append(tagOf(i)).append(" ").append(descriptionOf(i)) +=
        "\r\n";
  return list;
}

std::string crashMailList() {
  std::string list = "This is a list of all available areas at 2:2400/100.0:\r\r Group: Echoes\r\r";
  list += " Tagname                       Description                         KB/week\r";
  list += " ----------------------------  ---------------------------------   -------\r";
  for (int i = 0; i < kAreas; ++i)
    list += samples::crashMailRow(i % 7 == 0 ? '*' : ' ', tagOf(i), descriptionOf(i));
  // The totals are fixed text that fits only 100,000 areas: marking 0, 7, 14 and so on up to
  // 99,995 gives 14,286. The husky and FMail endings repeat them.
  return list + "\rTotally 100000 areas, you are connected to 14286 of them.\r";
}

std::string huskyList() {
  // The heading must say "Available": after "Active" the husky reader would take every area as
  // linked, whatever its flags.
  std::string list = "Available areas for 2:5020/200\r\r";
  for (int i = 0; i < kAreas; ++i)
    list += samples::huskyRow(i % 7 == 0 ? "*S  " : " S  ", tagOf(i), descriptionOf(i));
  return list + "\r'*' = area is active\r\r 100000 area(s) available, 14286 area(s) linked\r";
}

std::string fmailList() {
  // The colon after the address keeps this from counting as husky's heading, since isFtnAddress
  // rejects "2:500/1:".
  std::string list = "Available areas for 2:500/1:\r";
  for (int i = 0; i < kAreas; ++i) {
    if (i % 1000 == 0) list += "\rGroup " + std::to_string(i / 1000) + "\r\r";
    list += samples::fmailListRow(i % 7 == 0 ? '*' : ' ', tagOf(i), descriptionOf(i));
  }
  return list + "\rYou are connected to 14286 of 100000 available areas.\r";
}

std::string jnodeList() {
  const std::string rule = "========== List of echoareas ==========\n";
  std::string list = "Legend: * - subscribed\n\n" + rule;
  for (int i = 0; i < kAreas; ++i)
    list += samples::jnodeRow(i % 7 == 0, tagOf(i), descriptionOf(i));
  // The same rule serves twice: the reader opens the list at the first and closes it at the
  // second.
  return list + rule;
}

std::string sbbsechoList() {
  // This line and the tear line at the end are weak signs of different kinds, worth 1 each. Both
  // are needed to reach the sure score of 2.
  std::string list = "\x01PID: SBBSecho 3.20-Linux\r";
  for (int i = 0; i < kAreas; ++i) list += samples::sbbsechoRow(tagOf(i), 56, descriptionOf(i));
  return list + "--- SBBSecho 3.20-Linux\r";
}

std::string fileBoneList() {
  std::string list = "% FILEBONE.NA\n";
  // This format has no sign function, so recognition rests on the first two rows that
  // isFileBoneRow accepts.
  for (int i = 0; i < kAreas; ++i) list += samples::fileBoneRow(tagOf(i), descriptionOf(i));
  return list;
}

// The loader's reader of plain lists, into the slots of the entry table.
void BM_PlainListReader(benchmark::State& state) {
  const auto list = std::make_shared<const std::string>(plainList());
  for (auto _ : state) {
    EntryTable table = loadTable({list, nullptr, false}, Threads::None);
    benchmark::DoNotOptimize(table.slots().data());
  }
  state.SetItemsProcessed(state.iterations() * kAreas);
}
BENCHMARK(BM_PlainListReader)->Unit(benchmark::kMillisecond);

// Telling the format, reading the areas and copying them into an entry
// table's own text, as the list loading does with a formatted list.
void BM_FormattedList(benchmark::State& state, std::string (*makeList)(), ListFormat format) {
  const std::string list = makeList();
  if (recogniseListFormat(list) != format || readFormattedList(list, format).size() != kAreas)
    state.SkipWithError("the generated list is not read right");
  for (auto _ : state) {
    EntryTable table;
    appendFormattedAreas(table, list, recogniseListFormat(list));
    benchmark::DoNotOptimize(table.slots().data());
  }
  state.SetItemsProcessed(state.iterations() * kAreas);
}
BENCHMARK_CAPTURE(BM_FormattedList, CrashMail, crashMailList, ListFormat::CrashMail)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormattedList, Husky, huskyList, ListFormat::Husky)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormattedList, FMail, fmailList, ListFormat::FMail)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormattedList, JNode, jnodeList, ListFormat::JNode)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormattedList, SBBSecho, sbbsechoList, ListFormat::SBBSecho)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormattedList, FileBone, fileBoneList, ListFormat::FileBone)
    ->Unit(benchmark::kMillisecond);

// Telling that a plain list is plain: what every plain list now costs more.
void BM_RecognisePlainList(benchmark::State& state) {
  const std::string list = plainList();
  // Recognition has no early exit, so each line meets every format's sign test. These tags begin
  // with "A" like two of husky's headings, so they get past its test of the first character.
  for (auto _ : state) benchmark::DoNotOptimize(recogniseListFormat(list));
  state.SetItemsProcessed(state.iterations() * kAreas);
}
BENCHMARK(BM_RecognisePlainList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavimor
