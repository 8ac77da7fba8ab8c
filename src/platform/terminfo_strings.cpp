// Terminfo strings as the real terminal uses them.
#include "platform/terminfo_strings.h"

#include "platform/keyboard.h"

namespace tavimor {

namespace {

// Pairs terminfo capabilities with the console's key codes in a static table handed out as a view,
// and strips padding marks from capability strings.
constexpr TerminfoKey kKeys[] = {
    {"kcuu1", kKeyUp},  {"kcud1", kKeyDown}, {"kcub1", kKeyLeft},     {"kcuf1", kKeyRight},
    {"kLFT", kKeyLeft}, {"kRIT", kKeyRight}, {"khome", kKeyHome},     {"kend", kKeyEnd},
    {"kpp", kKeyPgUp},  {"knp", kKeyPgDn},   {"kich1", kKeyIns},      {"kdch1", kKeyDel},
    {"kf1", kKeyF1},    {"kf10", kKeyF10},   {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn},
};

}  // namespace

std::span<const TerminfoKey> terminfoKeys() { return kKeys; }

std::string withoutPadding(std::string_view capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.substr(i, 2) == "$<") {
      std::size_t end = capability.find('>', i);
      // Without a closing '>' the "$<" is ordinary text and is copied.
      if (end != std::string_view::npos) {
        // The loop's ++i then steps past the '>': in "a$<5>b", i goes from 1 to 4, then to 'b' at
        // 5.
        i = end;
        continue;
      }
    }
    out.push_back(capability[i]);
  }
  return out;
}

}  // namespace tavimor
