// What a killed run leaves and the next request removes: only the program's
// own temporary names, in the folders it writes to.
#include "request/leftovers.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/session_fixture.h"

namespace tavimor {
namespace {

// A pending name has a fixed length, here 6 + 2 + 4 = 12 characters. One digit gives 11 and three
// digits or a leading X give 13, so those fail on length alone; "TAVLST0A.$$$" has the right
// length and fails on its second digit.
TEST(Leftovers, PendingNames) {
  struct Case {
    const char* name;
    bool pending;
  } cases[] = {
      {"TAVLST00.$$$", true},   {"tavlst99.$$$", true},   {"TAVLST7.$$$", false},
      {"TAVLST0A.$$$", false},  {"TAVLST001.$$$", false}, {"TAVLST00.TMP", false},
      {"XTAVLST00.$$$", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isPendingName(c.name, "TAVLST", ".$$$"), c.pending);
  }
}

// "SQUISH.$$" fails because at least one digit must follow the two dollar signs. For a target that
// itself ends in .new the copy is "config.$$$", since "config.new" would be the target and must
// never be removed.
TEST(Leftovers, WorkingCopyNames) {
  struct Case {
    const char* name;
    const char* target;
    bool copy;
  } cases[] = {
      {"SQUISH.new", "C:\\FIDO\\SQUISH.CFG", true}, {"squish.NEW", "squish.cfg", true},
      {"SQUISH.$$$", "SQUISH.CFG", true},           {"SQUISH.$$12", "SQUISH.CFG", true},
      {"SQUISH.$$", "SQUISH.CFG", false},           {"SQUISH.$$x", "SQUISH.CFG", false},
      {"SQUISH.CFG", "SQUISH.CFG", false},          {"SQUISH.old", "SQUISH.CFG", false},
      {"config.$$$", "/etc/fido/config.new", true}, {"config.new", "/etc/fido/config.new", false},
      {"AREASQ.new", ".\\AREASQ.DAT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of " + c.target);
    EXPECT_EQ(isWorkingCopyName(c.name, c.target), c.copy);
  }
}

// A request after a killed one: the left-overs in the list's folder, in
// NETMAIL, beside tavimor.cfg and beside the tosser files are gone; the
// sysop's files of other names and folders of the same names stay.
TEST(Leftovers, RequestAfterAKilledRunRemovesOnlyTheProgramsOwn) {
  test::SessionFixture f;
  test::MemoryFileSystem& fs = f.fs;
  fs.write("LISTS\\AREAS.LST", "NEW New area\r\n");
  // The main file includes the second one, so TOSSER/AREAS.new is recognised as a left-over only
  // when includes are followed.
  fs.write("TOSSER\\FIDO.CFG", "include areas.cfg\nLink Uplink\nAka 2:240/5\n");
  fs.write("TOSSER\\AREAS.CFG", "EchoArea OLD /MAIL/old 2:240/5\n");
  fs.mkdir("NETMAIL");
  fs.mkdir("MAIL");
  const std::vector<std::string> killed = {
      "LISTS/TAVLST00.$$$", "LISTS/TAVLST01.$$$", "NETMAIL/TAVMSG00.TMP", "NETMAIL/TAVRCV03.$$$",
      "TAVREQ00.$$$",       "TOSSER/FIDO.new",    "TOSSER/AREAS.new",     "TOSSER/FIDO.$$1"};
  // These are near misses: a wrong extension, a .new file in a folder without tosser files, and a
  // list's pending name in the current folder, where only TAVREQ names are looked for.
  const std::vector<std::string> sysops = {"LISTS/TAVLST.TXT",     "LISTS/notes.new",
                                           "NETMAIL/TAVMSG00.MSG", "NETMAIL/2.msg",
                                           "TOSSER/FIDO.old",      "TAVLST00.$$$"};
  for (const std::string& name : killed) fs.write(name, "half written");
  for (const std::string& name : sysops) fs.write(name, "keep");
  // The name fits the pending pattern exactly, so only the check for a regular file keeps this
  // folder.
  fs.mkdir("NETMAIL\\TAVMSG01.TMP");
  Settings& s = f.session.settings;
  s.SYSOPNAME = "SYSOP";
  s.NETMAIL = "NETMAIL";
  s.FIDOCONFIG = "TOSSER\\FIDO.CFG";
  s.MSGBASE = "MAIL";
  s.aka(1).ORIGADDR = "2:240/5.1";
  s.aka(1).PASSWORD = "PW";
  s.aka(1).AREAFIXLIST = "LISTS\\AREAS.LST";
  // The settings must be complete before this call reads the list, and the mark can be set only
  // after it, when the table has its entries.
  switchToAreaFixMode(f.session);
  f.session.table.at(f.indexOf("NEW")).mark = "+";
  FakeClock clock;
  std::uint32_t serial = 0;
  runRequest(f.session, clock, serial, AfterRequest::SameAka);
  for (const std::string& name : killed) EXPECT_FALSE(fs.exists(name)) << name;
  // The content is compared as well, so a file that was removed and written anew would not pass.
  for (const std::string& name : sysops) EXPECT_EQ(fs.read(name), "keep") << name;
  EXPECT_TRUE(fs.exists("NETMAIL\\TAVMSG01.TMP")) << "a folder is no left-over";
  // The request itself must also have succeeded: the new area stands in the main configuration
  // file, written after its old working copies were cleared away.
  EXPECT_NE(fs.read("TOSSER\\FIDO.CFG").find("EchoArea NEW "), std::string::npos);
}

}  // namespace
}  // namespace tavimor
