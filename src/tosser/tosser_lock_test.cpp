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
    EXPECT_EQ(fs.read("fido/prefs.busy"), "");
  }
  EXPECT_FALSE(fs.exists("fido/prefs.busy"));
  // The first try at creating the file comes before any wait, so a free lock costs no sleep.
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

TEST(TosserLock, ReleaseReportsAFailureTheDestructorCannot) {
  test::MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  FakeClock clock;
  std::optional<TosserLock> lock = TosserLock::take(fs, clock, "prefs.busy");
  ASSERT_TRUE(lock);
  fs.failAt(FileStep::Remove, 1);
  // release clears held_ before it removes the file, so the throw still leaves the destructor
  // nothing to do.
  EXPECT_THROW(lock->release(), RuntimeError);
  lock.reset();  // released once: the destructor leaves it
  EXPECT_TRUE(memory.exists("prefs.busy"));
}

}  // namespace
}  // namespace tavimor
