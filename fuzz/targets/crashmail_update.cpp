// Fuzz target: the CrashMail II prefs update (see tosser_checks.h for the
// input). Only the AREA line of a cancelled area and the lines of that area
// after it (EXPORT, DESCRIPTION, ...) may go; NETMAIL, BAD and DEFAULT areas stay.
#include <array>

#include "arealist/uplink_list.h"
#include "tosser/crashmail_prefs.h"
#include "tosser/tosser_file.h"
#include "tosser_checks.h"

namespace {

using namespace tavimor;

constexpr std::array<std::string_view, 12> kBlockKeywords = {
    "EXPORT",   "IMPORT",    "BANNED",      "DESCRIPTION", "GROUP",       "KEEPNUM",
    "KEEPDAYS", "MANDATORY", "UNCONFIRMED", "DEFREADONLY", "IGNOREDUPES", "IGNORESEENBY"};

bool isBlockKeyword(std::string_view word) {
  for (std::string_view keyword : kBlockKeywords)
    if (equalsIgnoreCase(word, keyword)) return true;
  return false;
}

std::vector<bool> removable(const std::vector<std::string>& lines,
                            const std::set<std::string>& cancelled) {
  std::vector<bool> result;
  bool inCancelled = false;
  for (const std::string& line : lines) {
    std::vector<std::string> words = crashmailWords(line);
    std::string keyword = words.empty() ? "" : upperAscii(words[0]);
    if (keyword == "AREA" || keyword == "NETMAIL") {
      std::string tag = words.size() > 1 ? upperAscii(words[1]) : "";
      inCancelled = keyword == "AREA" && cancelled.count(tag) != 0 && tag != "BAD" &&
                    tag != "DEFAULT" && tag.rfind("DEFAULT_", 0) != 0;
      result.push_back(inCancelled);
    } else {
      result.push_back(inCancelled && isBlockKeyword(keyword));
    }
  }
  return result;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(crashmail_update) {
  static const AkaSettings aka = [] {
    AkaSettings a;
    a.ORIGADDR = "2:240/100.5";
    a.DESTADDR = "2:240/5";
    return a;
  }();
  fuzz::TosserTarget target;
  target.configName = "CRASHMAIL.PREFS";
  target.secondName = "OTHER.PREFS";
  // AREA and EXPORT, and DESCRIPTION when the area has one to tell.
  target.appended = [](const TosserUpdate& update, const RequestMarks& marks) {
    std::size_t lines = 0;
    for (const std::string& tag : update.added) {
      lines += 2;
      for (const Entry& area : marks.ordered()) {
        if (area.name != tag) continue;
        bool described = area.description != kNoDescription;
        lines += described && !crashmailSafeText(area.description).empty() ? 1 : 0;
        break;
      }
    }
    return lines;
  };
  target.format = [](test::MemoryFileSystem& fs, const Settings& settings) {
    return std::make_unique<CrashmailFormat>(settings, fs.hostPath(settings.MSGBASE), aka,
                                             fs.hostPath(settings.CRASHMAILPREFS));
  };
  target.removable = removable;
  Settings settings;
  settings.CRASHMAILPREFS = target.configName;
  settings.MSGBASE = "MSGBASE";
  fuzz::runTosserTarget(target, data, settings);
}
