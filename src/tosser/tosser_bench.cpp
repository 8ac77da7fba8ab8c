// Time of the Squish configuration update for growing configurations: the
// number of cancelled and ordered areas grows with the file (1 % each).
#include <benchmark/benchmark.h>

#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

std::string squishConfig(int lines) {
  std::string config;
  for (int i = 0; i < lines; ++i) {
    std::string number = sixDigits(static_cast<std::uint16_t>(i % 65536));
    config += "EchoArea AREA." + std::to_string(i) + "      C:\\SQUISH\\AR" + number +
              "   -$  -$d14       2:240/5\r\n";
  }
  return config;
}

// Arguments: lines of the configuration, areas cancelled (and as many ordered).
void BM_SquishUpdate(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const int changes = static_cast<int>(state.range(1));
  const std::string config = squishConfig(lines);
  test::TosserSession t;
  t.session.settings.SQUISHPATH = "SQUISH.CFG";
  t.session.settings.DAYSTOKEEP = "14";
  for (int i = 0; i < changes; ++i) {
    t.area("AREA." + std::to_string(i * (lines / changes)), "-");
    t.area("NEW.AREA." + std::to_string(i), "+");
  }
  for (auto _ : state) {
    state.PauseTiming();
    t.fs.write("SQUISH.CFG", config);
    t.fs.write("AREASQ.DAT", "0");
    state.ResumeTiming();
    t.update();
  }
  state.SetComplexityN(lines);
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(config.size()));
}

BENCHMARK(BM_SquishUpdate)
    ->Args({10000, 100})
    ->Args({50000, 500})
    ->Args({100000, 1000})
    ->Args({200000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same with 1,000 cancelled and 1,000 ordered areas at every size.
BENCHMARK(BM_SquishUpdate)
    ->Args({10000, 1000})
    ->Args({50000, 1000})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tavimor
