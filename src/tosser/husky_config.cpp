// The husky fidoconfig format.
#include "tosser/husky_config.h"

#include <array>
#include <cstdlib>

#include "arealist/uplink_list.h"
#include "platform/code_pages.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// The word in place of a base or folder for an area that keeps no messages or files.
constexpr std::string_view kPassthrough = "Passthrough";

constexpr std::array<std::string_view, 5> kAreaKeywords = {"EchoArea", "LocalArea", "NetmailArea",
                                                           "BadArea", "DupeArea"};

std::string unquoted(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    word = word.substr(1, word.size() - 2);
  return std::string(word);
}

bool isAreaKeyword(std::string_view word) {
  for (std::string_view keyword : kAreaKeywords)
    if (equalsIgnoreCase(word, keyword)) return true;
  return false;
}

// Characters husky reads as a blank, a quote, a variable or a command.
bool unsafeInWord(char c) {
  return isControlCharacter(c) || c == ' ' || c == '"' || c == '`' || c == '[';
}

bool unsafeTag(std::string_view tag) {
  if (tag.empty() || tag[0] == '#') return true;
  for (char c : tag)
    if (unsafeInWord(c) || c == ']') return true;
  return false;
}

bool unsafePath(std::string_view path) {
  for (char c : path)
    if (unsafeInWord(c)) return true;
  return false;
}

bool known(const std::vector<std::string>& addresses, std::string_view address) {
  for (const std::string& a : addresses)
    if (sameAddress(a, address)) return true;
  return false;
}

// The decimal number in value with the blanks around it cut; "" when it is none.
std::string decimal(std::string_view value) {
  value = trimBlanks(value);
  bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
  return digits ? std::string(value) : "";
}

// The keywords besides the areas' whose values the program reads.
bool usesKeyword(std::string_view keyword) {
  for (std::string_view k : {"Aka", "Address", "LockFile", "AdvisoryLock", "FileAreaBaseDir",
                             "NetmailArea", "MsgBaseDir", "EchoAreaDefaults"})
    if (equalsIgnoreCase(keyword, k)) return true;
  return false;
}

// A back-quoted command is never run: a statement that needs one for what
// the program reads from it cannot be read.
void refuseCommand(const HuskyStatement& s, std::string_view used, const std::string& file) {
  if (!holdsCommand(used)) return;
  throw RuntimeError(kReadError, "cannot read", file,
                     "line " + std::to_string(s.first + 1) +
                         " needs a command run (`...`), which tavimor never runs");
}

// The nth word of a statement, which the program reads.
std::string_view usedWord(const HuskyStatement& s, int n, const std::string& file) {
  std::string_view word = wordAt(s.text, n);
  refuseCommand(s, word, file);
  return word;
}

std::string baseType(const std::string& setting) {
  if (setting == "JAM") return "Jam";
  if (setting == "MSG") return "Msg";
  return "Squish";
}

// The base type after -b among the words of text from the nth on; "" when none is given.
std::string_view baseTypeGiven(std::string_view text, int n) {
  for (int i = n; !wordAt(text, i).empty(); ++i)
    if (equalsIgnoreCase(wordAt(text, i), "-b")) return wordAt(text, i + 1);
  return {};
}

// An echo area's store: its path, or Passthrough; its type after -b, else
// the one EchoAreaDefaults gave, else a folder of *.MSG files.
AreaStore messageStore(const std::string& text, std::string_view defaultType) {
  std::string path = unquoted(wordAt(text, 3));
  if (equalsIgnoreCase(path, kPassthrough)) return {};
  std::string_view type = baseTypeGiven(text, 4);
  if (type.empty()) type = defaultType;
  AreaStore store{AreaStore::Kind::Base, NetmailKind::Msg, path};
  if (equalsIgnoreCase(type, "Squish")) store.base = NetmailKind::Squish;
  if (equalsIgnoreCase(type, "Jam")) store.base = NetmailKind::Jam;
  if (!type.empty() && !equalsIgnoreCase(type, "Msg") && store.base == NetmailKind::Msg)
    store.kind = AreaStore::Kind::Unread;
  return store;
}

AreaStore fileStore(const std::string& text) {
  std::string path = unquoted(wordAt(text, 3));
  if (equalsIgnoreCase(path, kPassthrough)) return {};
  return {AreaStore::Kind::FileFolder, NetmailKind::Msg, path};
}

}  // namespace

std::string huskySafeText(std::string_view text) {
  std::string safe;
  for (char c : text) {
    if (c == '#') safe.resize(trimRightBlanks(safe).size());
    switch (c) {
      case '"':
      case '`':
        safe += '\'';
        break;
      case '[':
        safe += '(';
        break;
      case ']':
        safe += ')';
        break;
      case '\\':
        safe += '/';
        break;
      default:
        safe += isControlCharacter(c) ? ' ' : c;
    }
  }
  return std::string(trimBlanks(safe));
}

HuskyFormat::HuskyFormat(const Settings& settings, std::string baseDir, const AkaSettings& aka,
                         bool fileAreas, std::optional<CodePage> listPage)
    : settings_(settings),
      baseDir_(std::move(baseDir)),
      origAddr_(aka.ORIGADDR),
      uplink_(uplinkAddress(aka)),
      listPage_(listPage.value_or(codePageOf(aka))),
      configPage_(tosserCodePageOf(settings, listPage_)),
      fileAreas_(fileAreas) {}

// New file areas go under FileAreaBaseDir when the configuration gives one
// ("Passthrough": they have no folder), else under MSGBASE as echo areas do.
// Without MSGBASE, echo areas go where husky puts the areas it makes itself:
// MsgBaseDir, or nowhere when that or the EchoAreaDefaults in force say
// "Passthrough".
std::string HuskyFormat::baseDirectory(const ConfigFacts& facts) const {
  if (fileAreas_ && !facts.fileAreaBaseDir.empty())
    return equalsIgnoreCase(facts.fileAreaBaseDir, kPassthrough) ? "" : facts.fileAreaBaseDir;
  if (!baseDir_.empty() || fileAreas_) return baseDir_;
  if (newAreasPassThrough(facts)) return "";
  return facts.msgBaseDir.value_or("");
}

bool newAreasPassThrough(const ConfigFacts& facts) {
  return equalsIgnoreCase(facts.msgBaseDir.value_or(""), kPassthrough) ||
         equalsIgnoreCase(wordAt(facts.echoAreaDefaults.value_or(""), 1), kPassthrough);
}

std::vector<AreaDefinition> HuskyFormat::definitions(const std::vector<std::string_view>& lines,
                                                     const TagFilter& keep) const {
  return definitionsOf(HuskyLanguage().read(lines, configFile()), keep, configFile());
}

ConfigFacts HuskyFormat::facts(const std::vector<std::string_view>& lines) const {
  return factsOf(HuskyLanguage().read(lines, configFile()), configFile());
}

// File areas are a namespace of their own: echo areas see only the message
// areas, file areas only the FileArea lines.
std::vector<AreaDefinition> HuskyFormat::definitionsOf(
    const std::vector<HuskyStatement>& statements, const TagFilter& keep,
    const std::string& file) const {
  std::vector<AreaDefinition> found;
  for (const HuskyStatement& s : statements) {
    std::string_view keyword = wordAt(s.text, 1);
    if (fileAreas_ ? !equalsIgnoreCase(keyword, "FileArea") : !isAreaKeyword(keyword)) continue;
    std::string tag = unquoted(usedWord(s, 2, file));
    if (keep(tag))
      found.push_back({std::move(tag),
                       s.first,
                       s.count,
                       {},
                       fileAreas_ || equalsIgnoreCase(keyword, "EchoArea")});
  }
  return found;
}

std::vector<AreaStore> HuskyFormat::storesOf(const std::vector<std::string_view>& lines,
                                             const std::vector<AreaDefinition>& definitions) const {
  std::vector<AreaStore> stores;
  std::string defaultType;
  addStores(HuskyLanguage().read(lines, configFile()), definitions, stores, defaultType);
  return stores;
}

// EchoAreaDefaults gives the statements after it a base type ("OFF" takes it back).
void HuskyFormat::addStores(std::span<const HuskyStatement> statements,
                            const std::vector<AreaDefinition>& definitions,
                            std::vector<AreaStore>& stores, std::string& defaultType) const {
  for (const HuskyStatement& s : statements) {
    if (stores.size() == definitions.size()) return;
    std::string_view keyword = wordAt(s.text, 1);
    if (equalsIgnoreCase(keyword, "EchoAreaDefaults"))
      defaultType = equalsIgnoreCase(wordAt(s.text, 2), "OFF") ? "" : baseTypeGiven(s.text, 2);
    if (definitions[stores.size()].first != s.first) continue;
    stores.push_back(fileAreas_ ? fileStore(s.text) : messageStore(s.text, defaultType));
  }
}

// The area of a NetmailArea line: its base, and its type after -b (Squish
// when none is given).
NetmailArea netmailArea(std::string_view line) {
  NetmailArea area{unquoted(wordAt(line, 3)), NetmailKind::Squish};
  for (int i = 4; !wordAt(line, i).empty(); ++i) {
    if (!equalsIgnoreCase(wordAt(line, i), "-b")) continue;
    std::string_view type = wordAt(line, i + 1);
    if (equalsIgnoreCase(type, "Msg")) area.kind = NetmailKind::Msg;
    if (equalsIgnoreCase(type, "Jam")) area.kind = NetmailKind::Jam;
  }
  return area;
}

ConfigFacts HuskyFormat::factsOf(const std::vector<HuskyStatement>& statements,
                                 const std::string& file) const {
  ConfigFacts facts;
  for (const HuskyStatement& s : statements) {
    std::string_view keyword = wordAt(s.text, 1);
    bool area = isAreaKeyword(keyword) || equalsIgnoreCase(keyword, "FileArea");
    if (!area && !usesKeyword(keyword)) continue;
    if (!area || equalsIgnoreCase(keyword, "NetmailArea")) refuseCommand(s, s.text, file);
    if (area) usedWord(s, 1, file);
    std::string value(wordAt(s.text, 2));
    if (equalsIgnoreCase(keyword, "Aka")) facts.links.push_back(value);
    if (equalsIgnoreCase(keyword, "Address")) facts.ownAkas.push_back(value);
    if (equalsIgnoreCase(keyword, "LockFile")) facts.lockFile = value;
    if (equalsIgnoreCase(keyword, "AdvisoryLock"))
      facts.advisoryLock = std::atoi(std::string(decimal(value)).c_str());
    if (equalsIgnoreCase(keyword, "FileAreaBaseDir")) facts.fileAreaBaseDir = unquoted(value);
    if (equalsIgnoreCase(keyword, "MsgBaseDir")) facts.msgBaseDir = unquoted(value);
    if (equalsIgnoreCase(keyword, "EchoAreaDefaults")) {
      std::string_view defaults = statementValue(s.text);
      facts.echoAreaDefaults = equalsIgnoreCase(defaults, "OFF") ? "" : std::string(defaults);
    }
    if (equalsIgnoreCase(keyword, "NetmailArea"))
      facts.netmailAreas.push_back({netmailArea(s.text), ""});
    std::string_view path = area ? usedWord(s, 3, file) : std::string_view();
    if (area && !path.empty() && !equalsIgnoreCase(path, kPassthrough))
      facts.basePaths.emplace_back(path);
  }
  return facts;
}

// Links and own addresses are checked only where the files read define any:
// the file named may be an area file that the main configuration pulls in.
std::optional<SkipReason> HuskyFormat::refusal(const Entry& area, const AreaSlot& slot,
                                               const ConfigFacts& facts) const {
  if (unsafeTag(area.name)) return SkipReason::UnsafeTag;
  if (unsafePath(slot.basePath)) return SkipReason::UnsafePath;
  if (uplink_.empty() || (!facts.links.empty() && !known(facts.links, uplink_)))
    return SkipReason::UnknownUplink;
  if (!facts.ownAkas.empty() && !known(facts.ownAkas, origAddr_)) return SkipReason::UnknownAka;
  return std::nullopt;
}

// A file area takes no base type and no message limits; its -p would purge
// files, which DAYSTOKEEP, a limit for messages, does not ask for.
std::vector<std::string> HuskyFormat::newArea(const Entry& area, const AreaSlot& slot,
                                              const ConfigFacts&) const {
  std::string description = huskySafeText(recodeText(area.description, listPage_, configPage_));
  bool described = !description.empty() && area.description != kNoDescription;
  if (fileAreas_) {
    std::string line = "FileArea " + area.name + " ";
    line.append(slot.basePath.empty() ? std::string(kPassthrough) : slot.basePath);
    line.append(" -a ").append(origAddr_);
    if (described) line.append(" -d \"").append(description).append("\"");
    line.append(" ").append(uplink_);
    return {line};
  }
  // Without MSGBASE and BASETYPE, the base type is the one husky gives the
  // line: EchoAreaDefaults', else its own.
  bool passThrough = slot.basePath.empty();
  std::string line = "EchoArea " + area.name + " ";
  line.append(passThrough ? std::string(kPassthrough) : slot.basePath);
  if (!passThrough && (!baseDir_.empty() || !settings_.BASETYPE.empty()))
    line.append(" -b ").append(baseType(settings_.BASETYPE));
  line.append(" -a ").append(origAddr_);
  std::string max = decimal(settings_.MAXMSG), days = decimal(settings_.DAYSTOKEEP);
  if (!passThrough && !max.empty()) line.append(" -$m ").append(max);
  if (!passThrough && !days.empty()) line.append(" -p ").append(days);
  if (described) line.append(" -d \"").append(description).append("\"");
  line.append(" ").append(uplink_);
  return {line};
}

}  // namespace tavimor
