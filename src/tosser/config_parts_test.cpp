// A Squish configuration read a part at a time gives what it gives read whole.
#include "tosser/config_parts.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/oracles.h"
#include "tosser/squish_config.h"
#include "tosser/tosser_update.h"

namespace tavimor {
namespace {

// The Squish format read whole, as the formats whose lines depend on others are.
class WholeSquish : public SquishFormat {
 public:
  using SquishFormat::SquishFormat;
  bool readsLinesAlone() const override { return false; }
};

std::vector<std::pair<std::string, AreaStore>> storesOf(test::MemoryFileSystem& fs,
                                                        const TosserFormat& format) {
  std::vector<std::pair<std::string, AreaStore>> stores;
  readStores(
      fs, format, [](std::string_view) { return true; },
      [&](std::string_view tag, AreaStore store) { stores.emplace_back(tag, std::move(store)); });
  return stores;
}

// Whatever the size of the parts, an update read in parts writes the bytes
// the update read whole writes, and the stores are the same: lines that
// stand as the file has them are copied, the others written anew.
TEST(ConfigInParts, WritesWhatTheWholeReadingWrites) {
  const std::string area = "EchoArea A.ONE ./msgbase/AR000001 -$ 2:2400/100";
  const std::string other = "EchoArea B.TWO ./msgbase/AR000002 -$ 2:2400/100";
  const std::string last = "EchoArea C.THREE ./msgbase/AR000003 -0 2:2400/100";
  const std::string kept = "EchoArea D.FOUR ./msgbase/AR000004 -$ 2:2400/100\r\n; end\r\n";
  struct Case {
    const char* what;
    std::string config;
  } cases[] = {
      {"CR LF lines", area + "\r\n; note\r\n" + other + "\r\n" + last + "\r\n"},
      {"lines of other areas around", kept + area + "\r\n" + kept + other + "\r\n" + kept},
      {"LF lines", area + "\n" + other + "\n\n" + last + "\n"},
      {"an LF line among CR LF lines", area + "\r\n" + other + "\n" + last + "\r\n"},
      {"a CR of its own before the end", other + "\r\r\n" + area + "\r\n"},
      {"no end after the last line", other + "\r\n" + area},
      {"no end after another area's line", area + "\r\n" + kept + "; no end"},
      {"Ctrl+Z, then what is no text",
       area + "\r\n" + kept + other + "\r\n" + kept + "\x1a" + last + "\n\x1a"},
      {"a CR before the first LF, after Ctrl+Z", other + "\x1a\r\n"},
      {"blanks first", "   " + area + "\r\n\t" + other + "\r\n"},
      {"one line, no end", "; only a comment"},
      {"empty", ""},
  };
  Settings settings;
  settings.SQUISHPATH = "SQUISH.CFG";
  settings.MSGBASE = "./msgbase";
  test::MemoryFileSystem folderFs;
  const NumberedBaseFolder bases = numberedBaseFolder(folderFs, settings);
  RequestMarks marks;
  marks.areas = {
      {"-", "A.ONE", "x"}, {"-", "C.THREE", "x"}, {"+", "NEW.AREA", "x"}, {"+", "B.TWO", "x"}};
  const SquishFormat parts(settings, bases, "2:2400/100");
  const WholeSquish whole(settings, bases, "2:2400/100");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryFileSystem wholeFs;
    wholeFs.write("SQUISH.CFG", c.config);
    wholeFs.write("AREASQ.DAT", "7");
    const auto stores = storesOf(wholeFs, whole);
    const TosserUpdate expected = applyToTosser(wholeFs, whole, marks);
    for (std::size_t part : {0, 1, 2, 5, 64}) {
      SCOPED_TRACE(part);
      test::MemoryFileSystem fs;
      fs.partSize = part;
      fs.write("SQUISH.CFG", c.config);
      fs.write("AREASQ.DAT", "7");
      EXPECT_EQ(storesOf(fs, parts), stores);
      TosserUpdate update = applyToTosser(fs, parts, marks);
      EXPECT_EQ(update.removed, expected.removed);
      EXPECT_EQ(update.alreadyDefined, expected.alreadyDefined);
      EXPECT_EQ(update.linesRemoved, expected.linesRemoved);
      EXPECT_EQ(fs.contents(), wholeFs.contents());
    }
  }
}

}  // namespace
}  // namespace tavimor
