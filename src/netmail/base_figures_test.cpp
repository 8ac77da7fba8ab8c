// Figures of message bases: husky's own bases agree with the whole readers;
// bases made here, emptied, lied about, cut and damaged; *.MSG folders with
// files that are no messages; FIFOs and folders where files belong; and the
// files a figure opens (never a text file, one message file).
#include "netmail/base_figures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "netmail/base_format.h"
#include "netmail/binary_fields.h"
#include "netmail/jam_base.h"
#include "netmail/jam_layout.h"
#include "netmail/squish_base.h"
#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/file_system_parts.h"
#include "support/memory_file_system.h"
#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Checks the figure readers against bases built in memory, where a case can break one chosen byte
// or put a folder in a file's place. An append is computed from the files the previous one left,
// and its writes are replayed onto a map from extension to content. The fixture writes such a map
// to a memory file system and reads it through a part reader that records the paths it opens. One
// test reads bases from disk, and the last uses a stub part reader.
StoredMessage messageOn(const std::string& dateTime) {
  test::MessageFields f;
  f.dateTime = dateTime;
  f.text = std::string("Hello\r", 6) + std::string(1, '\0');
  return parseStoredMessage(test::messageBytes(f)).value();
}

/// The files of a base as name (extension) and content.
using BaseFiles = std::map<std::string, std::string>;

// Replays a change onto a copy of the files, so the caller's map stays as it was. The hidden
// writes go in before the reveal ones, and a later write to the same bytes wins.
BaseFiles applied(BaseFiles files, const BaseChange& change) {
  for (const auto* writes : {&change.hidden, &change.reveal}) {
    for (const InPlaceWrite& w : *writes) {
      std::string& file = files[w.file.substr(w.file.rfind('.'))];
      // An 8-byte write at offset 8 of an 8-byte file first grows it to 16 bytes. Without this, a
      // write starting past the end would make std::string::replace throw std::out_of_range.
      if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
      file.replace(w.offset, w.bytes.size(), w.bytes);
    }
  }
  return files;
}

// Appends one message per date to an empty base; the order of the dates becomes the order of the
// index. An empty list gives the files of a new base, without a lastread file.
BaseFiles jamBase(const std::vector<std::string>& dates) {
  JamFiles j = newJamBase(0);
  BaseFiles files{{".jhr", j.header}, {".jdt", j.text}, {".jdx", j.index}};
  for (const std::string& date : dates)
    files = applied(
        files, appendToJam({files[".jhr"], files[".jdt"], files[".jdx"]}, "b", messageOn(date)));
  return files;
}

BaseFiles squishBase(const std::vector<std::string>& dates) {
  SquishFiles s = newSquishBase("b");
  BaseFiles files{{".sqd", s.data}, {".sqi", s.index}};
  for (const std::string& date : dates)
    files = applied(files, appendToSquish({files[".sqd"], files[".sqi"]}, "b", messageOn(date)));
  return files;
}

class BaseFiguresTest : public ::testing::Test {
 protected:
  void write(const std::string& path, const BaseFiles& files) {
    for (const auto& [extension, content] : files) fs.write(path + extension, content);
  }
  BaseFigure figure(NetmailKind kind, const std::string& path) {
    return readBaseFigure(parts, kind, path);
  }

  // Must be declared before parts, which is bound to it: members are initialised in the order of
  // their declaration and destroyed in reverse.
  test::MemoryFileSystem fs;
  test::FileSystemParts parts{fs};
};

constexpr MessageDate date(int year, int month, int day) { return {year, month, day, 0, 0, 0}; }

// The day of a figure's newest message, or 0-0-0.
MessageDate dayOf(const BaseFigure& f) {
  return f.newest ? date(f.newest->year, f.newest->month, f.newest->day) : MessageDate{};
}

// Every base of the corpus, read by both readers: the figure counts the
// messages the whole reader gives and dates the last one as it does.
TEST_F(BaseFiguresTest, HuskysBasesGiveWhatTheirWholeReadersGive) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::string root = test::corpusDir() + "/netmail-bases";
  PosixFileSystem disk(root);
  std::unique_ptr<PartReader> host = hostPartReader(disk);
  int seen = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      std::string ext = file.path().extension().string();
      // A base is taken up once, by its .jhr or .sqd file; its other files are passed over here
      // and reached by the readers from the path without its extension.
      if (ext != ".jhr" && ext != ".sqd") continue;
      std::string path = (file.path().parent_path() / file.path().stem()).string();
      SCOPED_TRACE(path);
      NetmailKind kind = ext == ".jhr" ? NetmailKind::Jam : NetmailKind::Squish;
      BaseContent content = baseFormatOf(kind).read(disk, path);
      std::vector<BaseMessage> all = baseFormatOf(kind).messages(content);
      BaseFigure f = readBaseFigure(*host, kind, path);
      EXPECT_FALSE(f.problem) << f.detail;
      EXPECT_EQ(f.messages, static_cast<long>(all.size()));
      ASSERT_FALSE(all.empty());
      EXPECT_EQ(f.newest, parseMessageDate(all.back().message.dateTime));
      ++seen;
    }
  }
  // Keeps the test from passing on a corpus where the loops find no base, as no expectation above
  // would have run then.
  EXPECT_EQ(seen, 6);
}

TEST_F(BaseFiguresTest, CountsMessagesAndDatesTheLastWritten) {
  // The latest date stands second and the first is from 2025, so neither the maximum nor the first
  // entry gives the expected 1 January 2026.
  const std::vector<std::string> dates = {"03 Feb 25  10:00:00", "30 Dec 26  23:59:58",
                                          "01 Jan 26  08:00:00"};
  write("areas/linux", jamBase(dates));
  write("areas/tossers", squishBase(dates));
  for (NetmailKind kind : {NetmailKind::Jam, NetmailKind::Squish}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The Squish base was written as areas/tossers and is asked for in capitals with a backslash,
    // so this also expects the lookup to ignore case and accept either separator.
    BaseFigure f = figure(kind, kind == NetmailKind::Jam ? "areas/linux" : "AREAS\\TOSSERS");
    EXPECT_FALSE(f.problem) << f.detail;
    EXPECT_EQ(f.messages, 3);
    // The last one tossed, not the latest date: the base's own order.
    EXPECT_EQ(f.newest, (MessageDate{2026, 1, 1, 8, 0, 0}));
  }
}

TEST_F(BaseFiguresTest, NewBasesAreEmptyAndMissingOnesAreNoBase) {
  write("areas/new", jamBase({}));
  write("areas/newsq", squishBase({}));
  // An empty base's header without an index is still a base with no messages, and so is a .sqd
  // file without its .sqi. NoBase is kept for paths where nothing is found.
  fs.write("areas/headeronly.jhr", jamBase({})[".jhr"]);
  fs.write("areas/dataonly.sqd", squishBase({})[".sqd"]);
  fs.mkdir("areas/emptyfolder");
  struct Case {
    NetmailKind kind;
    const char* path;
    long messages;
  } cases[] = {{NetmailKind::Jam, "areas/new", 0},
               {NetmailKind::Squish, "areas/newsq", 0},
               {NetmailKind::Jam, "areas/headeronly", 0},
               {NetmailKind::Squish, "areas/dataonly", 0},
               {NetmailKind::Msg, "areas/emptyfolder", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    BaseFigure f = figure(c.kind, c.path);
    EXPECT_FALSE(f.problem) << f.detail;
    EXPECT_EQ(f.messages, c.messages);
    EXPECT_FALSE(f.newest);
  }
  for (NetmailKind kind : {NetmailKind::Jam, NetmailKind::Squish, NetmailKind::Msg})
    EXPECT_EQ(figure(kind, "areas/none").problem, FigureProblem::NoBase);
}

// A deleted message at the end is passed over for the one before it; a
// trailing piece of an index entry is what a stopped append leaves.
TEST_F(BaseFiguresTest, DeletedAndFreedJamMessagesAreNotCounted) {
  BaseFiles files = jamBase({"01 Mar 26  10:00:00", "02 Mar 26  10:00:00", "03 Mar 26  10:00:00"});
  // A JAM index entry is 8 bytes with the header's offset in its last 4, so the third entry starts
  // at 16 and its offset is read at 20. The attribute word is then set in that message's own
  // header.
  std::uint32_t last = get32(files[".jdx"], 2 * 8 + 4);
  put32(files[".jhr"], last + jam::kAttributeAt, jam::kJamDeleted);
  files[".jdx"].replace(4, 4, std::string(4, '\xFF'));  // the first: freed
  // The index is now 3 * 8 + 5 = 29 bytes, and the last 5 must be neither counted nor reported as
  // damage. Of the three whole entries the first is freed and the third deleted, which leaves 1
  // message, that of 2 March.
  files[".jdx"] += std::string(5, '\0');
  write("b", files);
  BaseFigure f = figure(NetmailKind::Jam, "b");
  EXPECT_FALSE(f.problem) << f.detail;
  EXPECT_EQ(f.messages, 1);
  EXPECT_EQ(dayOf(f), date(2026, 3, 2));
}

// Bases whose headers lie, whose index is cut or points outside the data
// file: damaged, with the reason the whole readers give.
TEST_F(BaseFiguresTest, DamagedBasesSayWhy) {
  const BaseFiles jam = jamBase({"01 Mar 26  10:00:00", "02 Mar 26  10:00:00"});
  const BaseFiles squish = squishBase({"01 Mar 26  10:00:00", "02 Mar 26  10:00:00"});
  struct Case {
    const char* name;
    NetmailKind kind;
    void (*damage)(BaseFiles&);
    const char* why;
  };
  // An entry is 8 bytes in a JAM index and 12 in a Squish one, so byte 12 is the header offset of
  // the second JAM message and the start of the second Squish entry. Moving it by 2 or 1 stays
  // inside the file but misses the header or frame. The cases that point far outside change the
  // first entry, so the bounds must be checked for older messages too. Cutting .sqi to 12 bytes
  // leaves one entry where the header counts two.
  const Case cases[] = {
      {"JAM signature", NetmailKind::Jam, [](BaseFiles& f) { f[".jhr"][1] = 'X'; }, "signature"},
      {"JAM header file cut", NetmailKind::Jam, [](BaseFiles& f) { f[".jhr"].resize(1000); },
       "shorter than the base header"},
      {"JAM index beyond the headers", NetmailKind::Jam,
       [](BaseFiles& f) { put32(f[".jdx"], 4, 0x00FFFFFF); }, "points outside"},
      {"JAM index at no header", NetmailKind::Jam,
       [](BaseFiles& f) { put32(f[".jdx"], 12, get32(f[".jdx"], 12) + 2); }, "no message header"},
      {"Squish header length", NetmailKind::Squish, [](BaseFiles& f) { f[".sqd"][0] = 1; },
       "header length"},
      {"Squish header counts more than the index", NetmailKind::Squish,
       [](BaseFiles& f) { f[".sqi"].resize(12); }, "more messages than the index holds"},
      {"Squish index beyond the data", NetmailKind::Squish,
       [](BaseFiles& f) { put32(f[".sqi"], 0, 0x7FFFFFFF); }, "points outside"},
      {"Squish index at no frame", NetmailKind::Squish,
       [](BaseFiles& f) { put32(f[".sqi"], 12, get32(f[".sqi"], 12) + 1); }, "not a message frame"},
      {"Squish data file cut", NetmailKind::Squish,
       [](BaseFiles& f) { f[".sqd"].resize(f[".sqd"].size() - 1); }, "beyond the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFiles damaged = c.kind == NetmailKind::Jam ? jam : squish;
    c.damage(damaged);
    write("bad", damaged);
    BaseFigure f = figure(c.kind, "bad");
    EXPECT_EQ(f.problem, FigureProblem::Damaged);
    EXPECT_NE(f.detail.find(c.why), std::string::npos) << f.detail;
  }
}

TEST_F(BaseFiguresTest, MsgFoldersCountNumberedFilesAndDateTheHighest) {
  test::MessageFields f;
  // As text, 10.msg sorts before 2.MSG, and the last name would give 5 June. Compared as numbers
  // 10 is the highest, hence the expected 30 December.
  for (auto [name, when] : {std::pair{"1.msg", "01 Jan 26  00:00:00"},
                            {"2.MSG", "05 Jun 26  12:00:00"},
                            {"10.msg", "30 Dec 26  09:00:00"}}) {
    f.dateTime = when;
    fs.write(std::string("echo/") + name, test::messageBytes(f));
  }
  // None of these three counts: lastread and x.msg have no number for a name, and sub is a folder.
  fs.write("echo/lastread", "");
  fs.write("echo/x.msg", "");
  fs.mkdir("echo/sub");
  BaseFigure figure = readBaseFigure(parts, NetmailKind::Msg, "ECHO");
  EXPECT_FALSE(figure.problem) << figure.detail;
  EXPECT_EQ(figure.messages, 3);
  EXPECT_EQ(dayOf(figure), date(2026, 12, 30));
  // The paths keep the folder as it was asked for and the file names as listed. 2.MSG is counted
  // from its name alone and not opened.
  EXPECT_EQ(parts.opened(), (std::vector<std::string>{"ECHO/1.msg", "ECHO/10.msg"}))
      << "the newest, and 1.msg for a high-water mark";
}

// CrashMail II keeps the area's high-water mark in 1.msg, no message of it.
TEST_F(BaseFiguresTest, AHighWaterMarkIsNoMessage) {
  test::MessageFields f;
  f.fromUserName = "CrashMail II";
  f.subject = "HighWater mark";
  fs.write("echo/1.msg", test::messageBytes(f));
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").messages, 0);
  EXPECT_FALSE(figure(NetmailKind::Msg, "echo").newest);
  f.subject = "Hello";
  f.dateTime = "07 Jul 26  07:07:07";
  fs.write("echo/2.msg", test::messageBytes(f));
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").messages, 1);
  EXPECT_EQ(dayOf(figure(NetmailKind::Msg, "echo")), date(2026, 7, 7));
}

TEST_F(BaseFiguresTest, AMsgFileThatIsNoMessageIsNamed) {
  test::MessageFields f;
  fs.write("echo/1.msg", test::messageBytes(f));
  // Five bytes cannot hold the fixed header of a stored message. The good 1.msg does not stand in
  // for the highest-numbered file, so the whole figure is a problem.
  fs.write("echo/2.msg", "short");
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").problem, FigureProblem::NotAMessage);
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").detail, "2.msg");
  f.subject = "bell \a inside";
  fs.write("echo/2.msg", test::messageBytes(f));
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").messages, 2) << "a control byte in a subject is kept";
  fs.remove("echo/2.msg");
  fs.makeSpecial("echo/3.msg");
  EXPECT_EQ(figure(NetmailKind::Msg, "echo").detail, "3.msg");
  for (const std::string& name : parts.opened())
    EXPECT_EQ(name.find("3.msg"), std::string::npos) << "a FIFO is never opened";
}

// A FIFO, a device or a folder where a base's file belongs is never opened.
TEST_F(BaseFiguresTest, WhatIsNoFileIsNeverOpened) {
  fs.makeSpecial("fifo.jhr");
  fs.makeSpecial("fifo.sqd");
  // The header of this base is a proper file, yet the list of opened paths must stay empty, so the
  // kind of the index has to be looked at before the header is opened.
  write("idx", jamBase({}));
  fs.makeSpecial("idx.jdx");
  fs.mkdir("dir.jhr");
  fs.write("file", "");
  struct Case {
    NetmailKind kind;
    const char* path;
  } cases[] = {{NetmailKind::Jam, "fifo"},
               {NetmailKind::Squish, "fifo"},
               {NetmailKind::Jam, "idx"},
               {NetmailKind::Jam, "dir"},
               {NetmailKind::Msg, "file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(figure(c.kind, c.path).problem, FigureProblem::NotAFile);
  }
  EXPECT_EQ(parts.opened(), std::vector<std::string>{});
}

// The text file is never opened: the figure reads headers and indexes.
TEST_F(BaseFiguresTest, ReadsNoTextAndSaysWhenAFileCannotBeRead) {
  write("b", jamBase({"01 Mar 26  10:00:00"}));
  ASSERT_FALSE(figure(NetmailKind::Jam, "b").problem);
  EXPECT_EQ(parts.opened(), (std::vector<std::string>{"b.jhr", "b.jdx"}));
  FaultyFileSystem faulty(fs);
  faulty.failOn(FileStep::Read, "b.jdx");
  test::FileSystemParts failing(faulty);
  BaseFigure f = readBaseFigure(failing, NetmailKind::Jam, "b");
  EXPECT_EQ(f.problem, FigureProblem::Unreadable);
  EXPECT_NE(f.detail.find("b.jdx"), std::string::npos) << f.detail;
}

// A file area's folder: its files, the newest by when it changed.
TEST_F(BaseFiguresTest, FileFoldersCountFilesAndDateTheLastChanged) {
  fs.write("files/nodediff/nodediff.a12", "x");
  fs.write("files/nodediff/nodediff.a19", "x");
  fs.write("files/nodediff/files.bbs", "x");
  fs.mkdir("files/nodediff/old");
  // files.bbs is given no date here but still counts as one of the 3 files, while the folder old
  // does not. The newest is nodediff.a19, as 8 May is later than 20 March.
  parts.setModified("files/nodediff/nodediff.a12", {2026, 3, 20, 1, 2, 3});
  parts.setModified("files/nodediff/nodediff.a19", {2026, 5, 8, 1, 2, 3});
  BaseFigure f = readFolderFigure(parts, "FILES/NODEDIFF");
  EXPECT_FALSE(f.problem) << f.detail;
  EXPECT_EQ(f.messages, 3);
  EXPECT_EQ(dayOf(f), date(2026, 5, 8));
  EXPECT_EQ(parts.opened(), std::vector<std::string>{}) << "no file is read";
  EXPECT_EQ(readFolderFigure(parts, "files/none").problem, FigureProblem::NoBase);
  EXPECT_EQ(readFolderFigure(parts, "files/nodediff/files.bbs").problem, FigureProblem::NotAFile);
}

// A folder of a million files: no more than the bound is listed.
TEST(BaseFigures, AFolderBeyondTheBoundIsNotCounted) {
  // Calls every path a folder and hands out as many names as it is asked for, with the flag set to
  // true. Opening a file throws, as none should be read once the list is cut off.
  struct EndlessFolder : PartReader {
    std::size_t asked = 0;
    FileFacts factsOf(const std::string&) override { return {FileKind::Directory, 0, {}}; }
    std::unique_ptr<ReadOnlyFile> open(const std::string&) override {
      throw std::logic_error("opened");
    }
    FolderNames listFolder(const std::string&, std::size_t limit) override {
      asked = limit;
      return {std::vector<std::string>(limit, "1.msg"), true};
    }
  } folder;
  BaseFigure f = readBaseFigure(folder, NetmailKind::Msg, "huge");
  EXPECT_EQ(f.problem, FigureProblem::TooManyFiles);
  // The limit itself must reach listFolder: listing everything and cutting the result afterwards
  // would report the same problem but hold every name in memory.
  EXPECT_EQ(folder.asked, kMaxFolderEntries);
}

}  // namespace
}  // namespace tavimor
