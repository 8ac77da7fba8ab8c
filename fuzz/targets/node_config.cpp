// Fuzz target: a node's own tosser configuration read into settings, the
// input taken as a husky fidoconfig and as CrashMail II prefs. Every refusal
// names its file and line; every AKA made has readable addresses, a password
// and the origin of each, and no two AKAs share an uplink.
#include "tosser/node_config.h"

#include "fuzz_target.h"
#include "platform/fido_address.h"
#include "platform/runtime_error.h"
#include "support/memory_file_system.h"

namespace {

using namespace tavimor;

void checkRefusals(const std::vector<std::string>& refusals, const std::string& file) {
  for (const std::string& r : refusals)
    FUZZ_CHECK(r.starts_with(file + " line "), fuzz::printable(r));
}

void checkAkas(const Settings& s) {
  FUZZ_CHECK(s.akas.size() == static_cast<std::size_t>(s.akaCount), "AKA slots");
  for (int i = 1; i <= s.akaCount; ++i) {
    const AkaSettings& a = s.aka(i);
    FUZZ_CHECK(readNetAddress(a.ORIGADDR) && readNetAddress(a.DESTADDR),
               fuzz::printable(a.ORIGADDR + " " + a.DESTADDR));
    FUZZ_CHECK(!a.PASSWORD.empty() && !a.AREAFIXNAME.empty() && !a.AREAFIXLIST.empty(),
               "AKA " + std::to_string(i) + " incomplete");
    for (const char* keyword : {"ORIGADDR", "DESTADDR", "PASSWORD", "AREAFIXLIST"})
      FUZZ_CHECK(s.origins.find(keyword, i) != nullptr, keyword);
    for (int j = 1; j < i; ++j) FUZZ_CHECK(s.aka(j).DESTADDR != a.DESTADDR, a.DESTADDR);
  }
}

}  // namespace

TAVIMOR_FUZZ_TARGET(node_config) {
  test::MemoryFileSystem fs;
  fs.write("/etc/fido/config", std::string(data));
  Settings husky;
  husky.FIDOCONFIG = "/etc/fido/config";
  try {
    std::vector<std::string> refusals =
        takeHuskyNode(fs, husky, "/data", [](const std::string&) { return std::nullopt; });
    checkRefusals(refusals, husky.FIDOCONFIG);
    if (refusals.empty()) checkAkas(husky);
  } catch (const RuntimeError&) {
  }
  Settings crashmail;
  crashmail.CRASHMAILPREFS = "/etc/fido/config";
  std::vector<std::string> refusals = takeCrashmailNode(fs, crashmail, "/data");
  checkRefusals(refusals, crashmail.CRASHMAILPREFS);
  if (refusals.empty()) checkAkas(crashmail);
  static_cast<void>(configKindOf(data));
}
