// The frame of every fuzz target: one function over an input's bytes, built
// either as a libFuzzer entry point or registered for the replay tests, and
// the checks a target asserts on what the program made of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavimor::fuzz {

using TargetBody = void (*)(std::string_view data);

/// Thrown by a failed check in the replay tests. Not a std::exception, so that
/// a target's catch of the program's own errors never swallows it.
struct CheckFailed {
  std::string what;
};

/// Reports a failed check: libFuzzer builds print it and abort, the replay
/// tests throw CheckFailed.
[[noreturn]] void checkFailed(const char* condition, const char* file, int line,
                              const std::string& detail);

/// True when the checks of the faults known and not fixed yet are on
/// (environment TAVIMOR_FUZZ_KNOWN=1, or setKnownFaultChecks).
bool knownFaultChecks();
/// Turns the checks of the known faults on or off.
void setKnownFaultChecks(bool on);

/// Registers a target under name for the replay tests; returns true.
bool registerTarget(const char* name, TargetBody body);
/// The targets registered, in the order of registration.
const std::vector<std::pair<std::string, TargetBody>>& registeredTargets();

/// The separator of an input's parts: a line of four '='.
inline constexpr std::string_view kPartSeparator = "\n====\n";
/// The parts of data between separators; at most maxParts, the last takes
/// the rest, missing ones are empty.
std::vector<std::string_view> splitParts(std::string_view data, std::size_t maxParts);

/// text with control characters shown as \xNN, for check messages.
std::string printable(std::string_view text);

}  // namespace tavimor::fuzz

#define FUZZ_CHECK(condition, detail)                                                         \
  do {                                                                                        \
    if (!(condition)) ::tavimor::fuzz::checkFailed(#condition, __FILE__, __LINE__, (detail)); \
  } while (0)

/// A check of a fault that is known and left for later: off unless asked for.
#define FUZZ_KNOWN_CHECK(condition, detail)                                 \
  do {                                                                      \
    if (::tavimor::fuzz::knownFaultChecks()) FUZZ_CHECK(condition, detail); \
  } while (0)

#ifdef TAVIMOR_LIBFUZZER
#define TAVIMOR_FUZZ_TARGET(name)                                                      \
  static void fuzzBody(std::string_view data);                                         \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) { \
    fuzzBody(std::string_view(reinterpret_cast<const char*>(bytes), size));            \
    return 0;                                                                          \
  }                                                                                    \
  static void fuzzBody(std::string_view data)
#else
#define TAVIMOR_FUZZ_TARGET(name)                        \
  static void fuzzBody(std::string_view data);           \
  [[maybe_unused]] static const bool fuzzRegistered =    \
      ::tavimor::fuzz::registerTarget(#name, &fuzzBody); \
  static void fuzzBody(std::string_view data)
#endif
