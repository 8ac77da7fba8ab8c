// Cutting a large DOS text into lines: copies of every line, and views walked
// in place as the list readers do.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text_file.h"

namespace tavimor {
namespace {

constexpr int kLines = 100000;

// A 100,000-line list of about 70 bytes a line, CR LF ended.
const std::string& bigText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < kLines; ++i) {
      std::string n = std::to_string(i);
      t.append(" AREA.NUMBER.").append(n).append("            Description of area ");
      t.append(n).append(" of the list\r\n");
    }
    return t;
  }();
  return text;
}

void BM_SplitLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(splitLines(bigText()).data());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

void BM_DosLines(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t bytes = 0;
    DosLines lines(bigText());
    for (std::string_view line; lines.next(line);) bytes += line.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DosLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavimor
