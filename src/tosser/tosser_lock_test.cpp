// Tests of the tosser's lock file: taken at once, waited for, given up, released.
#include "tosser/tosser_lock.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/fakes.h"
#include "support/faulty_file_system.h"
#include "support/memory_file_system.h"

namespace tavimor {
namespace {

using std::chrono::milliseconds;

TEST(TosserLock, TakenWhenFreeAndRemovedAtTheEnd) {
  test::MemoryFileSystem fs;
  FakeClock clock;
  fs.mkdir("fido");
  {
    std::optional<TosserLock> lock = TosserLock::take(fs, clock, "fido/prefs.busy");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(fs.read("fido/prefs.busy").starts_with("tavimor ")) << "it says whose it is";
    EXPECT_EQ(fs.files(), std::vector<std::string>{"fido/prefs.busy"});
  }
  EXPECT_FALSE(fs.exists("fido/prefs.busy"));
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST(TosserLock, WaitsForTheTosserThenGivesUp) {
  struct Case {
    const char* name;
    int freedAfter;  // waits until the tosser removes its lock; -1: never
    bool taken;
  } cases[] = {{"freed after two seconds", 2, true}, {"held on", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryFileSystem fs;
    FakeClock clock;
    fs.write("prefs.busy", "");
    // With freedAfter 2 the first two tries fail, the second sleep removes the file and the third
    // try creates it; -1 matches no count of sleeps.
    clock.onSleep = [&] {
      if (static_cast<int>(clock.sleeps.size()) == c.freedAfter) fs.remove("prefs.busy");
    };
    std::optional<TosserLock> lock = TosserLock::take(fs, clock, "prefs.busy");
    EXPECT_EQ(lock.has_value(), c.taken);
    // Giving up takes six tries with five sleeps between them, as the last try is not followed by
    // a wait.
    int waits = c.taken ? c.freedAfter : kLockWaitSeconds;
    EXPECT_EQ(clock.sleeps, std::vector<milliseconds>(waits, milliseconds(1000)));
    // Either the file just created or the tosser's own, which giving up must leave alone.
    EXPECT_TRUE(fs.exists("prefs.busy"));
  }
}

// A lock file the program made, that no live run holds, was left by a run
// that was killed: the next one removes it. A tosser's own, or one a live
// run holds, is waited for.
TEST(TosserLock, OneADeadRunLeftIsRemovedATossersNever) {
  struct Case {
    const char* name;
    std::string content;
    bool heldByALiveRun;
    bool taken;
  } cases[] = {
      {"a dead run's", "tavimor 4242\n", false, true},
      {"a live run's", "tavimor 4242\n", true, false},
      {"the tosser's, empty", "", false, false},
      {"the tosser's, with its own text", "hpt 1.9\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryFileSystem fs;
    FakeClock clock;
    fs.write("prefs.busy", c.content);
    std::unique_ptr<FileLock> live;
    if (c.heldByALiveRun) live = fs.tryLockFirstByte("prefs.busy");
    std::optional<TosserLock> lock = TosserLock::take(fs, clock, "prefs.busy");
    EXPECT_EQ(lock.has_value(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(fs.read("prefs.busy"), c.content);
    }
  }
}

// Releasing never makes the work done under the lock a failure: a lock file
// that cannot be removed stays, and the next run knows it as the program's.
TEST(TosserLock, ALockFileThatCannotBeRemovedIsTakenByTheNextRun) {
  test::MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  FakeClock clock;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, "prefs.busy");
  ASSERT_TRUE(lock);
  fs.failOn(FileStep::Remove, "prefs.busy");
  lock->release();
  lock.reset();
  EXPECT_TRUE(memory.exists("prefs.busy"));
  std::optional<TosserLock> next = TosserLock::take(memory, clock, "prefs.busy");
  EXPECT_TRUE(next.has_value());
  EXPECT_TRUE(clock.sleeps.empty());
}

// With husky's AdvisoryLock a lock file is held while its first byte has a
// record lock, and one without it is stale, whoever left it: hpt runs then,
// and so does a request.
TEST(TosserLock, AdvisoryLockJudgesTheFileByItsRecordLock) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // the lock file before; none: missing
    bool recordLocked;                   // by hpt while it runs
    bool taken;
  } cases[] = {
      {"missing", std::nullopt, false, true},
      {"left by hpt", std::string(1, '\0'), false, true},
      {"left by a dead run", "tavimor 4242\n", false, true},
      {"left empty", "", false, true},
      {"held by hpt", std::string(1, '\0'), true, false},
      {"held by a live run", "tavimor 4242\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryFileSystem fs;
    FakeClock clock;
    if (c.content) fs.write("hpt.lck", *c.content);
    std::unique_ptr<FileLock> hpt;
    if (c.recordLocked) hpt = fs.tryLockFirstByte("hpt.lck");
    std::optional<TosserLock> lock =
        TosserLock::take(fs, clock, "hpt.lck", {}, LockJudgement::ByRecordLock);
    EXPECT_EQ(lock.has_value(), c.taken);
    EXPECT_EQ(clock.sleeps.size(), c.taken ? 0u : static_cast<std::size_t>(kLockWaitSeconds));
    if (!c.taken) {
      EXPECT_EQ(fs.read("hpt.lck"), *c.content) << "another's lock is left as it is";
      continue;
    }
    EXPECT_EQ(fs.tryLockFirstByte("hpt.lck"), nullptr) << "hpt sees the lock held";
    if (!c.content) {
      EXPECT_TRUE(fs.read("hpt.lck").starts_with("tavimor "));
    }
    lock.reset();
    EXPECT_FALSE(fs.exists("hpt.lck")) << "removed when done, as husky removes it";
  }
}

// hpt that ends while a request waits removes its lock file and drops its
// record lock: the request takes the lock then. A lock file removed while
// the request holds it fails nothing.
TEST(TosserLock, AdvisoryLockFreedMeanwhileOrRemovedUnderTheHolder) {
  test::MemoryFileSystem fs;
  FakeClock clock;
  fs.write("hpt.lck", std::string(1, '\0'));
  std::unique_ptr<FileLock> hpt = fs.tryLockFirstByte("hpt.lck");
  clock.onSleep = [&] {
    if (clock.sleeps.size() != 2) return;
    fs.remove("hpt.lck");
    hpt.reset();
  };
  std::optional<TosserLock> lock =
      TosserLock::take(fs, clock, "hpt.lck", {}, LockJudgement::ByRecordLock);
  ASSERT_TRUE(lock);
  EXPECT_EQ(clock.sleeps.size(), 2u);
  fs.remove("hpt.lck");
  EXPECT_NO_THROW(lock->release());
  EXPECT_FALSE(fs.exists("hpt.lck"));
}

}  // namespace
}  // namespace tavimor
