// The process's environment.
#include "platform/environment.h"

#include <cstdlib>

namespace tavimor {

// Looks variables up through a function the caller may replace; the process's own lookup is one
// such function.
std::optional<std::string> processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> nonEmpty(const Environment& environment, const std::string& name) {
  // Calling an empty std::function would throw, so one counts as an environment with nothing set.
  std::optional<std::string> value = environment ? environment(name) : std::nullopt;
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace tavimor
