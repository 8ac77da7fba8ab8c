// The CrashMail II prefs format.
#include "tosser/crashmail_prefs.h"

#include <array>

#include "arealist/uplink_list.h"
#include "platform/code_pages.h"
#include "platform/text.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// CrashMail II keeps words of at most 79 characters (tag, path, description).
constexpr std::size_t kMaxWord = 79;

// The keywords that belong to the AREA or NETMAIL line before them.
constexpr std::array<std::string_view, 12> kBlockKeywords = {
    "EXPORT",   "IMPORT",    "BANNED",      "DESCRIPTION", "GROUP",       "KEEPNUM",
    "KEEPDAYS", "MANDATORY", "UNCONFIRMED", "DEFREADONLY", "IGNOREDUPES", "IGNORESEENBY"};

// Decides which lines leave the prefs together with a cancelled area. A line whose first word is
// not in the table stays in place even when it stands in the middle of a block.
bool isBlockKeyword(std::string_view word) {
  for (std::string_view keyword : kBlockKeywords)
    if (equalsIgnoreCase(word, keyword)) return true;
  return false;
}

// NETMAIL counts here as well, so such a line ends the block of the area before it. The empty test
// must come first, because a blank line gives no words.
bool isAreaLine(const std::vector<std::string>& words) {
  return !words.empty() &&
         (equalsIgnoreCase(words[0], "AREA") || equalsIgnoreCase(words[0], "NETMAIL"));
}

// The bad area and the default areas are the tosser's own, not the uplink's.
bool removable(const std::vector<std::string>& words) {
  // The first word is read unchecked, so callers must pass the words of a line that isAreaLine
  // accepted. An AREA line without a tag cannot be removed.
  if (!equalsIgnoreCase(words[0], "AREA") || words.size() < 2) return false;
  std::string tag = upperAscii(words[1]);
  // The rfind from position 0 is a prefix test: DEFAULT_A is kept, while BAD2 or DEFAULTS can be
  // removed.
  return tag != "BAD" && tag != "DEFAULT" && tag.rfind("DEFAULT_", 0) != 0;
}

// newArea puts tag and path between quotes without escaping them, so a quote would end the word
// early and a backslash would vanish on reading. Blanks are fine inside quotes. The length counts
// bytes, and 79 still passes.
bool unsafe(std::string_view word) {
  if (word.empty() || word.size() > kMaxWord) return true;
  for (char c : word)
    if (isControlCharacter(c) || c == '"' || c == '\\') return true;
  return false;
}

bool known(const std::vector<std::string>& addresses, std::string_view address) {
  for (const std::string& a : addresses)
    if (sameAddress(a, address)) return true;
  return false;
}

bool isTemplateTag(std::string_view tag) {
  return equalsIgnoreCase(tag, "DEFAULT") || upperAscii(tag).starts_with("DEFAULT_");
}

// The template CrashMail II copies for an area it adds from uplink: the
// DEFAULT_<group> of the node's DEFAULTGROUP, else DEFAULT.
const AreaTemplate* templateFor(const ConfigFacts& facts, std::string_view uplink) {
  std::string wanted = "DEFAULT";
  for (const auto& [node, group] : facts.defaultGroups)
    if (sameAddress(node, uplink)) wanted += "_" + group;
  for (const std::string& name : {wanted, std::string("DEFAULT")})
    for (const AreaTemplate& t : facts.areaTemplates)
      if (equalsIgnoreCase(t.words[1], name)) return &t;
  return nullptr;
}

// A template's path with its codes put in: %a the tag, %l the tag in lower
// case; nothing for a code CrashMail II fills from a state of its own (%8, a
// serial).
std::optional<std::string> templatePath(std::string_view path, const std::string& tag) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%' || i + 1 == path.size()) {
      out += path[i];
      continue;
    }
    char code = path[++i];
    if (code == 'a')
      out += tag;
    else if (code == 'l')
      out += lowerAscii(tag);
    else
      return std::nullopt;
  }
  return out;
}

void noteTemplates(ConfigFacts& facts, std::string_view line, const std::vector<std::string>& words,
                   bool& inTemplate) {
  if (isAreaLine(words)) {
    inTemplate = words.size() >= 3 && equalsIgnoreCase(words[0], "AREA") && isTemplateTag(words[1]);
    if (inTemplate) facts.areaTemplates.push_back({words, {}});
  } else if (inTemplate && isBlockKeyword(words[0])) {
    facts.areaTemplates.back().lines.emplace_back(trimBlanksAndTabs(line));
  }
  if (equalsIgnoreCase(words[0], "DEFAULTGROUP") && words.size() >= 2 && !facts.links.empty())
    facts.defaultGroups.emplace_back(facts.links.back(), words[1]);
}

}  // namespace

// An empty pair of quotes still gives a word, which keeps later words at their positions: NODE
// 2:240/5 "" "" has four. A quote opens a quoted word only at its start, and one left open runs to
// the end of the line.
std::vector<std::string> crashmailWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && isBlankOrTab(line[pos])) ++pos;
    if (pos >= line.size()) return words;
    bool quoted = line[pos] == '"';
    if (quoted) ++pos;
    std::string word;
    while (pos < line.size() && (quoted ? line[pos] != '"' : !isBlankOrTab(line[pos]))) {
      // A backslash that is the last character of the line has nothing to escape and is kept as
      // itself.
      if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
      word += line[pos++];
    }
    // At the end of the line this moves pos one past the size, so the bounds tests above must stay
    // < and >= and not become equality tests.
    ++pos;  // past the closing quote or the blank
    words.push_back(std::move(word));
  }
}

std::string crashmailSafeText(std::string_view text, CodePage page) {
  std::string safe;
  for (char c : text) safe += c == '"' ? '\'' : c == '\\' ? '/' : isControlCharacter(c) ? ' ' : c;
  return std::string(cutToBytes(trimBlanks(safe), kMaxWord, page));
}

CrashmailFormat::CrashmailFormat(const Settings& settings, std::string baseDir,
                                 const AkaSettings& aka, std::string hostPrefs, bool fileAreas,
                                 std::optional<CodePage> listPage)
    : settings_(settings),
      baseDir_(std::move(baseDir)),
      origAddr_(aka.ORIGADDR),
      uplink_(uplinkAddress(aka)),
      listPage_(listPage.value_or(codePageOf(aka))),
      configPage_(tosserCodePageOf(settings, listPage_)),
      hostPrefs_(std::move(hostPrefs)),
      fileAreas_(fileAreas) {}

// The lines after an AREA line up to the next AREA or NETMAIL line belong to
// it when their keyword is one of an area; comments and other lines stay.
std::vector<AreaDefinition> CrashmailFormat::definitions(const std::vector<std::string_view>& lines,
                                                         const TagFilter& keep) const {
  std::vector<AreaDefinition> found;
  bool inArea = false;  // the lines since the last AREA line belong to a kept definition
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> words = crashmailWords(lines[i]);
    if (isAreaLine(words)) {
      std::string tag = words.size() > 1 ? words[1] : "";
      // A rejected area line also clears the flag; otherwise its EXPORT and other lines would be
      // added to the last kept definition.
      inArea = keep(tag);
      if (inArea) found.push_back({std::move(tag), i, 1, {}, removable(words)});
    } else if (inArea && !words.empty() && isBlockKeyword(words[0])) {
      // There is a last element here, because inArea is true only after a push_back.
      found.back().more.push_back(i);
    }
  }
  return found;
}

// AREA <tag> <aka> [<base type> <path>]: no base type for a pass-through area.
std::vector<AreaStore> CrashmailFormat::storesOf(
    const std::vector<std::string_view>& lines,
    const std::vector<AreaDefinition>& definitions) const {
  std::vector<AreaStore> stores;
  for (const AreaDefinition& d : definitions) {
    std::vector<std::string> words = crashmailWords(lines[d.first]);
    std::string type = words.size() > 3 ? upperAscii(words[3]) : "";
    std::string path = words.size() > 4 ? words[4] : "";
    if (type.empty()) {
      stores.emplace_back();
    } else if (type == "JAM" || type == "MSG") {
      stores.push_back(
          {AreaStore::Kind::Base, type == "JAM" ? NetmailKind::Jam : NetmailKind::Msg, path});
    } else {
      stores.push_back({AreaStore::Kind::Unread, NetmailKind::Msg, path});
    }
  }
  return stores;
}

ConfigFacts CrashmailFormat::facts(const std::vector<std::string_view>& lines) const {
  ConfigFacts facts;
  bool inTemplate = false;
  for (std::string_view line : lines) {
    std::vector<std::string> words = crashmailWords(line);
    if (words.empty()) continue;
    noteTemplates(facts, line, words, inTemplate);
    if (words.size() < 2) continue;
    if (equalsIgnoreCase(words[0], "NODE")) facts.links.push_back(words[1]);
    if (equalsIgnoreCase(words[0], "AKA")) facts.ownAkas.push_back(words[1]);
    if (isAreaLine(words) && words.size() >= 5) facts.basePaths.push_back(words[4]);
    // NETMAIL "<name>" <aka> MSG|JAM "<path>"
    if (equalsIgnoreCase(words[0], "NETMAIL") && words.size() >= 5 &&
        (equalsIgnoreCase(words[3], "MSG") || equalsIgnoreCase(words[3], "JAM"))) {
      NetmailKind kind = equalsIgnoreCase(words[3], "JAM") ? NetmailKind::Jam : NetmailKind::Msg;
      facts.netmailAreas.push_back({{words[4], kind}, words[2]});
    }
  }
  return facts;
}

std::optional<SkipReason> CrashmailFormat::refusal(const Entry& area, const AreaSlot& slot,
                                                   const ConfigFacts& facts) const {
  if (unsafe(area.name)) return SkipReason::UnsafeTag;
  if (baseDir_.empty()) {
    const AreaTemplate* t = templateFor(facts, uplink_);
    std::optional<std::string> path =
        t && t->words.size() >= 5 ? templatePath(t->words[4], area.name) : std::string("-");
    if (!t || !path || unsafe(*path)) return SkipReason::UnsafePath;
  } else if (unsafe(slot.basePath)) {
    return SkipReason::UnsafePath;
  }
  if (!known(facts.links, uplink_)) return SkipReason::UnknownUplink;
  if (!known(facts.ownAkas, origAddr_)) return SkipReason::UnknownAka;
  return std::nullopt;
}

// Without MSGBASE the area is made as CrashMail II makes one from its
// template: the template's base type and path, and the lines of its block.
std::vector<std::string> CrashmailFormat::newArea(const Entry& area, const AreaSlot& slot,
                                                  const ConfigFacts& facts) const {
  std::string type = settings_.BASETYPE == "MSG" ? "MSG" : "JAM";
  std::string path = slot.basePath;
  std::vector<std::string> more;
  if (const AreaTemplate* t = baseDir_.empty() ? templateFor(facts, uplink_) : nullptr) {
    type = t->words.size() >= 5 ? t->words[3] : "";
    path = t->words.size() >= 5 ? templatePath(t->words[4], area.name).value_or("") : "";
    for (const std::string& kept : t->lines) {
      std::string keyword = crashmailWords(kept).front();
      if (!equalsIgnoreCase(keyword, "EXPORT") && !equalsIgnoreCase(keyword, "DESCRIPTION"))
        more.push_back(kept);
    }
  }
  std::string line = "AREA \"" + area.name + "\" " + origAddr_;
  if (!type.empty()) line += " " + type + " \"" + path + "\"";
  std::vector<std::string> lines = {line, "EXPORT " + uplink_};
  lines.insert(lines.end(), more.begin(), more.end());
  std::string description =
      crashmailSafeText(recodeText(area.description, listPage_, configPage_), configPage_);
  if (!description.empty() && area.description != kNoDescription)
    lines.push_back("DESCRIPTION \"" + description + "\"");
  return lines;
}

}  // namespace tavimor
