// A list taken over from a reply in a code page the AKA's cannot hold: no
// character is lost, the list says its page in its first line, is read in it
// again, keeps it through a request, and its descriptions reach the tosser
// as they came.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "arealist/list_code_page.h"
#include "arealist/modes.h"
#include "replies/reply_actions.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/oracles.h"
#include "support/recording_progress.h"
#include "support/session_fixture.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Takes a Cyrillic area list from a stored reply through to the tosser's config and checks the
// code page on the way. The first test finds the message, acts on it, inspects the list file and
// the table, then runs a request and inspects both files again. It needs the corpus directory and
// is skipped without one. The second test checks the parsing of the page line alone, on short
// contents held in memory.
std::string corpusBytes(const std::string& name) {
  std::ifstream in(test::corpusDir() + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(TakenOverPages, ACp866AnswerOnANodeWithoutCharsetLosesNoLetter) {
  if (test::corpusDir().empty()) GTEST_SKIP() << "no corpus";
  test::SessionFixture f;
  f.fs.mkdir("NETMAIL");
  f.fs.mkdir("msg");
  f.fs.write("NETMAIL/2.msg", corpusBytes("replies/husky-charsets/list-cp866.msg"));
  f.fs.write("AREAS.LST", "");
  // The Aka is the same address as DESTADDR below, so the config has a link for this uplink.
  f.fs.write("fido.cfg", "Link Hub\nAka 2:5020/100\n");
  Settings& s = f.session.settings;
  s.SYSOPNAME = "POINT SYSOP";
  s.NETMAIL = "NETMAIL";
  s.FIDOCONFIG = "fido.cfg";
  s.MSGBASE = "msg";
  f.session.aka().ORIGADDR = "2:5020/200";
  f.session.aka().DESTADDR = "2:5020/100";
  f.session.aka().PASSWORD = "PW";
  f.session.aka().AREAFIXLIST = "AREAS.LST";  // no CHARSET: code page 437
  switchToAreaFixMode(f.session);
  std::vector<WaitingReply> found = findWaitingReplies(f.session);
  // Stops the test here, since found[0] is used next.
  ASSERT_EQ(found.size(), 1u);
  FakeClock clock;
  RecordingProgress progress;
  answerReply(f.session, clock, progress, found[0], offerOf(f.session, found[0]), ReplyChoice::Act);

  const std::string list = f.fs.read("AREAS.LST");
  EXPECT_TRUE(list.starts_with(";CHRS: CP866 2\r\n")) << list.substr(0, 30);
  // This works on raw bytes and holds only as long as the corpus list has no question mark of its
  // own.
  EXPECT_EQ(list.find('?'), std::string::npos) << "no letter written as ?";
  // The list's own first line wins over the page of the AKA.
  EXPECT_EQ(listCodePage(f.session), CodePage::Cp866);
  EXPECT_NE(decodeText(list, CodePage::Cp866).find(U"*R50.LINUX Обсуждение Linux\r\n"),
            std::u32string::npos);
  int books = f.indexOf("SU.BOOKS");
  ASSERT_GT(books, 0);
  // The table holds the description as bytes of the list's page, so it is decoded before
  // comparing. Code page 437 has no Cyrillic letters, so this text could not have passed through
  // it.
  EXPECT_EQ(decodeText(f.session.table.at(books).description, listCodePage(f.session)),
            U"Книги. Ёлки-палки, №1 по чтению");

  // A request keeps the line, and the tosser gets the description as it came.
  f.session.table.setMark(books, '+');
  runRequest(f.session, clock, progress, AfterRequest::SameAka);
  const std::string after = f.fs.read("AREAS.LST");
  EXPECT_TRUE(after.starts_with(";CHRS: CP866 2\r\n")) << after.substr(0, 30);
  EXPECT_NE(after.find("*SU.BOOKS "), std::string::npos);
  const std::string config = f.fs.read("fido.cfg");
  // The pattern is four characters long: found at 10, the description starts at 14, and a closing
  // quote at 20 gives a length of 6.
  std::size_t quote = config.find("-d \"");
  ASSERT_NE(quote, std::string::npos) << config;
  EXPECT_EQ(decodeText(config.substr(quote + 4, config.find('"', quote + 4) - quote - 4),
                       CodePage::Cp866),
            U"Книги. Ёлки-палки, №1 по чтению");
}

TEST(TakenOverPages, TheLineThatNamesThePage) {
  AkaSettings aka;
  // None of the page lines below names KOI8-R, so that result can only come from the AKA.
  aka.CHARSET = "KOI8-R";
  struct Case {
    const char* name;
    std::string content;
    // What pageLineOf returns includes the line end as it stands in the content, be it CR LF, LF
    // or none.
    std::string line;
    CodePage page;
  } cases[] = {
      {"CR LF", ";CHRS: CP866 2\r\nA x\r\n", ";CHRS: CP866 2\r\n", CodePage::Cp866},
      {"LF", ";CHRS: UTF-8 4\nA x\n", ";CHRS: UTF-8 4\n", CodePage::Utf8},
      {"alone", ";CHRS: CP850 2", ";CHRS: CP850 2", CodePage::Cp850},
      {"an identifier not known", ";CHRS: CP1251 2\r\nA x\r\n", "", CodePage::Koi8R},
      {"not the first line", "A x\r\n;CHRS: CP866 2\r\n", "", CodePage::Koi8R},
      {"none", "A x\r\n", "", CodePage::Koi8R},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pageLineOf(c.content), c.line);
    EXPECT_EQ(listCodePage(c.content, aka), c.page);
  }
  // A line made for writing ends in CR LF and equals the one read in the first case.
  EXPECT_EQ(listPageLine(CodePage::Cp866), ";CHRS: CP866 2\r\n");
}

}  // namespace
}  // namespace tavimor
