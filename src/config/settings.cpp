// What the settings say beyond their values.
#include "config/settings.h"

namespace tavimor {

std::string uplinkAddress(const AkaSettings& aka) {
  if (!aka.DESTADDR.empty()) return aka.DESTADDR;
  std::string_view own = aka.ORIGADDR;
  // 2:2400/100.5 gives 2:2400/100; with neither character found, the whole address stays.
  return std::string(own.substr(0, own.find_first_of(".@")));
}

CodePage codePageOf(const AkaSettings& aka) {
  // An unknown name ends as CP437 too; readConfiguration reports it.
  return codePageNamed(aka.CHARSET).value_or(CodePage::Cp437);
}

CodePage tosserCodePageOf(const Settings& settings, const AkaSettings& aka) {
  return codePageNamed(settings.TOSSERCHARSET).value_or(codePageOf(aka));
}

}  // namespace tavimor
