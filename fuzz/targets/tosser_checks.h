// The harness of the tosser update targets. An input's parts: the marks (one
// "+TAG description" or "-TAG" a line, and "TYP x" / "BASETYPE x" lines for
// the settings), the configuration file, and a second file (the counter of
// the numbered formats, an included file for husky). The update is planned
// and written on an in-memory disk; then every line of the old file that
// does not belong to a cancelled area must be in the new file, unchanged and
// in order, with the new areas' lines after them.
#pragma once

#include <functional>
#include <memory>
#include <set>

#include "arealist/request_marks.h"
#include "fuzz_target.h"
#include "list_checks.h"
#include "platform/runtime_error.h"
#include "platform/text.h"
#include "support/memory_file_system.h"
#include "support/oracles.h"
#include "tosser/tosser_update.h"

namespace tavimor::fuzz {

/// The marks and settings of part 0; names with a control character are left
/// out, as no list reader gives one.
inline RequestMarks marksOf(std::string_view part, Settings& settings) {
  RequestMarks marks;
  std::size_t pos = 0;
  while (pos < part.size()) {
    std::size_t end = part.find('\n', pos);
    if (end == std::string_view::npos) end = part.size();
    std::string_view line = part.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("TYP ", 0) == 0) settings.TYP = upperAscii(line.substr(4, 1));
    if (line.rfind("BASETYPE ", 0) == 0) settings.BASETYPE = upperAscii(line.substr(9));
    if (line.empty() || (line[0] != '+' && line[0] != '-')) continue;
    std::size_t blank = line.find(' ');
    std::string name(line.substr(1, blank == std::string_view::npos ? blank : blank - 1));
    std::string description(blank == std::string_view::npos ? "" : line.substr(blank + 1));
    if (name.empty() || hasControlCharacter(name)) continue;
    marks.areas.push_back(Entry{std::string(1, line[0]), name, description});
  }
  return marks;
}

/// A file's lines as a tosser reads them: LF or CR LF end a line. (Ctrl+Z
/// ends the text for DOS tossers; the checks split it off first.)
inline std::vector<std::string> tosserLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    // A CR belongs to the line ending only before an LF: a last line
    // without one keeps its CR, as the tosser files read it.
    if (end < content.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    pos = end + 1;
  }
  return lines;
}

/// The names cancelled, upper-cased (the formats that compare exactly get
/// the benefit of the doubt).
inline std::set<std::string> cancelledKeys(const RequestMarks& marks) {
  std::set<std::string> keys;
  for (const Entry& area : marks.cancelled()) keys.insert(upperAscii(area.name));
  return keys;
}

/// What one format's oracle says: for each line of a file, whether an update
/// may take it out (it belongs to a cancelled area).
using Removable = std::function<std::vector<bool>(const std::vector<std::string>& lines,
                                                  const std::set<std::string>& cancelled)>;

/// True when needle is a subsequence of haystack (in order, gaps allowed).
inline bool inOrder(const std::vector<std::string>& needle,
                    const std::vector<std::string>& haystack) {
  std::size_t j = 0;
  for (const std::string& line : haystack)
    if (j < needle.size() && needle[j] == line) ++j;
  return j == needle.size();
}

/// Checks the new content of a file against its old one: what follows a
/// Ctrl+Z unchanged at the end; before it, the appended lines at the end of
/// the text, the rest old lines in their order (as kept() writes them), and
/// among them every line that is not removable.
inline void checkRewrite(std::string_view before, std::string_view after,
                         const std::vector<bool>& removable,
                         const std::function<std::string(const std::string&)>& kept,
                         std::size_t appended) {
  std::string_view tail = before.substr(std::min(before.find('\x1a'), before.size()));
  FUZZ_CHECK(after.size() >= tail.size() && after.substr(after.size() - tail.size()) == tail,
             "what follows Ctrl+Z changed: " + printable(after));
  std::vector<std::string> old = tosserLines(before.substr(0, before.size() - tail.size()));
  std::vector<std::string> now = tosserLines(after.substr(0, after.size() - tail.size()));
  FUZZ_CHECK(now.size() >= appended, "fewer lines than appended: " + printable(after));
  now.resize(now.size() - appended);
  std::vector<std::string> all, needed;
  for (std::size_t i = 0; i < old.size(); ++i) {
    all.push_back(kept(old[i]));
    if (!removable[i]) needed.push_back(all.back());
  }
  FUZZ_CHECK(inOrder(now, all), "a line changed or moved: " + printable(after));
  FUZZ_CHECK(inOrder(needed, now), "a line that stays was lost: " + printable(after));
}

/// One format's target: the files set up, the update run, the checks made.
struct TosserTarget {
  std::string configName;  // the configuration file the settings name
  std::string secondName;  // the file of part 2
  std::function<std::unique_ptr<TosserFormat>(test::MemoryFileSystem&, const Settings&)> format;
  Removable removable;
  std::function<std::string(const std::string&)> kept = [](const std::string& line) {
    return line;
  };
  // The number of lines the update appended for the areas it added.
  std::function<std::size_t(const TosserUpdate&, const RequestMarks&)> appended =
      [](const TosserUpdate& update, const RequestMarks&) { return update.added.size(); };
  bool secondIsConfig = false;  // the second file is part of the configuration
};

inline void runTosserTarget(const TosserTarget& target, std::string_view data, Settings settings) {
  std::vector<std::string_view> parts = splitParts(data, 3);
  RequestMarks marks = marksOf(parts[0], settings);
  test::MemoryFileSystem fs;
  fs.mkdir("MSGBASE");
  fs.write(target.configName, std::string(parts[1]));
  if (!parts[2].empty()) fs.write(target.secondName, std::string(parts[2]));
  std::vector<std::string> filesBefore = fs.files();
  std::unique_ptr<TosserFormat> format = target.format(fs, settings);
  TosserUpdate update;
  try {
    static_cast<void>(tosserLockFile(fs, *format));
    update = applyToTosser(fs, *format, marks);
  } catch (const RuntimeError&) {
    FUZZ_CHECK(fs.read(target.configName) == parts[1], "a failed update changed the file");
    FUZZ_CHECK(fs.files() == filesBefore, "a failed update left a file");
    return;
  }
  std::vector<std::string> filesAfter = fs.files();
  std::set<std::string> expected(filesBefore.begin(), filesBefore.end());
  for (const std::string& name : filesAfter)
    FUZZ_CHECK(expected.count(name) != 0 || name == "AREASQ.DAT" || name == "AREABBS.DAT",
               "a file was left: " + name);
  std::set<std::string> cancelled = cancelledKeys(marks);
  std::string before(parts[1]);
  std::vector<std::string> lines = tosserLines(before.substr(0, before.find('\x1a')));
  checkRewrite(before, fs.read(target.configName), target.removable(lines, cancelled), target.kept,
               target.appended(update, marks));
  std::string second(parts[2]);
  if (!target.secondIsConfig || second.empty()) return;
  lines = tosserLines(second.substr(0, second.find('\x1a')));
  checkRewrite(second, fs.read(target.secondName), target.removable(lines, cancelled), target.kept,
               0);
}

}  // namespace tavimor::fuzz
