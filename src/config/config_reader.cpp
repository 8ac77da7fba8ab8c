// Reading tavimor.cfg line by line into the settings, then the checks in their fixed order.
#include "config/config_reader.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "config/base_kinds.h"
#include "config/keywords.h"
#include "platform/code_pages.h"
#include "platform/fido_address.h"
#include "platform/numbers.h"
#include "platform/probes.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

constexpr int kMaxAkas = 50;
constexpr std::size_t kMaxNameLength = 35;      // a robot reads 35 of the 36-byte fields
constexpr std::size_t kMaxPasswordLength = 71;  // and 71 of the 72-byte subject

/// What reading noticed about AKA numbering, reported after the checks.
struct ReadState {
  std::string file;  // as origins name it
  bool countSeen = false;
  std::vector<std::string> beforeCount;  // per-AKA lines ahead of the first ANZAKA
  std::vector<std::string> problems;
};

bool countIsValid(const Settings& s) { return !s.akas.empty(); }

void setAkaCount(Settings& s, ReadState& state, std::string_view value) {
  state.countSeen = true;
  long written = readSignedDecimal32(value).value_or(0);
  s.akaCount = static_cast<int>(static_cast<std::uint8_t>(written));
  bool valid = written >= 1 && written <= kMaxAkas;  // judged as written, not by its low 8 bits
  s.akas.assign(valid ? static_cast<std::size_t>(s.akaCount) : 0, AkaSettings{});
  if (!valid)
    state.problems.push_back("AKA count " + std::to_string(written) + " not in 1 to 50 (ANZAKA)" +
                             kReconfigure);
}

void storeAkaValue(Settings& s, ReadState& state, AkaField field, std::string_view keyword,
                   int selector, int lineNumber, const std::string& value) {
  std::string where = std::string(keyword) + " in line " + std::to_string(lineNumber);
  if (!state.countSeen) {
    state.beforeCount.push_back(where + " comes before ANZAKA" + kReconfigure);
  } else if (countIsValid(s)) {
    if (selector >= 1 && selector <= s.akaCount) {
      s.aka(selector).*field = value;
      s.origins.set(std::string(keyword), selector, {state.file, lineNumber, ""});
    } else
      state.problems.push_back(where + " names no existing AKA" + kReconfigure);
  }
}

// CHARSET is global, or an AKA's when an AKA number and a blank come first
// ("CHARSET 2 KOI8-R"): a name alone is the global one, "866" included.
void readCharset(Settings& s, ReadState& state, std::string_view value, int lineNumber) {
  std::size_t blank = value.find(' ');
  std::optional<long> number = blank == std::string_view::npos
                                   ? std::nullopt
                                   : readUnsignedDecimal(value.substr(0, blank), 2);
  if (!number) {
    s.CHARSET = trimBlanks(value);
    s.origins.set("CHARSET", 0, {state.file, lineNumber, ""});
    return;
  }
  std::string name(trimBlanks(value.substr(blank + 1)));
  storeAkaValue(s, state, &AkaSettings::CHARSET, "CHARSET", static_cast<int>(*number), lineNumber,
                name);
}

// The keywords whose values name files and folders.
bool namesPath(std::string_view keyword) {
  static constexpr std::array<std::string_view, 10> kPathKeywords = {
      "NETMAIL", "AREABBS",     "SQUISHPATH",   "FIDOCONFIG", "CRASHMAILPREFS",
      "MSGBASE", "AREAFIXLIST", "FILESCANLIST", "MYECHOLIST", "MYFILESCANLIST"};
  for (std::string_view k : kPathKeywords)
    if (keyword == k) return true;
  return false;
}

bool isKeyword(std::string_view keyword) {
  for (const auto& [name, field] : kAkaKeywords)
    if (keyword == name) return true;
  for (const auto& [name, field] : kGlobalKeywords)
    if (keyword == name) return true;
  return false;
}

// The AKA a line's value names, and the value without that number: one or
// two digits followed by a blank name an AKA ("12 2:2400/100.12"); else a
// first character 1 to 9 does, and the first word goes when there is a
// blank after it.
int takeAkaNumber(std::string& value) {
  std::size_t blank = value.find(' ');
  std::string_view first = std::string_view(value).substr(0, blank);
  int selector = 0;
  std::optional<long> number = readUnsignedDecimal(first, 2);
  if (blank != std::string::npos && number)
    selector = static_cast<int>(*number);
  else if (!value.empty() && value[0] >= '1' && value[0] <= '9')
    selector = value[0] - '0';
  if (selector != 0 && blank != std::string::npos) value = value.substr(blank + 1);
  return selector;
}

void readLine(Settings& s, ReadState& state, const std::string& raw, int lineNumber) {
  std::string line = upperAscii(raw);
  if (!line.empty() && line[0] == ';') return;
  std::size_t blank = line.find(' ');
  if (blank == std::string::npos || blank == 0) return;
  std::string keyword = line.substr(0, blank);
  std::string value = line.substr(blank + 1);
  if (keyword == "ANZAKA") {
    s.origins.set("ANZAKA", 0, {state.file, lineNumber, ""});
    return setAkaCount(s, state, value);
  }
  if (keyword == "CHARSET") return readCharset(s, state, value, lineNumber);
  int selector = takeAkaNumber(value);
  if (s.akaCount == 1) selector = 1;
  if (isKeyword(keyword) && holdsControlCharacter(value)) {
    // A zero byte or another control would end up in a netmail or a tosser
    // line, where it cuts or breaks what follows.
    state.problems.push_back(keyword + " in line " + std::to_string(lineNumber) +
                             " holds a control character" + kReconfigure);
    return;
  }
  // A file or folder keeps the letter case it is written in: on Linux that is
  // its name, and a file the program makes must have the name others look for.
  if (namesPath(keyword)) value = raw.substr(raw.size() - value.size());
  for (const auto& [name, field] : kAkaKeywords)
    if (keyword == name) return storeAkaValue(s, state, field, name, selector, lineNumber, value);
  for (const auto& [name, field] : kGlobalKeywords) {
    if (keyword != name) continue;
    s.*field = name == "TYP" ? value.substr(0, 1) : value;
    s.origins.set(keyword, 0, {state.file, lineNumber, ""});
  }
}

bool namesTosser(const Settings& s) {
  return !(s.SQUISHPATH.empty() && s.AREABBS.empty() && s.FIDOCONFIG.empty() &&
           s.CRASHMAILPREFS.empty());
}

// Without MSGBASE, husky and CrashMail II bases are placed as these tossers
// place the bases of areas they make themselves.
bool tosserMakesBases(const Settings& s) { return s.MSGBASE.empty() && s.tosserPlacesBases; }

void dropTrailingBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

/// True when NETMAIL can name the netmail area: a folder, a base's files, the
/// folder of a base NETMAILTYPE says is to be made there, or nothing when the
/// tosser's configuration names the area.
bool netmailFound(FileSystem& fs, const Settings& s) {
  if (s.NETMAIL.empty()) return !s.FIDOCONFIG.empty() || !s.CRASHMAILPREFS.empty();
  if (const BaseKind* named = baseKindNamed(s.NETMAILTYPE)) {
    std::size_t slash = s.NETMAIL.find_last_of("\\/");
    return fileExists(fs, s.NETMAIL + named->locked) || slash == std::string::npos ||
           dirExists(fs, s.NETMAIL.substr(0, slash + 1));
  }
  return dirExists(fs, s.NETMAIL) || (s.NETMAILTYPE.empty() && !baseKindsAt(fs, s.NETMAIL).empty());
}

/// The checks every configuration must pass, in their fixed order.
void checkBasics(FileSystem& fs, const Settings& s, std::vector<std::string>& out) {
  static const AkaSettings kNoAka{};
  const AkaSettings& aka1 = s.akas.empty() ? kNoAka : s.akas.front();
  auto fail = [&](bool failed, const char* message) {
    if (failed) out.push_back(std::string(message) + kReconfigure);
  };
  bool listIsFolder =
      !aka1.AREAFIXLIST.empty() && fs.kindOf(aka1.AREAFIXLIST) == FileKind::Directory;
  // A list the program keeps itself is made where it is missing.
  bool ownList = !s.akas.empty() && keptByProgram(s, "AREAFIXLIST", 1);
  fail(!fileExists(fs, aka1.AREAFIXLIST) && !listIsFolder && !ownList, "Arealist not found");
  fail(listIsFolder, "Arealist is a folder, not a list (AREAFIXLIST)");
  fail(!netmailFound(fs, s), "Netmail Path not found");
  fail(!s.NETMAILTYPE.empty() && s.NETMAILTYPE != "MSG" && !baseKindNamed(s.NETMAILTYPE),
       "Unknown netmail type (NETMAILTYPE)");
  fail(!aka1.FILESCANLIST.empty() && aka1.FSPASSWORD.empty(), "No FileScan password given");
  fail(s.SYSOPNAME.empty(), "No sysop name given");
  fail(aka1.ORIGADDR.empty(), "No address given");
  fail(aka1.PASSWORD.empty(), "No password given");
  fail(!dirExists(fs, s.MSGBASE) && namesTosser(s) && !tosserMakesBases(s), "MsgBase not found");
  fail(!s.AREABBS.empty() && s.TYP.empty(), "No type given");
  fail(!s.SQUISHPATH.empty() && s.MSGBASE.empty(), "Squish MsgBase not found");
  fail(!s.AREABBS.empty() && s.MSGBASE.empty(), "MsgBase not found");
  fail(!s.SQUISHPATH.empty() && !s.AREABBS.empty(), "Two MsgBase found");
  fail(!s.SQUISHPATH.empty() && !fileExists(fs, s.SQUISHPATH), "Squish config not found");
  fail(!s.AREABBS.empty() && !fileExists(fs, s.AREABBS), "AREA.BBS not found");
}

/// The tosser keywords given, in the order of the reference.
std::string givenTossers(const Settings& s) {
  std::vector<std::string> given;
  for (const auto& [name, value] : {std::pair{"SQUISHPATH", &s.SQUISHPATH},
                                    {"AREABBS", &s.AREABBS},
                                    {"FIDOCONFIG", &s.FIDOCONFIG},
                                    {"CRASHMAILPREFS", &s.CRASHMAILPREFS}})
    if (!value->empty()) given.push_back(name);
  return joined(given);
}

/// True when value, blanks around it aside, is a decimal number.
bool isDecimal(std::string_view value) {
  value = trimBlanks(value);
  return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
}

/// Checks of the husky and CrashMail II targets: alone, present, a base
/// type they can store and numbers where husky reads numbers.
void checkHostTossers(FileSystem& fs, const Settings& s, std::vector<std::string>& out) {
  auto fail = [&](bool failed, const std::string& message) {
    if (failed) out.push_back(message + kReconfigure);
  };
  bool husky = !s.FIDOCONFIG.empty(), crashmail = !s.CRASHMAILPREFS.empty();
  std::string given = givenTossers(s);
  fail((husky || crashmail) && given.find(',') != std::string::npos,
       "More than one tosser configuration given (" + given + ")");
  fail(husky && !fileExists(fs, s.FIDOCONFIG), "Fidoconfig not found");
  fail(crashmail && !fileExists(fs, s.CRASHMAILPREFS), "CrashMail prefs not found");
  const std::string& type = s.BASETYPE;
  fail(!type.empty() && type != "SQUISH" && type != "JAM" && type != "MSG",
       "Unknown base type (BASETYPE)");
  fail(crashmail && type == "SQUISH", "CrashMail II stores no Squish bases (BASETYPE)");
  fail(husky && !s.MAXMSG.empty() && !isDecimal(s.MAXMSG), "MAXMSG is no number");
  fail(husky && !s.DAYSTOKEEP.empty() && !isDecimal(s.DAYSTOKEEP), "DAYSTOKEEP is no number");
}

/// The days after which a linked area is silent, and an ordered one still
/// empty waits, are numbers the screen can show.
void checkDays(const Settings& s, std::vector<std::string>& out) {
  for (const auto& [name, value] :
       {std::pair{"SILENTDAYS", &s.SILENTDAYS}, {"WAITDAYS", &s.WAITDAYS}})
    if (!isDecimal(*value) || trimBlanks(*value).size() > 5)
      out.push_back(std::string(name) + " is no number of days (0 to 99999)" + kReconfigure);
}

/// True when ORIGADDR names a node (no point, an empty point or point 0):
/// with no DESTADDR the request would be addressed to the sysop's own node.
bool addressesOwnNode(const std::string& origAddr) {
  return cutAddress(origAddr).point.find_first_not_of('0') == std::string_view::npos;
}

/// True when address is zone:net/node or zone:net/node.point, each part a
/// number of 0 to 65535 in at most 5 decimal digits, and the zone at least 1.
bool isAddress(std::string_view address) { return readNetAddress(address).has_value(); }

/// Every AKA's own and uplink address, where given, is an address.
void checkAddresses(const Settings& s, std::vector<std::string>& out) {
  for (int i = 1; i <= static_cast<int>(s.akas.size()); ++i) {
    const AkaSettings& a = s.aka(i);
    for (const auto& [keyword, value] :
         {std::pair{"ORIGADDR", &a.ORIGADDR}, std::pair{"DESTADDR", &a.DESTADDR}}) {
      if (!value->empty() && !isAddress(*value))
        out.push_back(std::string(keyword) + " of AKA " + std::to_string(i) + " is no address (" +
                      *value + ")" + kReconfigure);
    }
  }
}

/// Checks that keep every request deliverable: fields that fit their header
/// fields with a terminating zero, and a destination other than the own node.
void checkRequests(const Settings& s, std::vector<std::string>& out) {
  auto tooLong = [&](const std::string& value, std::size_t max, const std::string& what) {
    if (value.size() > max)
      out.push_back(what + " too long (at most " + std::to_string(max) + " characters)" +
                    kReconfigure);
  };
  tooLong(s.SYSOPNAME, kMaxNameLength, "Sysop name");
  for (int i = 1; i <= static_cast<int>(s.akas.size()); ++i) {
    const AkaSettings& a = s.aka(i);
    std::string of = " of AKA " + std::to_string(i);
    tooLong(a.AREAFIXNAME, kMaxNameLength, "AreaFix name" + of);
    tooLong(a.FILESCANNAME, kMaxNameLength, "FileScan name" + of);
    tooLong(a.PASSWORD, kMaxPasswordLength, "Password" + of);
    tooLong(a.FSPASSWORD, kMaxPasswordLength, "FileScan password" + of);
    if (!a.ORIGADDR.empty() && a.DESTADDR.empty() && addressesOwnNode(a.ORIGADDR))
      out.push_back("No destination address" + of + ", requests would go to the own node" +
                    kReconfigure);
  }
}

/// Paths that name neither a file nor a folder (a FIFO, a device): reading
/// one could block or never end, so the configuration is refused.
void checkSpecialFiles(FileSystem& fs, const Settings& s, std::vector<std::string>& out) {
  auto check = [&](const std::string& what, const std::string& path) {
    if (!path.empty() && fs.kindOf(path) == FileKind::Other)
      out.push_back(what + " names neither a file nor a folder (" + path + ")" + kReconfigure);
  };
  for (const auto& [name, path] : {std::pair{"NETMAIL", &s.NETMAIL},
                                   {"MSGBASE", &s.MSGBASE},
                                   {"SQUISHPATH", &s.SQUISHPATH},
                                   {"AREABBS", &s.AREABBS},
                                   {"FIDOCONFIG", &s.FIDOCONFIG},
                                   {"CRASHMAILPREFS", &s.CRASHMAILPREFS}})
    check(name, *path);
  for (int i = 1; i <= static_cast<int>(s.akas.size()); ++i) {
    const AkaSettings& a = s.aka(i);
    std::string of = " of AKA " + std::to_string(i);
    for (const auto& [name, path] : {std::pair{"AREAFIXLIST", &a.AREAFIXLIST},
                                     {"FILESCANLIST", &a.FILESCANLIST},
                                     {"MYECHOLIST", &a.MYECHOLIST},
                                     {"MYFILESCANLIST", &a.MYFILESCANLIST}})
      check(name + of, *path);
  }
}

/// Every code page named is one the program knows; each AKA without a
/// CHARSET of its own takes the global one.
void checkCodePages(Settings& s, std::vector<std::string>& out) {
  auto check = [&](const std::string& name, const std::string& where) {
    if (!name.empty() && !codePageNamed(name))
      out.push_back("Unknown code page " + name + " (" + where + ")" + kReconfigure);
  };
  check(s.CHARSET, "CHARSET");
  check(s.TOSSERCHARSET, "TOSSERCHARSET");
  for (int i = 1; i <= static_cast<int>(s.akas.size()); ++i) {
    AkaSettings& a = s.aka(i);
    check(a.CHARSET, "CHARSET of AKA " + std::to_string(i));
    if (a.CHARSET.empty()) a.CHARSET = s.CHARSET;
  }
}

// The checks in their fixed order, after reading; state tells what reading noticed.
std::vector<std::string> checked(FileSystem& fs, Settings& settings, const ReadState& state) {
  dropTrailingBackslash(settings.NETMAIL);
  dropTrailingBackslash(settings.MSGBASE);
  std::vector<std::string> messages;
  checkBasics(fs, settings, messages);
  checkHostTossers(fs, settings, messages);
  if (state.countSeen)
    messages.insert(messages.end(), state.beforeCount.begin(), state.beforeCount.end());
  else
    messages.push_back("No AKA count given (ANZAKA)" + kReconfigure);
  messages.insert(messages.end(), state.problems.begin(), state.problems.end());
  if (!settings.AREABBS.empty() && !settings.TYP.empty() && settings.TYP != "H" &&
      settings.TYP != "S" && settings.TYP != "J")
    messages.push_back("Unknown type" + kReconfigure);
  checkAddresses(settings, messages);
  checkDays(settings, messages);
  checkRequests(settings, messages);
  checkSpecialFiles(fs, settings, messages);
  checkCodePages(settings, messages);
  return messages;
}

// What the tosser's configuration gives, and its refusals; one that gives
// no AKA says why of each uplink it set aside (one that is not there is
// left to the checks).
std::vector<std::string> takenFromTosser(FileSystem& fs, Settings& settings,
                                         const TosserSettings& tosser) {
  std::vector<std::string> problems = tosser(settings);
  const std::string& file =
      settings.FIDOCONFIG.empty() ? settings.CRASHMAILPREFS : settings.FIDOCONFIG;
  if (!problems.empty() || settings.akaCount > 0 || !fileExists(fs, file)) return problems;
  problems.push_back("No uplink found in " + file + kReconfigure);
  for (const std::string& why : settings.setAside) problems.push_back("  " + why);
  return problems;
}

// A tavimor.cfg that names the tosser and numbers no AKA takes its AKAs from
// the tosser's configuration.
bool akasFromTosser(const Settings& s, const ReadState& state) {
  return !state.countSeen && state.beforeCount.empty() &&
         (!s.FIDOCONFIG.empty() || !s.CRASHMAILPREFS.empty());
}

}  // namespace

std::vector<std::string> readConfiguration(FileSystem& fs, Settings& settings,
                                           const std::string& fileName,
                                           const TosserSettings& tosser) {
  settings = Settings{};
  ReadState state;
  state.file = fileName.starts_with("./") ? fileName.substr(2) : fileName;
  int lineNumber = 0;
  std::string content = fs.readFile(fileName);
  // An editor's UTF-8 byte order mark before the first keyword is no part of it.
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  for (const std::string& line : splitLines(content)) readLine(settings, state, line, ++lineNumber);
  if (tosser && akasFromTosser(settings, state)) {
    std::vector<std::string> problems = takenFromTosser(fs, settings, tosser);
    if (!problems.empty()) return problems;
    state.countSeen = true;
  }
  return checked(fs, settings, state);
}

std::vector<std::string> readTosserConfiguration(FileSystem& fs, Settings& settings, bool husky,
                                                 const std::string& file, const Origin& origin,
                                                 const TosserSettings& tosser) {
  settings = Settings{};
  std::string keyword = husky ? "FIDOCONFIG" : "CRASHMAILPREFS";
  (husky ? settings.FIDOCONFIG : settings.CRASHMAILPREFS) = file;
  settings.origins.set(keyword, 0, origin);
  std::vector<std::string> problems = takenFromTosser(fs, settings, tosser);
  if (!problems.empty()) return problems;
  ReadState state;
  state.countSeen = true;
  return checked(fs, settings, state);
}

}  // namespace tavimor
