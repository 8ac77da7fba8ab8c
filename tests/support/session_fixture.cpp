// The common session fixture.
#include "support/session_fixture.h"

#include "arealist/modes.h"

namespace tavimor::test {

// The struct declares fs before session, so the file system exists when session is given it.
SessionFixture::SessionFixture(int akaCount) : session(fs) {
  session.settings.akaCount = akaCount;
  session.settings.akas.resize(static_cast<std::size_t>(akaCount));
}

void SessionFixture::addCommands() {
  // The names follow the mode set at this moment, so a test switches fileScanMode first.
  for (std::string_view command : commandNames(session.fileScanMode))
    addEntry(" ", std::string(command));
}

void SessionFixture::addEntry(const std::string& mark, const std::string& name,
                              const std::string& description) {
  session.table.append(Entry{mark, name, description});
}

int SessionFixture::indexOf(const std::string& name) const {
  for (int i = 1; i <= session.table.entryCount(); ++i)
    if (session.table.at(i).name == name) return i;
  // Entries count from 1, which leaves 0 free for "not found".
  return 0;
}

}  // namespace tavimor::test
