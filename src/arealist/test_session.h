// Test fixture for the area list: a session on real files in a fresh
// directory, with a screen that records the calls a rebuild makes.
#pragma once

#include <string>
#include <vector>

#include "arealist/session.h"
#include "platform/posix_file_system.h"
#include "test_support.h"

namespace tavimor::test {

struct RecordingScreen : ListScreen {
  std::vector<std::string> calls;
  void resetView() override { calls.push_back("resetView"); }
  void drawAkaLine() override { calls.push_back("drawAkaLine"); }
  void drawModeLabel() override { calls.push_back("drawModeLabel"); }
  void clearLastKey() override { calls.push_back("clearLastKey"); }
};

struct ListFixture {
  explicit ListFixture(int akaCount = 1) : fs(dir.path()), session(fs) {
    session.settings.akaCount = akaCount;
    session.settings.akas.resize(static_cast<std::size_t>(akaCount));
    session.screen = &screen;
  }

  TempDir dir;
  PosixFileSystem fs;
  Session session;
  RecordingScreen screen;
};

}  // namespace tavimor::test
