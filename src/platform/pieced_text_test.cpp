// Tests of pieced text and of writing it in pieces.
#include "platform/pieced_text.h"

#include <gtest/gtest.h>

#include "platform/pending_file.h"
#include "platform/posix_file_system.h"
#include "platform/runtime_error.h"
#include "support/memory_file_system.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Whatever is appended, and from where, the text is the bytes appended; runs
// of the source that meet are one piece, and so are own bytes that follow
// each other.
TEST(PiecedText, HoldsTheBytesAppendedInFewPieces) {
  auto source = std::make_shared<const std::string>("one\r\ntwo\r\nthree\nfour");
  std::string_view s = *source;
  struct Case {
    const char* name;
    std::vector<std::string_view> appended;
    std::size_t pieces;
  } cases[] = {
      {"lines with their ends as read", {s.substr(0, 3), "\r\n", s.substr(5, 3), "\r\n"}, 1},
      {"a line left out", {s.substr(0, 3), "\r\n", s.substr(10, 5), "\n"}, 2},
      {"an end other than the file's", {s.substr(10, 5), "\r\n", s.substr(16, 4)}, 3},
      {"own bytes together", {"new", "\r\n", "more"}, 1},
      {"own bytes between runs", {s.substr(0, 5), "new\r\n", s.substr(5, 5)}, 3},
      {"an end past the source's end", {s.substr(16, 4), "\r\n"}, 2},
      {"the whole source, then more", {s, s}, 2},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PiecedText text(source);
    std::string expected;
    for (std::string_view bytes : c.appended) {
      text.append(bytes);
      expected.append(bytes);
    }
    EXPECT_EQ(text.joined(), expected);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.pieces().size(), c.pieces);
  }
  PiecedText own;
  own += "no source";
  EXPECT_EQ(own.joined(), "no source");
}

// More pieces than one system call takes, written to a real disk.
TEST(PiecedText, WrittenInPiecesOnDisk) {
  test::TempDir dir;
  auto source = std::make_shared<const std::string>(std::string(5000, 'x'));
  PiecedText text(source);
  std::string expected;
  for (std::size_t i = 0; i < 4000; ++i) {
    text.append(std::string_view(*source).substr(i, 1));  // every other run its own piece
    text.append(std::to_string(i % 10));
    expected += 'x';
    expected += std::to_string(i % 10);
  }
  ASSERT_EQ(text.pieces().size(), 8000u);
  PosixFileSystem fs(dir.path());
  PendingFile file = PendingFile::named(fs, "OUT.NEW");
  file.write(text.pieces());
  file.replace("OUT.CFG");
  EXPECT_EQ(dir.read("OUT.CFG"), expected);
}

// Runs of a file read in parts are copied from the file as it stands, read
// in parts of any size, with own bytes between and after them; a file that
// changed since (even to the same size) is refused, and so is a run out of order.
TEST(PiecedText, RunsOfAFileAreWrittenFromItWhileItHoldsWhatWasRead) {
  test::MemoryFileSystem fs;
  fs.write("CFG", "one\r\ntwo\r\nthree\r\n");
  const FileAsRead file = readAsParts(fs, "CFG", [](std::string_view) {});
  PiecedText text(file);
  text.append("new\r\n").appendRun(0, 5).appendRun(5, 5).appendRun(12, 5).append("\x1a");
  EXPECT_THROW(PiecedText(file).appendRun(5, 5).appendRun(0, 5), std::logic_error);
  EXPECT_EQ(text.size(), 21u);
  for (std::size_t part : {0, 1, 4, 7, 100}) {
    SCOPED_TRACE(part);
    fs.partSize = part;
    PendingFile out = PendingFile::named(fs, "OUT");
    out.write(text);
    EXPECT_EQ(fs.read("OUT"), "new\r\none\r\ntwo\r\nree\r\n\x1a");
  }
  fs.write("CFG", "one\r\ntwo\r\nthreE\r\n");
  PendingFile out = PendingFile::named(fs, "OUT");
  EXPECT_THROW(out.write(text), RuntimeError);
}

}  // namespace
}  // namespace tavimor
