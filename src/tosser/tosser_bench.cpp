// Time of the Squish configuration and husky fidoconfig updates for growing
// configurations: the number of cancelled and ordered areas grows with the
// file (1 % each).
#include <benchmark/benchmark.h>

#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// Times update() on generated configurations. A generator builds the text once per run, the
// benchmark marks areas to cancel and to order in a session, and each pass writes the starting
// files back before it updates. Writing them back is kept off the clock, and it is needed because
// an update rewrites its configuration: a pass over the result would find the cancelled areas
// already gone.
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
    // Spreads the cancels evenly over the file: 10000 lines and 100 changes give AREA.0, AREA.100
    // up to AREA.9900. changes must lie between 1 and lines, or the step is undefined or 0.
    t.area("AREA." + std::to_string(i * (lines / changes)), "-");
    t.area("NEW.AREA." + std::to_string(i), "+");
  }
  for (auto _ : state) {
    state.PauseTiming();
    t.fs.write("SQUISH.CFG", config);
    // The running number goes back too, so each pass starts from the same state.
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

std::string fidoconfig(int lines) {
  std::string config = "Address 2:240/5.7\nLink up\nAka 2:240/5\n";
  for (int i = 0; i < lines; ++i) {
    std::string tag = "AREA." + std::to_string(i);
    // The trailing backslash continues the definition on a second line, so N counts areas and not
    // physical lines.
    config += "EchoArea " + tag + " /msg/" + tag + " -b Jam -a 2:240/5.7 -$m 200 \\\n" +
              "    -d \"Area " + std::to_string(i) + "\" 2:240/5\n";
  }
  return config;
}

// Arguments: areas in the fidoconfig (two lines each), areas cancelled (and as many ordered).
void BM_HuskyUpdate(benchmark::State& state) {
  const int areas = static_cast<int>(state.range(0));
  const int changes = static_cast<int>(state.range(1));
  const std::string config = fidoconfig(areas);
  test::TosserSession t;
  t.session.settings.FIDOCONFIG = "CONFIG";
  t.session.settings.MSGBASE = "MSG";
  t.session.aka().ORIGADDR = "2:240/5.7";
  t.fs.mkdir("msg");
  for (int i = 0; i < changes; ++i) {
    t.area("AREA." + std::to_string(i * (areas / changes)), "-");
    t.area("NEW.AREA." + std::to_string(i), "+");
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Only the configuration is restored, as this format keeps no running number.
    t.fs.write("config", config);
    state.ResumeTiming();
    t.update();
  }
  state.SetComplexityN(areas);
  state.SetItemsProcessed(state.iterations() * areas);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(config.size()));
}

BENCHMARK(BM_HuskyUpdate)
    ->Args({10000, 100})
    ->Args({50000, 500})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace tavimor
