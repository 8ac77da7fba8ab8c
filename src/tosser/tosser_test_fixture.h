// A session for the tosser tests and benchmark: one AKA, the six AreaFix
// command entries (or FileScan's seven), areas added with their marks.
#pragma once

#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "support/oracles.h"
#include "support/session_fixture.h"
#include "tosser/tosser_update.h"

namespace tavimor::test {

struct TosserSession : SessionFixture {
  TosserSession() {
    session.aka().DESTADDR = "2:240/5";
    session.settings.MSGBASE = "C:\\SQUISH";
    addCommands();
  }

  /// FileScan mode: its command entries in place of AreaFix's, no area yet.
  void fileScan() {
    session.fileScanMode = true;
    session.table.clear();
    addCommands();
  }
  /// Adds an area entry with mark ("+", "-", " ", "*", ...).
  void area(const std::string& name, const std::string& mark) { addEntry(mark, name); }
  /// Updates the tosser configuration that the settings name for the marks.
  TosserUpdate update() { return updateTosserConfig(session, requestMarks(session)); }
  /// The names in the top folder (to see that no working copy is left).
  std::vector<std::string> listing() { return fs.listDirectory(""); }
};

}  // namespace tavimor::test
