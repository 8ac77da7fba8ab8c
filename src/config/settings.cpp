// What the settings say beyond their values.
#include "config/settings.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace tavimor {

std::string uplinkAddress(const AkaSettings& aka) {
  if (!aka.DESTADDR.empty()) return aka.DESTADDR;
  std::string_view own = aka.ORIGADDR;
  // Cuts at the first '.' or '@': "2:240/100.5@fidonet" gives "2:240/100". With neither present
  // find_first_of returns npos and the whole address stays.
  return std::string(own.substr(0, own.find_first_of(".@")));
}

bool keptByProgram(const Settings& settings, const std::string& keyword, int aka) {
  const Origin* origin = settings.origins.find(keyword, aka);
  // The file must be empty too, so a configuration line whose fact happened to read the same would
  // not count.
  return origin && origin->file.empty() && origin->what == kOwnFolder;
}

std::string ownFile(const std::string& folder, const std::string& name) {
  if (folder.empty()) return "./" + name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ownFile(const Settings& settings, const std::string& name) {
  return ownFile(settings.ownFolder, name);
}

int daysOf(std::string_view value) {
  // Five digits give at most 99999, so the cast to int loses nothing.
  return static_cast<int>(readUnsignedDecimal(trimBlanks(value), 5).value_or(0));
}

NetmailArea netmailAreaOf(const Settings& settings, int aka) {
  // Slots count from 1 and the vector from 0. The lower bound is tested first, as slot 0 would
  // otherwise become a huge index after the cast.
  if (aka >= 1 && aka <= static_cast<int>(settings.netmailAreas.size()))
    return settings.netmailAreas[static_cast<std::size_t>(aka - 1)];
  return {settings.NETMAIL, NetmailKind::Msg};
}

CodePage codePageOf(const AkaSettings& aka) {
  return codePageNamed(aka.CHARSET).value_or(CodePage::Cp437);
}

CodePage tosserCodePageOf(const Settings& settings, CodePage listPage) {
  return codePageNamed(settings.TOSSERCHARSET).value_or(listPage);
}

}  // namespace tavimor
