// The digest of a file read in parts.
#include "platform/file_as_read.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace tavimor {
namespace {

std::uint64_t digestInParts(std::string_view bytes, std::size_t part) {
  ContentDigest digest;
  for (; bytes.size() > part; bytes.remove_prefix(part)) digest.add(bytes.substr(0, part));
  digest.add(bytes);
  return digest.value();
}

// The digest does not depend on how the bytes came, and changes with any
// byte, with the length, and with bytes moved.
TEST(ContentDigest, IsTheBytesWhateverTheParts) {
  const std::string text =
      "EchoArea A.ONE ./msgbase/AR000001 -$ 2:2400/100\r\n" + std::string(90, 'x');
  const std::uint64_t whole = digestInParts(text, text.size());
  for (std::size_t part : {1, 3, 8, 31, 32, 33, 64}) EXPECT_EQ(digestInParts(text, part), whole);
  std::string changed = text;
  changed[40] ^= 1;
  std::string moved = text.substr(1) + text[0];
  for (const std::string& other : {changed, moved, text + '\0', text.substr(0, text.size() - 1)})
    EXPECT_NE(digestInParts(other, 5), whole);
}

TEST(HoldsAsRead, AFileChangedSinceIsKnown) {
  test::MemoryFileSystem fs;
  fs.partSize = 3;
  fs.write("A.CFG", "some lines\r\nmore\r\n");
  std::string read;
  FileAsRead file = readAsParts(fs, "A.CFG", [&](std::string_view part) { read += part; });
  EXPECT_EQ(read, "some lines\r\nmore\r\n");
  EXPECT_EQ(file.size, read.size());
  EXPECT_TRUE(holdsAsRead(fs, file));
  fs.write("A.CFG", "some lines\r\nMore\r\n");
  EXPECT_FALSE(holdsAsRead(fs, file));
}

}  // namespace
}  // namespace tavimor
