// Fuzz target: the counter file (AREASQ.DAT, AREABBS.DAT). Any content gives
// a number or run-time error 106; a number written reads back as itself and
// leaves no working copy.
#include "tosser/counter_file.h"

#include "fuzz_target.h"
#include "platform/runtime_error.h"
#include "support/memory_file_system.h"
#include "support/oracles.h"

TAVIMOR_FUZZ_TARGET(counter_file) {
  using namespace tavimor;
  test::MemoryFileSystem fs;
  const std::string name = ".\\AREASQ.DAT";
  fs.write(name, std::string(data));
  std::uint16_t counter = 0;
  try {
    counter = readAreaCounter(fs, name);
  } catch (const RuntimeError& e) {
    FUZZ_CHECK(e.code() == kInvalidNumber, e.what());
    return;
  }
  FUZZ_CHECK(parseAreaCounter(data, name) == counter, "file and content read differently");
  writeAreaCounter(fs, name, counter);
  FUZZ_CHECK(readAreaCounter(fs, name) == counter, fs.read(name));
  FUZZ_CHECK(fs.files() == std::vector<std::string>{"AREASQ.DAT"}, "a working copy was left");
}
