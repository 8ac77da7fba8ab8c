// The husky fidoconfig after requests against the rules husky's parser holds
// it to: numbers apart from their options, base paths with '/', each tag
// once, every link defined, and the netmail, bad and dupe areas kept.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/tosser_test_fixture.h"

namespace tavimor {
namespace {

// The words of the statements of a fidoconfig text: continuation lines
// joined, comments cut, a word in double quotes kept whole with its quotes.
std::vector<std::vector<std::string>> statements(const std::string& text) {
  // Each entry holds at least one word, so callers may read words[0] unchecked.
  std::vector<std::vector<std::string>> result;
  std::string joined;
  for (const std::string& line : splitLines(text, std::string::npos)) {
    if (line.size() >= 2 && line.substr(line.size() - 2) == " \\") {
      // Drops the backslash but keeps the blank before it, so the last word of this line and the
      // first of the next stay apart.
      joined += line.substr(0, line.size() - 1);
      continue;
    }
    joined += line;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < joined.size();) {
      if (joined[i] == ' ' || joined[i] == '\t') {
        ++i;
        continue;
      }
      // A '#' starts a comment only at the start or after a blank, so "a#b" stays one word. One
      // inside quotes is not seen here, because the quoted word is taken in one step below.
      if (joined[i] == '#' && (i == 0 || joined[i - 1] == ' ' || joined[i - 1] == '\t')) break;
      std::size_t end =
          joined[i] == '"' ? joined.find('"', i + 1) + 1 : joined.find_first_of(" \t", i);
      // Two cases end at the end of the line: a plain word with no blank after it gives npos, and
      // a quote that is never closed gives npos + 1, which wraps to 0.
      if (end == std::string::npos || end == 0) end = joined.size();
      words.push_back(joined.substr(i, end - i));
      i = end;
    }
    if (!words.empty()) result.push_back(words);
    joined.clear();
  }
  return result;
}

bool isNumber(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// Checks every rule on the statements of all files of a configuration.
void expectHuskyRules(const std::vector<std::vector<std::string>>& all) {
  // Options whose value is the next word. The loop below skips that word, so it is not taken for a
  // link address.
  const std::set<std::string> withArgument = {"-b", "-a", "-g", "-d", "-$m", "-p"};
  const std::set<std::string> areaKinds = {"ECHOAREA", "LOCALAREA", "NETMAILAREA", "BADAREA",
                                           "DUPEAREA"};
  std::set<std::string> links;
  std::map<std::string, int> tags, kinds;
  // Links are gathered in a pass of their own, so an area may stand before the Link block it
  // names, or in another file.
  for (const auto& words : all)
    if (upperAscii(words[0]) == "AKA" && words.size() > 1) links.insert(words[1]);
  for (const auto& words : all) {
    std::string kind = upperAscii(words[0]);
    if (areaKinds.count(kind) == 0) continue;
    SCOPED_TRACE(words[1]);
    ++kinds[kind];
    // A failed ASSERT leaves the function, so the checks after it, the counts at the end included,
    // do not run.
    ASSERT_GE(words.size(), 3u);
    // Tags are counted in upper case, which makes "X" and "x" the same tag, whatever kinds of area
    // they belong to.
    ++tags[upperAscii(words[1])];
    EXPECT_NE(words[2].find('/'), std::string::npos) << "base path " << words[2];
    // Words 0 to 2 are the kind, the tag and the base path; options and links follow in any order.
    for (std::size_t i = 3; i < words.size(); ++i) {
      const std::string& word = words[i];
      if (word[0] == '-') {
        // "-$m200" fails here for its digits. It is not in withArgument either, so the next line
        // moves on and the mistake counts once.
        EXPECT_EQ(word.find_first_of("0123456789"), std::string::npos) << "glued " << word;
        if (withArgument.count(word) == 0) continue;
        ASSERT_LT(i + 1, words.size()) << word << " without its value";
        // Only these two need a number; "-b Jam" or a quoted description passes with any value.
        bool numeric = word == "-$m" || word == "-p";
        EXPECT_TRUE(!numeric || isNumber(words[i + 1])) << word << " " << words[i + 1];
        ++i;
      } else {
        EXPECT_EQ(links.count(word), 1u) << "link " << word << " has no Link block";
      }
    }
  }
  for (const auto& [tag, count] : tags) EXPECT_EQ(count, 1) << tag << " defined twice";
  // operator[] gives 0 for a kind that never occurred, so a missing area fails as a doubled one
  // does.
  for (const char* kind : {"NETMAILAREA", "BADAREA", "DUPEAREA"}) EXPECT_EQ(kinds[kind], 1) << kind;
}

// The number of rules a configuration text breaks.
int brokenRules(const std::string& text) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // Failures raised in here land in results instead of failing the running test, so the test can
    // count them.
    expectHuskyRules(statements(text));
  }
  return results.size();
}

TEST(HuskyRules, TheCheckFindsWhatHuskyRefuses) {
  // Keeps every rule by itself: one link and one each of the netmail, bad and dupe areas. A case
  // that adds to it therefore breaks only what its own line breaks; the last case is written out
  // because it must lack the dupe area.
  const std::string base =
      "Link up\nAka 2:240/5\nNetmailArea N /m/n\nBadArea B /m/b\nDupeArea D /m/d\n";
  struct Case {
    const char* name;
    std::string text;
    int broken;
  } cases[] = {
      {"sound", base + "EchoArea X /m/x -b Jam -$m 200 -p 14 -d \"a b\" 2:240/5\n", 0},
      {"glued number", base + "EchoArea X /m/x -$m200 2:240/5\n", 1},
      {"Squish flag", base + "EchoArea X /m/x -$d14 2:240/5\n", 1},
      {"no number", base + "EchoArea X /m/x -p x 2:240/5\n", 1},
      {"DOS path", base + "EchoArea X C:\\M\\X 2:240/5\n", 1},
      {"tag twice", base + "EchoArea X /m/x 2:240/5\nLocalArea x /m/y\n", 1},
      {"undefined link", base + "EchoArea X /m/x 2:240/6\n", 1},
      {"no dupe area", "Link up\nAka 2:240/5\nNetmailArea N /m/n\nBadArea B /m/b\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the exact number, so a check that reports one mistake twice fails too.
    EXPECT_EQ(brokenRules(c.text), c.broken);
  }
}

// Runs two rounds of requests on a configuration split over two files, then holds the result to
// the same rules as above. It covers a statement continued over two lines, a comment after an area
// and tags asked for in another letter case.
TEST(HuskyRules, HoldAfterRequestsOnASampleConfiguration) {
  test::TosserSession t;
  Settings& s = t.session.settings;
  // Written with '\' and in capitals while the file below is "fido/config"; the test needs both to
  // name the same file.
  s.FIDOCONFIG = "FIDO\\CONFIG";
  s.MSGBASE = "FIDO\\MSG";
  s.MAXMSG = "200";
  s.DAYSTOKEEP = "14";
  s.BASETYPE = "JAM";
  t.session.aka().ORIGADDR = "2:240/5.7";
  t.fs.mkdir("fido/msg");
  t.fs.write("fido/config",
             "# a point's fidoconfig\nAddress 2:240/5.7\n\nLink Uplink\nAka 2:240/5\n"
             "ourAka 2:240/5.7\nPassword secret\n\n"
             "NetmailArea NetMail /fido/msg/netmail -b Squish\n"
             "BadArea BadMail /fido/msg/bad -b Squish\nDupeArea Dupes /fido/msg/dupes -b Squish\n"
             "include areas\n"
             "EchoArea RU.OLD /fido/msg/ru.old -b Squish -$m 200 2:240/5\n"
             "EchoArea LONG.ONE /fido/msg/long.one \\\n    -b Jam -d \"A long one\" 2:240/5\n");
  t.fs.write("fido/areas",
             "EchoArea IN.INCLUDE /fido/msg/in.include -b Jam 2:240/5\n"
             "EchoArea KEEP.ME /fido/msg/keep.me 2:240/5 # ours\n");
  // Two of the five are new. The others are defined already: one in the main file, one in the
  // included file in another letter case, and one as the bad area. The description has quotes and
  // a '#', which must not break the statement written for it.
  for (const char* name : {"NEW.ONE", "RU.OLD", "in.include", "BADMAIL", "NEW.TWO"})
    t.addEntry("+", name, "Say \"hi\" #1");
  // This area's statement spans two lines, and both must go; a leftover second line would show as
  // a broken statement.
  t.area("LONG.ONE", "-");
  TosserUpdate first = t.update();
  EXPECT_EQ(first.alreadyDefined, (std::vector<std::string>{"RU.OLD", "in.include", "BADMAIL"}));

  // The first round's requests are cleared, so the second round works from what the files now say.
  // NEW.ONE is asked for again and must not be added twice.
  t.session.table.clear();
  t.addCommands();
  t.area("NEW.ONE", "+");
  t.area("NEW.THREE", "+");
  // Defined in the included file, so the removal has to reach beyond the main one.
  t.area("KEEP.ME", "-");
  TosserUpdate second = t.update();
  EXPECT_EQ(second.added, std::vector<std::string>{"NEW.THREE"});
  EXPECT_EQ(second.removed, std::vector<std::string>{"KEEP.ME"});

  std::vector<std::vector<std::string>> all = statements(t.fs.read("fido/config"));
  std::vector<std::vector<std::string>> included = statements(t.fs.read("fido/areas"));
  // Both files are checked as one, since a tag must be unique across them and the links of the
  // included areas are defined in the main file.
  all.insert(all.end(), included.begin(), included.end());
  expectHuskyRules(all);
  std::set<std::string> echoAreas;
  // Compared in exact letter case, so the new statements must be spelled "EchoArea" as well.
  for (const auto& words : all)
    if (words[0] == "EchoArea") echoAreas.insert(words[1]);
  // LONG.ONE and KEEP.ME are gone, and IN.INCLUDE keeps its own spelling although it was asked for
  // in small letters.
  EXPECT_EQ(echoAreas,
            (std::set<std::string>{"RU.OLD", "IN.INCLUDE", "NEW.ONE", "NEW.TWO", "NEW.THREE"}));
}

}  // namespace
}  // namespace tavimor
