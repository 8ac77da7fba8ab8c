// The terminfo strings the real terminal reads: capabilities as they are
// sent (padding marks left out), and the keys it learns from them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavimor {

/// A key the terminal's entry may name a sequence for: its capability and the key.
struct TerminfoKey {
  const char* capability;
  int key;
};

/// The keys read from the terminal's entry.
std::span<const TerminfoKey> terminfoKeys();
/// A capability string without its padding marks ("$<5>", "$<2*/>").
std::string withoutPadding(std::string_view capability);

}  // namespace tavimor
