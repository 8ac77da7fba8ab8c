// Replays every fuzz target over its seed corpus and its regression inputs
// (fuzz/corpus/<target>, fuzz/regressions/<target>), so that a build without
// clang runs them as well. The reproducers of faults known and not fixed yet
// (fuzz/known/<target>) run only when asked for, with their checks on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace tavimor::fuzz {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<fs::path> inputsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs body over each input of folder; every failed check or escaped
// exception fails the test with the input's name. Returns the number run.
std::size_t replay(TargetBody body, const fs::path& folder) {
  std::vector<fs::path> inputs = inputsIn(folder);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    try {
      body(readBytes(input));
    } catch (const CheckFailed& failed) {
      ADD_FAILURE() << failed.what;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception escaped: " << e.what();
    }
  }
  return inputs.size();
}

TargetBody bodyOf(const std::string& name) {
  for (const auto& [target, body] : registeredTargets())
    if (target == name) return body;
  return nullptr;
}

std::vector<std::string> targetNames() {
  std::vector<std::string> names;
  for (const auto& target : registeredTargets()) names.push_back(target.first);
  return names;
}

const fs::path kFuzzDir = TAVIMOR_FUZZ_DIR;

struct FuzzReplay : ::testing::TestWithParam<std::string> {
  void TearDown() override { setKnownFaultChecks(false); }
};

TEST_P(FuzzReplay, SeedsAndRegressions) {
  TargetBody body = bodyOf(GetParam());
  EXPECT_GT(replay(body, kFuzzDir / "corpus" / GetParam()), 0u) << "no seed corpus";
  replay(body, kFuzzDir / "regressions" / GetParam());
}

// The reproducers of the faults that are known and not fixed yet; they fail
// until the fault is fixed, then the input moves to regressions/.
TEST_P(FuzzReplay, DISABLED_KnownFaults) {
  setKnownFaultChecks(true);
  replay(bodyOf(GetParam()), kFuzzDir / "known" / GetParam());
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace tavimor::fuzz
