// Loading a large uplink list and applying a large own subscription list.
#include <benchmark/benchmark.h>

#include "arealist/modes.h"
#include "arealist/own_list.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

constexpr int kListLines = 100000;
constexpr int kOwnNames = 50000;

// AKA 1 with a 100,000-line uplink list (areas, every 50th line a comment)
// and an own list naming every second area.
struct BigLists : test::SessionFixture {
  BigLists() {
    std::string list, own;
    for (int i = 0; i < kListLines; ++i) {
      std::string n = std::to_string(i);
      if (i % 50 == 49) {
        list.append("; section ").append(n).append("\r\n");
        continue;
      }
      if (i % 7 == 0) list += '*';
      list.append("AREA.NUMBER.").append(n).append(" [mod] \"Description of ").append(n);
      list.append("\"\r\n");
    }
    for (int i = 0; i < kOwnNames; ++i) {
      own.append("AREA.NUMBER.").append(std::to_string(2 * i)).append(" x\r\n");
    }
    fs.write("AREAS.LST", list);
    fs.write("MY.LST", own);
    session.aka().AREAFIXLIST = "AREAS.LST";
    session.aka().MYECHOLIST = "MY.LST";
  }
};

void BM_LoadUplinkList(benchmark::State& state) {
  BigLists f;
  for (auto _ : state) {
    switchToAreaFixMode(f.session);
    benchmark::DoNotOptimize(f.session.table.slots().data());
  }
  state.SetItemsProcessed(state.iterations() * kListLines);
}
BENCHMARK(BM_LoadUplinkList)->Unit(benchmark::kMillisecond);

void BM_ApplyOwnList(benchmark::State& state) {
  BigLists f;
  switchToAreaFixMode(f.session);
  const std::string own = f.fs.read("MY.LST");
  for (auto _ : state) {
    markOwnListNames(f.session.table, OwnListNames(own, false));
    benchmark::DoNotOptimize(f.session.table.slots().data());
  }
  state.SetItemsProcessed(state.iterations() * kOwnNames);
}
BENCHMARK(BM_ApplyOwnList)->Unit(benchmark::kMillisecond);

void BM_LoadAndApply(benchmark::State& state) {
  BigLists f;
  for (auto _ : state) {
    loadFirstTable(f.session);
    benchmark::DoNotOptimize(f.session.table.slots().data());
  }
}
BENCHMARK(BM_LoadAndApply)->Unit(benchmark::kMillisecond);

// The areas of a 100,000-line list as views, in the shape the lists are
// written in most: padded names, blank or '*' before them.
void BM_PlainAreaViews(benchmark::State& state) {
  std::string list;
  for (int i = 0; i < kListLines; ++i) {
    std::string name = "AREA.NUMBER." + std::to_string(i);
    name.resize(24, ' ');
    list.append(i % 7 == 0 ? "*" : " ").append(name).append(" Discussion area number ");
    list.append(std::to_string(i)).append(" of the node\r\n");
  }
  for (auto _ : state) benchmark::DoNotOptimize(readPlainAreaViews(list, false).data());
  state.SetItemsProcessed(state.iterations() * kListLines);
}
BENCHMARK(BM_PlainAreaViews)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavimor
