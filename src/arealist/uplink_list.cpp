// Reading the uplink area list line by line into the entry table.
#include "arealist/uplink_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "arealist/list_formats.h"
#include "platform/memory.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

// The marker may sit at any of the first three places; each test sees the text
// as the tests before it left it, so "#*X" gives '#' and the name "*X".
std::string_view dropMarker(std::string_view t, char& mark) {
  for (std::size_t p = 1; p <= 3; ++p) {
    for (char marker : {'*', '#', '~'}) {
      if (t.size() >= p && t[p - 1] == marker) {
        t.remove_prefix(p);
        mark = marker;
      }
    }
  }
  return t;
}

// A TAB separates like a blank (lists are also written TAB-separated).
std::string_view descriptionOf(std::string_view rest) {
  std::string_view t = trimLeftBlanksAndTabs(rest);
  std::size_t bracket = t.find(']');
  if (bracket != std::string_view::npos) t = t.substr(bracket + 1);
  t = trimBlanksAndTabs(t);
  if (!t.empty() && t.back() == '"') t.remove_suffix(1);
  if (!t.empty() && t.front() == '"') t.remove_prefix(1);
  return t.empty() ? kNoDescription : t;
}

// The mark and name of a listed line and what follows the blank after the name.
struct ListedName {
  char mark = ' ';  // ' ' or the marker '*', '#', '~' found in the first three places
  std::string_view name;
  std::string_view rest;
};

// The kind of a line before its name is looked at (Listed may still yield no name).
LineKind classifyListLine(std::string_view line, bool fileScanMode) {
  if (line.size() < 4 || line.front() == ';' || line.find('>') != std::string_view::npos)
    return LineKind::Skipped;
  if (fileScanMode && line.find("--") != std::string_view::npos) return LineKind::Dash;
  return LineKind::Listed;
}

// True when a word alone on its line can be an area's tag: printable ASCII
// without the characters of paths, URLs and addresses (':', '/', '\\', '@'),
// with a letter or digit (a line of hyphens or stars is a separator).
bool isBareTag(std::string_view word) {
  bool letterOrDigit = false;
  for (char c : word) {
    if (c <= ' ' || c > '~' || c == ':' || c == '/' || c == '\\' || c == '@') return false;
    letterOrDigit =
        letterOrDigit || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  }
  return letterOrDigit;
}

// Scans marker and name; nothing when the name holds another control
// character, which would cut or break the request and the tosser line it
// goes into, or when nothing follows the name and it cannot be a tag alone
// (lists of bare tags are what hubs' file listings and scripts give). A line
// as long as the reader's limit may have been cut there: its last word is
// not known whole, so it is no tag alone.
std::optional<ListedName> scanListedName(std::string_view line) {
  ListedName result;
  std::string_view t = trimLeftBlanksAndTabs(dropMarker(trimLeftBlanksAndTabs(line), result.mark));
  std::size_t blank = 0;
  for (; blank < t.size() && !isBlankOrTab(t[blank]); ++blank)
    if (isControlCharacter(t[blank])) return std::nullopt;
  if (blank == t.size() && (line.size() >= kLineLimit || !isBareTag(t))) return std::nullopt;
  result.name = t.substr(0, blank);
  result.rest = blank == t.size() ? std::string_view() : t.substr(blank + 1);
  return result;
}

AreaView viewOf(const ListedName& listed) {
  return {listed.mark, listed.name, trimRightBlanksAndTabs(descriptionOf(listed.rest))};
}

// The areas of a part of a plain list, each handed to put with its number;
// a dash line takes back the area before it.
template <class Put>
PlainPart readPlainLines(std::string_view part, bool fileScanMode, std::size_t room, Put put) {
  PlainPart result;
  DosLines lines(part);
  for (std::string_view line; lines.next(line) && result.areas < room;) {
    LineKind kind = classifyListLine(line, fileScanMode);
    if (kind == LineKind::Listed) {
      if (std::optional<ListedName> listed = scanListedName(line))
        put(result.areas++, viewOf(*listed));
    } else if (kind == LineKind::Dash) {
      if (result.areas == 0)
        ++result.takenBack;
      else
        --result.areas;
    }
  }
  return result;
}

// How often c occurs in content.
std::size_t occurrences(std::string_view content, char c) {
  std::size_t n = 0;
  for (const char *p = content.data(), *end = p + content.size();
       (p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)))); ++p)
    ++n;
  return n;
}

}  // namespace

std::size_t lineCount(std::string_view content) {
  std::size_t lines = occurrences(content, '\n') + 1;
  for (const char *p = content.data(), *end = p + content.size();
       (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))); ++p)
    if (p + 1 == end || p[1] != '\n') ++lines;
  return lines;
}

ListLineName scanListLineName(std::string_view line, bool fileScanMode) {
  LineKind kind = classifyListLine(line, fileScanMode);
  if (kind != LineKind::Listed) return {kind, {}};
  std::optional<ListedName> listed = scanListedName(line);
  if (!listed) return {LineKind::Skipped, {}};
  return {kind, listed->name};
}

Entry entryOf(const ListedArea& area) {
  std::string_view description = area.description.empty() ? kNoDescription : area.description;
  return Entry{std::string(1, area.mark), area.name,
               std::string(trimRightBlanksAndTabs(description))};
}

Entry entryOf(const AreaView& area) {
  return Entry{std::string(1, area.mark), std::string(area.name), std::string(area.description)};
}

std::string_view writtenDescription(std::string_view description) {
  return description == kNoDescription ? std::string_view() : description;
}

std::vector<Entry> readUplinkAreas(std::string_view content, bool fileScanMode) {
  std::vector<Entry> entries;
  ListFormat format = recogniseListFormat(content);
  if (format == ListFormat::Plain) {
    for (const AreaView& area : readPlainAreaViews(content, fileScanMode))
      entries.push_back(entryOf(area));
  } else {
    for (const ListedArea& area : readFormattedList(content, format))
      entries.push_back(entryOf(area));
  }
  return entries;
}

void appendUplinkAreas(EntryTable& table, std::string_view content, bool fileScanMode) {
  for (const Entry& entry : readUplinkAreas(content, fileScanMode)) table.append(entry);
}

void appendFormattedAreas(EntryTable& table, std::string_view content, ListFormat format) {
  for (const ListedArea& area : readFormattedList(content, format)) table.append(entryOf(area));
}

PlainPart readPlainPart(std::string_view list, std::string_view part, bool fileScanMode,
                        std::span<EntrySlot> room) {
  return readPlainLines(part, fileScanMode, room.size(),
                        [list, room](std::size_t i, const AreaView& area) {
                          room[i] = EntrySlot::listed(list, area);
                        });
}

std::vector<AreaView> readPlainAreaViews(std::string_view content, bool fileScanMode) {
  content = content.substr(0, content.find('\x1a'));  // what follows Ctrl+Z is no line
  // Room for an area per 32 bytes, without a pass to count the lines: a list
  // of shorter lines only makes the room grow. A dash line takes an area back,
  // so the next area may go where an area was.
  std::vector<AreaView> areas;
  reserveLarge(areas, content.size() / 32 + 1);
  PlainPart read = readPlainLines(content, fileScanMode, std::numeric_limits<std::size_t>::max(),
                                  [&areas](std::size_t i, const AreaView& area) {
                                    if (i < areas.size())
                                      areas[i] = area;
                                    else
                                      areas.push_back(area);
                                  });
  areas.resize(read.areas);
  return areas;
}

std::pair<std::string_view, std::string_view> splitPlainList(std::string_view content) {
  content = content.substr(0, content.find('\x1a'));  // what follows Ctrl+Z is no line
  std::size_t lf = content.find('\n', content.size() / 2);
  std::size_t split = lf == std::string_view::npos ? content.size() : lf + 1;
  return {content.substr(0, split), content.substr(split)};
}

const std::string& uplinkListName(const Session& session) {
  return uplinkListName(session, session.fileScanMode);
}

const std::string& uplinkListName(const Session& session, bool fileScanMode) {
  return fileScanMode ? session.aka().FILESCANLIST : session.aka().AREAFIXLIST;
}

std::string readUplinkContent(Session& session, bool fileScanMode) {
  const std::string& name = uplinkListName(session, fileScanMode);
  if (name.empty()) {
    const char* keyword = fileScanMode ? "FILESCANLIST" : "AREAFIXLIST";
    throw RuntimeError(kFileNotFound, "cannot open",
                       std::string(keyword) + " of AKA " + std::to_string(session.currentAka),
                       "no list file named");
  }
  return session.fs.readFile(name);
}

}  // namespace tavimor
