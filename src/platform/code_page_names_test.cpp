// The names of the code pages in settings and kludges.
#include <gtest/gtest.h>

#include "platform/code_pages.h"

namespace tavimor {
namespace {

// Checks the lookups of settings and kludges against tables of strings, each with the page
// expected or nullopt. The list of pages here drives a round trip from page to written name and
// back. A page added to the enumeration is covered by it only once it is added here too.
constexpr CodePage kAllPages[] = {CodePage::Cp437, CodePage::Cp850,     CodePage::Cp866,
                                  CodePage::Koi8R, CodePage::Iso8859_1, CodePage::Iso8859_5,
                                  CodePage::Utf8};

// KOI8 and "CP866 2" are near misses: the first is a spelling for kludges only, the second carries
// a level, which a setting does not take.
TEST(CodePages, SettingNames) {
  struct Case {
    const char* name;
    std::optional<CodePage> page;
  } cases[] = {
      {"CP437", CodePage::Cp437},
      {"ibm437", CodePage::Cp437},
      {"437", CodePage::Cp437},
      {"cp850", CodePage::Cp850},
      {"CP866", CodePage::Cp866},
      {"IBM866", CodePage::Cp866},
      {"866", CodePage::Cp866},
      {"koi8-r", CodePage::Koi8R},
      {"KOI8R", CodePage::Koi8R},
      {"ISO-8859-1", CodePage::Iso8859_1},
      {"Latin-1", CodePage::Iso8859_1},
      {"ISO-8859-5", CodePage::Iso8859_5},
      {"UTF-8", CodePage::Utf8},
      {"utf8", CodePage::Utf8},
      {"CP1251", std::nullopt},
      {"KOI8", std::nullopt},
      {"", std::nullopt},
      {"CP866 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codePageNamed(c.name), c.page);
  }
  // Ties the switches to the tables. ISO 8859-1 is written "ISO-8859-1" for a setting but "LATIN-1
  // 2" for a kludge, and both must lead back to the same page.
  for (CodePage page : kAllPages) {
    EXPECT_EQ(codePageNamed(codePageName(page)), page);
    EXPECT_EQ(codePageOfKludge(kludgeValueOf(page)), page);
  }
}

// A different level changes nothing: "UTF-8 4" and "UTF-8 2" give the same page.
TEST(CodePages, KludgeIdentifiers) {
  struct Case {
    const char* value;
    std::optional<CodePage> page;
  } cases[] = {
      {"CP866 2", CodePage::Cp866},
      {"cp866 2\r", CodePage::Cp866},
      {"CP866", CodePage::Cp866},
      {" +7_FIDO 2", CodePage::Cp866},
      {"CP437 2", CodePage::Cp437},
      {"CP850 2", CodePage::Cp850},
      {"KOI8-R 2", CodePage::Koi8R},
      {"KOI8 2", CodePage::Koi8R},
      {"LATIN-1 2", CodePage::Iso8859_1},
      {"ISO-8859-1 2", CodePage::Iso8859_1},
      {"ISO-8859-5 2", CodePage::Iso8859_5},
      {"UTF-8 4", CodePage::Utf8},
      {"UTF-8 2", CodePage::Utf8},
      {"IBMPC 2", std::nullopt},
      {"ASCII 1", std::nullopt},
      {"LATIN-5 2", std::nullopt},
      {"CP1251 2", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(codePageOfKludge(c.value), c.page);
  }
  EXPECT_EQ(codePageOfCodepageKludge("866"), CodePage::Cp866);
  // The blank and the CR must be dropped before the digits are compared.
  EXPECT_EQ(codePageOfCodepageKludge(" 437\r"), CodePage::Cp437);
  EXPECT_EQ(codePageOfCodepageKludge("1251"), std::nullopt);
}

}  // namespace
}  // namespace tavimor
