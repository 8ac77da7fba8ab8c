// The checks, the registry of targets and the input helpers.
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"

namespace tavimor::fuzz {

namespace {

// The environment is read once, on the first call, and only the exact value "1" turns the checks
// on. Later changes go through the returned reference.
int& knownChecks() {
  static int on = [] {
    const char* value = std::getenv("TAVIMOR_FUZZ_KNOWN");
    return value && std::string_view(value) == "1" ? 1 : 0;
  }();
  return on;
}

// Targets register from static initialisers in other source files, whose order is not fixed; a
// local static is built on first use, so it exists whichever runs first.
std::vector<std::pair<std::string, TargetBody>>& registry() {
  static std::vector<std::pair<std::string, TargetBody>> targets;
  return targets;
}

}  // namespace

void checkFailed(const char* condition, const char* file, int line, const std::string& detail) {
  std::string what = std::string(file) + ":" + std::to_string(line) +
                     ": check failed: " + condition + (detail.empty() ? "" : " (" + detail + ")");
#ifdef TAVIMOR_LIBFUZZER
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
#else
  throw CheckFailed{what};
#endif
}

bool knownFaultChecks() { return knownChecks() != 0; }

void setKnownFaultChecks(bool on) { knownChecks() = on ? 1 : 0; }

bool registerTarget(const char* name, TargetBody body) {
  registry().emplace_back(name, body);
  return true;
}

const std::vector<std::pair<std::string, TargetBody>>& registeredTargets() { return registry(); }

// Stops with one slot left, so the last part keeps further separators: with maxParts 2,
// "a\n====\nb\n====\nc" gives "a" and "b\n====\nc". The views point into data, which must outlive
// them.
std::vector<std::string_view> splitParts(std::string_view data, std::size_t maxParts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < maxParts) {
    std::size_t at = data.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    data.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(data);
  parts.resize(maxParts);
  return parts;
}

std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 128 up would be negative and fall below 32; unsigned, they
    // pass through unescaped.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

}  // namespace tavimor::fuzz
