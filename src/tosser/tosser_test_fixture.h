// A session over a temporary directory for the tosser tests and benchmark:
// one AKA, the six AreaFix command entries, areas added with their marks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "arealist/session.h"
#include "platform/posix_file_system.h"
#include "test_support.h"

namespace tavimor::test {

class TosserSession {
 public:
  TosserSession() : fs(dir.path()), session(fs) {
    session.settings.akaCount = 1;
    session.settings.akas.resize(1);
    session.aka().DESTADDR = "2:240/5";
    session.settings.MSGBASE = "C:\\SQUISH";
    // The earlier steps of a request leave the command entries unmarked.
    for (const char* command : {"%LIST", "%QUERY", "%UNLINKED", "%HELP", "%RESCAN", "%PAUSE"})
      session.table.entries.push_back({"", command, ""});
  }

  /// Adds an area entry with mark ("+", "-", " ", "*", ...).
  void area(const std::string& name, const std::string& mark) {
    session.table.entries.push_back({mark, name, ""});
  }
  /// The sorted names in the directory (to see that no working copy is left).
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  PosixFileSystem fs;
  Session session;
};

}  // namespace tavimor::test
