// Failures injected at every file step of the tosser update: the old files
// stay whole and the run-time error reaches the caller.
#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/faulty_file_system.h"
#include "support/oracles.h"
#include "tosser/tosser_test_fixture.h"
#include "tosser/tosser_update.h"

namespace tavimor {
namespace {

// Runs the tosser update on a FaultyFileSystem that wraps the test's own file system and makes the
// nth call of a chosen step fail. Files are prepared and checked through the inner file system,
// which is not subject to the failures. After a failure the old configuration and counter must be
// back in place, no working copy may remain, and the caller must get a RuntimeError with the read
// or write code. Squish and AREA.BBS run through FaultyUpdate, husky and CrashMail through a table
// of their own.
struct Format {
  const char* name;
  const char* config;
  const char* counter;
  std::string oldContent, newContent;
};

// Both rows cancel GONE and add NEW.AREA. The counter stands at 7, so the new base is AR000008
// although 3 to 7 appear in no line.
const Format kFormats[] = {
    {"squish", "SQUISH.CFG", "AREASQ.DAT",
     "EchoArea GONE C:\\SQUISH\\AR000001 -$\r\nEchoArea KEPT C:\\SQUISH\\AR000002 -$\r\n",
     "EchoArea KEPT C:\\SQUISH\\AR000002 -$\r\n"
     "EchoArea NEW.AREA      C:\\SQUISH\\AR000008   -$       2:240/5\r\n"},
    {"area.bbs", "AREA.BBS", "AREABBS.DAT",
     "BBS!Sysop\r\n$C:\\SQUISH\\AR000001 GONE\r\n$C:\\SQUISH\\AR000002 KEPT\r\n",
     "BBS!Sysop\r\n$C:\\SQUISH\\AR000002 KEPT\r\n"
     "$C:\\SQUISH\\AR000008    NEW.AREA    2:240/5\r\n"},
};

// Two sessions share one set of files: the inherited one prepares them without failures, and run
// sees them through faulty.
class FaultyUpdate : public test::TosserSession {
 public:
  explicit FaultyUpdate(const Format& format) : faulty(fs), run(faulty) {
    fs.write(format.config, format.oldContent);
    fs.write(format.counter, "7");
    area("GONE", "-");
    area("NEW.AREA", "+");
    // run is a session of its own and knows nothing of the marks set above, so settings and table
    // are copied after the areas are in.
    run.settings = session.settings;
    run.table = session.table;
    if (std::string(format.config) == "SQUISH.CFG") {
      run.settings.SQUISHPATH = format.config;
    } else {
      run.settings.AREABBS = format.config;
      run.settings.TYP = "S";
    }
  }

  // Must be declared before run, which is constructed from it; members are initialised in the
  // order of their declaration.
  FaultyFileSystem faulty;
  Session run;
};

TEST(TosserFaults, EveryFailingStepLeavesWholeFilesAndIsReported) {
  struct Case {
    const char* name;
    FileStep step;
    // Counts calls of this one step from 1. The counter is read first and the configuration
    // second, while for the other steps the configuration comes first.
    int nth;
    bool configReplaced;
  } cases[] = {
      {"read counter", FileStep::Read, 1, false},
      {"read configuration", FileStep::Read, 2, false},
      {"create pending configuration", FileStep::Create, 1, false},
      {"write working copy", FileStep::Write, 1, false},
      {"sync working copy", FileStep::Sync, 1, false},
      {"close working copy", FileStep::Close, 1, false},
      {"create counter copy", FileStep::Create, 2, false},
      {"write counter", FileStep::Write, 2, false},
      {"sync counter", FileStep::Sync, 2, false},
      {"close counter", FileStep::Close, 2, false},
      {"rename configuration", FileStep::Rename, 1, false},
      {"rename counter (the configuration is put back)", FileStep::Rename, 2, false},
  };
  for (const Format& format : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(format.name) + ": " + c.name);
      FaultyUpdate t(format);
      // The setup wrote through the inner file system, so the count starts with the update's own
      // calls.
      t.faulty.failAt(c.step, c.nth);
      try {
        updateTosserConfig(t.run, requestMarks(t.run));
        // Unlike FAIL this doesn't return, so the state of the files is still checked when no
        // error came.
        ADD_FAILURE() << "the failure was ignored";
      } catch (const RuntimeError& e) {
        // Create, write, sync, close and rename failures share the write code; a failed read has
        // its own.
        EXPECT_EQ(e.code(), c.step == FileStep::Read ? kReadError : kWriteError);
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
      }
      EXPECT_EQ(t.fs.read(format.config), c.configReplaced ? format.newContent : format.oldContent);
      EXPECT_EQ(t.fs.read(format.counter), "7");
      std::vector<std::string> files = {format.config, format.counter};
      // The listing is sorted, and SQUISH.CFG would otherwise stand before AREASQ.DAT.
      std::sort(files.begin(), files.end());
      EXPECT_EQ(t.listing(), files) << "a working copy was left behind";
    }
  }
}

// The order matters if a run stops between the two renames. The configuration then names AR000008
// while the counter still says 7, and the next update passes over 8. With the counter first, a
// stop would use up a number no line names.
TEST(TosserFaults, CounterIsReplacedOnlyAfterTheConfiguration) {
  FaultyUpdate t(kFormats[0]);
  updateTosserConfig(t.run, requestMarks(t.run));
  std::vector<std::string> renames;
  for (const std::string& entry : t.faulty.journal())
    if (entry.starts_with("rename:")) renames.push_back(entry);
  EXPECT_EQ(renames, (std::vector<std::string>{"rename:TAVCFG00.$$$->SQUISH.CFG",
                                               "rename:./TAVCFG01.$$$->./AREASQ.DAT"}));
  EXPECT_EQ(t.fs.read("SQUISH.CFG"), kFormats[0].newContent);
  EXPECT_EQ(t.fs.read("AREASQ.DAT"), "8");
}

TEST(TosserFaults, FailedCleanupDoesNotHideTheFirstFailure) {
  FaultyUpdate t(kFormats[0]);
  t.run.threads = Threads::None;  // so that the first write is the configuration's
  t.faulty.failAt(FileStep::Write, 1);
  // The failed write makes the update remove its working copy, and that fails too.
  t.faulty.failAt(FileStep::Remove, 1);
  try {
    updateTosserConfig(t.run, requestMarks(t.run));
    ADD_FAILURE() << "the failure was ignored";
  } catch (const RuntimeError& e) {
    // The message must name the failed write, not the removal that came after it.
    EXPECT_STREQ(e.what(), "Runtime error 101: cannot write TAVCFG00.$$$: injected failure");
  }
  EXPECT_EQ(t.fs.read("SQUISH.CFG"), kFormats[0].oldContent);
  EXPECT_EQ(t.fs.read("AREASQ.DAT"), "7");
}

// The husky fidoconfig (with an included file that a cancel changes) and the
// CrashMail II prefs, which keep no running number.
const std::string kPrefsHead = "AKA 2:240/5.7\nNODE 2:240/5 \"\" \"\"\n";

struct HostFormat {
  const char* name;
  std::vector<std::pair<std::string, std::string>> before, after;  // in the order replaced
};

// In the husky row the cancel changes the included file and the new area goes into the main one,
// so a single update has to replace two files together. CrashMail has both changes in one file.
const HostFormat kHostFormats[] = {
    {"husky",
     {{"fido/config", "include areas\nEchoArea KEPT /msg/kept 2:240/5\n"},
      {"fido/areas", "EchoArea GONE /msg/gone 2:240/5\n"}},
     {{"fido/config",
       "include areas\nEchoArea KEPT /msg/kept 2:240/5\n"
       "EchoArea NEW.AREA /msg/new.area -b Squish -a 2:240/5.7 2:240/5\n"},
      {"fido/areas", ""}}},
    {"crashmail",
     {{"fido/config", kPrefsHead + "AREA \"GONE\" 2:240/5.7 JAM \"/msg/gone\"\nEXPORT 2:240/5\n"}},
     {{"fido/config",
       kPrefsHead + "AREA \"NEW.AREA\" 2:240/5.7 JAM \"/msg/new.area\"\nEXPORT 2:240/5\n"}}},
};

TEST(TosserFaults, HostTossersLeaveEveryFileWholeOrReplaced) {
  for (const HostFormat& format : kHostFormats) {
    int files = static_cast<int>(format.before.size());
    // Pairs each step with each file: 12 failures for husky with its two files and 6 for CrashMail
    // with one.
    std::vector<std::pair<FileStep, int>> steps;
    for (FileStep step : {FileStep::Read, FileStep::Create, FileStep::Write, FileStep::Sync,
                          FileStep::Close, FileStep::Rename})
      for (int nth = 1; nth <= files; ++nth) steps.emplace_back(step, nth);
    for (const auto& [step, nth] : steps) {
      SCOPED_TRACE(std::string(format.name) + ": step " + std::to_string(int(step)) + "/" +
                   std::to_string(nth));
      test::TosserSession t;
      // The node's own address, which the added husky and CrashMail lines carry next to the
      // uplink.
      t.session.aka().ORIGADDR = "2:240/5.7";
      t.session.settings.MSGBASE = "MSG";
      t.fs.mkdir("msg");
      (std::string(format.name) == "husky" ? t.session.settings.FIDOCONFIG
                                           : t.session.settings.CRASHMAILPREFS) = "FIDO\\CONFIG";
      for (const auto& [name, content] : format.before) t.fs.write(name, content);
      t.area("GONE", "-");
      t.area("NEW.AREA", "+");
      FaultyFileSystem faulty(t.fs);
      Session run(faulty);
      // Copied once the settings and marks are complete; later changes to t.session would not
      // reach run.
      run.settings = t.session.settings;
      run.table = t.session.table;
      faulty.failAt(step, nth);
      try {
        updateTosserConfig(run, requestMarks(run));
        ADD_FAILURE() << "the failure was ignored";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code(), step == FileStep::Read ? kReadError : kWriteError);
      }
      // A rename that fails puts back the files renamed before it.
      for (int i = 0; i < files; ++i)
        EXPECT_EQ(t.fs.read(format.before[i].first), format.before[i].second);
      std::vector<std::string> names;
      for (const auto& file : format.before) names.push_back(file.first);
      std::sort(names.begin(), names.end());
      // Compares full paths, because the files lie in a folder and a top-level listing would not
      // show a copy left beside them.
      EXPECT_EQ(t.fs.files(), names) << "a working copy was left behind";
    }
  }
}

}  // namespace
}  // namespace tavimor
