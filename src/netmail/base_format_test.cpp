// A new netmail base of each kind: its files and their contents, the locked
// one made last wherever the making stops, and a missing file of a base made
// again with the others left as they are.
#include "netmail/base_format.h"

#include <gtest/gtest.h>

#include <map>

#include "netmail/netmail_base.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

// Checks how the files of a new base come into being, against a table of expected names and
// contents for JAM and Squish. One test stops the making before each step in turn and lets a
// second run finish it; the other removes one file at a time from a base that holds a message.
// Both compare the whole folder but for pending files, so a stray file fails them too.
constexpr std::uint32_t kCreated = 1'700'000'000;

struct NewBase {
  const char* name;
  NetmailKind kind;
  const char* locked;
  std::map<std::string, std::string> files;  // every file and its content
};

std::vector<NewBase> newBases() {
  const JamFiles jam = newJamBase(kCreated);
  const SquishFiles squish = newSquishBase("net");
  return {{"JAM",
           NetmailKind::Jam,
           "fido/net.jhr",
           {{"fido/net.jhr", jam.header},
            {"fido/net.jdt", ""},
            {"fido/net.jdx", ""},
            {"fido/net.jlr", ""}}},
          {"Squish",
           NetmailKind::Squish,
           "fido/net.sqd",
           {{"fido/net.sqd", squish.data}, {"fido/net.sqi", ""}}}};
}

// The files of the folder but the pending ones a stop left.
std::map<std::string, std::string> baseFilesIn(const test::MemoryFileSystem& fs) {
  std::map<std::string, std::string> files = fs.contents();
  std::erase_if(files, [](const auto& file) { return file.first.ends_with(".$$$"); });
  return files;
}

TEST(BaseFormat, ANewBaseTellsItIsThereOnlyOnceItIsWhole) {
  struct Stopped {};
  FakeClock clock;
  // The expected JAM header was built with kCreated, so the clock must show the same time for the
  // contents to match.
  clock.seconds = kCreated;
  for (const NewBase& base : newBases()) {
    const NetmailArea area{"fido/net", base.kind};
    EXPECT_EQ(baseLockFile(area), base.locked) << base.name;
    bool stopped = true;
    // Each round starts in a fresh folder and stops one step later; the loop ends with the first
    // round that gets through without a stop. With stopAt 0 the throw comes before the first step
    // is done.
    for (int stopAt = 0; stopped; ++stopAt) {
      SCOPED_TRACE(testing::Message() << base.name << ", stopped at step " << stopAt);
      test::MemoryFileSystem memory;
      memory.mkdir("fido");
      FaultyFileSystem faulty(memory);
      int step = 0;
      faulty.beforeStep = [&](const std::string&) {
        if (step++ == stopAt) throw Stopped{};
      };
      stopped = false;
      try {
        makeBaseWhereMissing(faulty, clock, area);
      } catch (const Stopped&) {
        stopped = true;
      }
      // A stop may leave the locked file missing, but once it exists the others must too, since it
      // is made last.
      if (memory.exists(base.locked)) {
        for (const auto& [name, content] : base.files) EXPECT_TRUE(memory.exists(name)) << name;
      }
      makeBaseWhereMissing(memory, clock, area);
      EXPECT_EQ(baseFilesIn(memory), base.files);
      EXPECT_TRUE(baseMessages(readBaseFiles(memory, area)).empty());
    }
  }
}

TEST(BaseFormat, AMissingFileIsMadeAndTheOthersStay) {
  FakeClock clock;
  clock.seconds = kCreated;
  StoredMessage message;
  message.fromUserName = "John Doe";
  message.toUserName = "AreaFix";
  message.subject = "PW";
  message.dateTime = "18 Dec 26  10:00:00";
  message.bodyLines = {"+B.ECHO"};
  for (const NewBase& base : newBases()) {
    const NetmailArea area{"fido/net", base.kind};
    for (const auto& [missing, content] : base.files) {
      if (missing == base.locked) continue;
      SCOPED_TRACE(missing);
      test::MemoryFileSystem fs;
      fs.mkdir("fido");
      makeBaseWhereMissing(fs, clock, area);
      commitChanges(fs, {appendToBase(readBaseFiles(fs, area), message)}, Threads::None);
      std::map<std::string, std::string> expected = baseFilesIn(fs);
      // The snapshot was taken after the append, so the other files must still hold the message.
      // The removed one is expected back as in a new base, which for the files reached here is an
      // empty string.
      expected[missing] = content;
      fs.remove(missing);
      makeBaseWhereMissing(fs, clock, area);
      EXPECT_EQ(baseFilesIn(fs), expected);
    }
  }
}

}  // namespace
}  // namespace tavimor
