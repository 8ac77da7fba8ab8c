// Reading uplink area list lines and whole lists, dash rule included.
#include "arealist/uplink_list.h"

#include <gtest/gtest.h>

#include "arealist/modes.h"
#include "platform/text.h"
#include "support/oracles.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

TEST(ParseUplinkLine, LineTable) {
  const std::string longName(45, 'N');
  const std::string longText(50, 'd');
  struct Case {
    const char* what;
    std::string line;
    bool fileScan;
    LineKind kind;
    char mark = ' ';
    std::string name = "";
    std::string description = "";
  } cases[] = {
      {"three characters", "abc", false, LineKind::Skipped},
      {"comment", ";AREA comment", false, LineKind::Skipped},
      {"';' after blanks is a name", "  ;AREA x", false, LineKind::Listed, ' ', ";AREA", "x"},
      {"'>' anywhere", "AREA some > text", false, LineKind::Skipped},
      {"a bare tag", "AREA", false, LineKind::Listed, ' ', "AREA", "[no description]"},
      {"a bare tag with a marker", "*2.LINK", false, LineKind::Listed, '*', "2.LINK",
       "[no description]"},
      {"a bare tag, FileScan", "book-dop", true, LineKind::Listed, ' ', "book-dop",
       "[no description]"},
      {"a word alone as long as a line may be (perhaps cut)", std::string(255, 'T'), false,
       LineKind::Skipped},
      {"a word alone one shorter", std::string(254, 'T'), false, LineKind::Listed, ' ',
       std::string(254, 'T'), "[no description]"},
      {"a URL alone", "ftp://fido:fido@fido.liona.ru/", false, LineKind::Skipped},
      {"a path alone", "C:\\FIDO\\AREAS", false, LineKind::Skipped},
      {"an address alone", "2:5020/100", false, LineKind::Skipped},
      {"a mail address alone", "sysop@example.org", false, LineKind::Skipped},
      {"stars alone", "*****", false, LineKind::Skipped},
      {"name and blank", "AREA ", false, LineKind::Listed, ' ', "AREA", "[no description]"},
      {"name and blanks", "AREA     ", false, LineKind::Listed, ' ', "AREA", "[no description]"},
      {"blanks only", "        ", false, LineKind::Skipped},
      {"tab separates like a blank", "AREA\tdesc", false, LineKind::Listed, ' ', "AREA", "desc"},
      {"tabs around the name and the description", "\t*AREA\t\tdesc\t", false, LineKind::Listed,
       '*', "AREA", "desc"},
      {"tab at column 36 of the description", "AREA " + std::string(35, 'd') + "\tx", false,
       LineKind::Listed, ' ', "AREA", std::string(35, 'd') + "\tx"},
      {"tab inside the description stays", "AREA a\tb", false, LineKind::Listed, ' ', "AREA",
       "a\tb"},
      {"zero byte in the name", std::string("NEW\0AREA x", 10), false, LineKind::Skipped},
      {"control character in the name", "NEW\x01AREA x", false, LineKind::Skipped},
      {"DEL in the name", "NEW\x7f x", false, LineKind::Skipped},
      {"plain", "AREA Some text", false, LineKind::Listed, ' ', "AREA", "Some text"},
      {"star blank name", "* AREA desc", false, LineKind::Listed, '*', "AREA", "desc"},
      {"star then name", "*AREA desc", false, LineKind::Listed, '*', "AREA", "desc"},
      {"blanks, marker", "   ~AREA desc", false, LineKind::Listed, '~', "AREA", "desc"},
      {"marker third", "ab#AREA desc", false, LineKind::Listed, '#', "AREA", "desc"},
      {"marker fourth", "abc*AREA desc", false, LineKind::Listed, ' ', "abc*AREA", "desc"},
      {"'#*' keeps the star", "#*AREA desc", false, LineKind::Listed, '#', "*AREA", "desc"},
      {"'*#' ends with '#'", "*#AREA desc", false, LineKind::Listed, '#', "AREA", "desc"},
      {"case kept", "Ru.Blog x", false, LineKind::Listed, ' ', "Ru.Blog", "x"},
      {"bracket prefix", "AREA [mod] Real text", false, LineKind::Listed, ' ', "AREA", "Real text"},
      {"first ']' only", "AREA a] b] c", false, LineKind::Listed, ' ', "AREA", "b] c"},
      {"bracketed word only", "AREA [Word]", false, LineKind::Listed, ' ', "AREA",
       "[no description]"},
      {"bracket at the end", "AREA text [tail]", false, LineKind::Listed, ' ', "AREA",
       "[no description]"},
      {"no description read back", "AREA [no description]", false, LineKind::Listed, ' ', "AREA",
       "[no description]"},
      {"quotes", "AREA  \"Quoted text\"  ", false, LineKind::Listed, ' ', "AREA", "Quoted text"},
      {"one quote", "AREA \"", false, LineKind::Listed, ' ', "AREA", "[no description]"},
      {"inner quotes stay", "AREA a \"b\" c", false, LineKind::Listed, ' ', "AREA", "a \"b\" c"},
      {"dash style", "AREA  - Text", false, LineKind::Listed, ' ', "AREA", "- Text"},
      {"long description kept whole", "AREA " + longText, false, LineKind::Listed, ' ', "AREA",
       longText},
      {"a gate's description", "CBM  (Two way gate to/from comp.sys.cbm)  ", false,
       LineKind::Listed, ' ', "CBM", "(Two way gate to/from comp.sys.cbm)"},
      {"long name kept whole", longName + " x", false, LineKind::Listed, ' ', longName, "x"},
      {"'--' in AreaFix mode", "AREA text -- more", false, LineKind::Listed, ' ', "AREA",
       "text -- more"},
      {"'--' in FileScan mode", "AREA text -- more", true, LineKind::Dash},
      {"hyphen line, FileScan", "----------", true, LineKind::Dash},
      {"hyphen line, AreaFix", "----------", false, LineKind::Skipped},
      {"equals line", "==========", false, LineKind::Skipped},
      {"two hyphens too short", "--", true, LineKind::Skipped},
      {"three hyphens too short", "---", true, LineKind::Skipped},
      {"comment before dash", ";-- comment", true, LineKind::Skipped},
      {"'>' before dash", "AREA --> x", true, LineKind::Skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UplinkLine got = parseUplinkLine(c.line, c.fileScan);
    ASSERT_EQ(got.kind, c.kind);
    if (c.kind != LineKind::Listed) continue;
    EXPECT_EQ(got.entry.mark, std::string(1, c.mark));
    EXPECT_EQ(got.entry.name, c.name);
    EXPECT_EQ(got.entry.description, c.description);
  }
}

std::vector<std::string> namesFrom(const EntryTable& table, int first) {
  std::vector<std::string> names;
  for (int i = first; i <= table.entryCount(); ++i)
    names.emplace_back(trimRightBlanks(table.at(i).name));
  return names;
}

EntryTable commandTable(bool fileScanMode) {
  EntryTable table;
  for (std::string_view command : commandNames(fileScanMode))
    table.append(Entry{" ", std::string(command), ""});
  return table;
}

TEST(AppendUplinkAreas, DashRuleTakesBackOnlyThisListsAreas) {
  // CR LF, bare LF and bare CR line ends; Ctrl+Z ends the list.
  const std::string content =
      "ONE first\r\n"
      "Multi word heading\n"
      "-----------\r"
      "Heading\r\n"
      "------\r\n"
      "TWO text -- here\r\n"
      "THREE ok\r\n"
      "\x1a"
      "FOUR after end\r\n";
  struct Case {
    const char* what;
    bool fileScan;
    std::vector<std::string> names;
  } cases[] = {
      // The dashes under a one-word heading take ONE back; the next dash line
      // finds nothing of this list left and must not touch a command entry.
      {"FileScan", true, {"THREE"}},
      {"AreaFix", false, {"ONE", "Multi", "Heading", "TWO", "THREE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntryTable table = commandTable(c.fileScan);
    const int commands = table.entryCount();
    appendUplinkAreas(table, content, c.fileScan);
    EXPECT_EQ(namesFrom(table, commands + 1), c.names);
    EXPECT_EQ(namesFrom(table, 1).front(), "%HELP");
    EXPECT_EQ(namesFrom(table, commands).front(), c.fileScan ? "%RESUME" : "%RESCAN");
  }
  EntryTable empty;
  appendUplinkAreas(empty, "-------\r\nAREA x\r\n", true);
  EXPECT_EQ(namesFrom(empty, 1), std::vector<std::string>{"AREA"});
}

// The areas read as views are the areas the loader lays out in the table,
// dash lines taking areas back in between included.
TEST(PlainAreaViews, AreTheAreasTheListReaderReads) {
  const std::string contents[] = {
      "ONE first\r\nMulti word heading\n-----------\rHeading\r\n------\r\n"
      "TWO text -- here\r\nTHREE ok\r\n\x1a"
      "FOUR after end\r\n",
      "------\r\n------\r\nA1 a\r\n----\r\n----\r\nB2 b\r\nC3 c\r\n-----\r\nD4 d",
      "*ONE x\r\n#TWO y\r\n ~THREE z\r\nx\r\n\r\n;NOT x\r\nIN >x\r\nLAST [1] \"q\"  ",
      "",
  };
  for (const std::string& content : contents) {
    for (bool fileScan : {false, true}) {
      SCOPED_TRACE(content + (fileScan ? " (FileScan)" : " (AreaFix)"));
      EntryTable table = loadTable(
          {std::make_shared<const std::string>(content), nullptr, fileScan}, Threads::None);
      std::vector<std::string> read, viewed;
      std::vector<Entry> entries = test::entriesOf(table);
      for (std::size_t i = commandNames(fileScan).size(); i < entries.size(); ++i)
        read.push_back(entries[i].mark + entries[i].name + "|" + entries[i].description);
      for (const AreaView& v : readPlainAreaViews(content, fileScan))
        viewed.push_back(std::string(1, v.mark) + std::string(v.name) + "|" +
                         std::string(v.description));
      EXPECT_EQ(viewed, read);
    }
  }
}

TEST(AppendUplinkAreas, KeepsOrderAndDuplicates) {
  EntryTable table;
  appendUplinkAreas(table, "BB b\r\nAA a\r\nBB again\r\n", false);
  EXPECT_EQ(namesFrom(table, 1), (std::vector<std::string>{"BB", "AA", "BB"}));
  EXPECT_EQ(table.at(3).description, "again");
}

}  // namespace
}  // namespace tavimor
