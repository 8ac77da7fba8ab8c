// The environment a run is started in, read through a function so that tests
// give their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tavimor {

/// The value of an environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

/// The process's own environment.
std::optional<std::string> processEnvironment(const std::string& name);

/// The value of name in environment; nothing when it is not set or empty.
std::optional<std::string> nonEmpty(const Environment& environment, const std::string& name);

}  // namespace tavimor
