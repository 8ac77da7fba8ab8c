// Reading 4D addresses and deriving a message's sender and addressee the FidoNet way.
#include "netmail/message_address.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Checks the parsing, matching and deriving of addresses, mostly by running tables of cases
// through parseNetAddress and deriveAddresses. SCOPED_TRACE names the row in a failure, and the
// EXPECT checks let the later rows still run. The sources helper builds the input of a deriving
// case, with each kludge empty unless the row gives it.
TEST(NetAddress, ParsesTheFourDimensionsAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<NetAddress> address;
  };
  // 65535 is the largest number accepted. 65536 has only five digits, so it is its value that gets
  // it refused, not the limit of six digits.
  const Case cases[] = {
      {"2:5020/200", NetAddress{2, 5020, 200, 0}},
      {"2:2400/100.5", NetAddress{2, 2400, 100, 5}},
      {" 2:2400/100.0 ", NetAddress{2, 2400, 100, 0}},
      {"1:153/757@fidonet", NetAddress{1, 153, 757, 0}},
      {"65535:65535/65535.65535", NetAddress{65535, 65535, 65535, 65535}},
      {"2:5020/65536", std::nullopt},
      {"2:5020", std::nullopt},
      {"5020/200", std::nullopt},
      {"2:5020/200.", std::nullopt},
      {"2:5020/200 x", std::nullopt},
      {"-2:5020/200", std::nullopt},
      {"<abc@example.com>", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseNetAddress(c.text), c.address);
  }
}

// The last check shows that only the zone has a wildcard: a found point of 0 does not match point
// 5.
TEST(NetAddress, AnUnknownZoneMatchesAnyZone) {
  EXPECT_TRUE(addressMatches({0, 2400, 100, 5}, {2, 2400, 100, 5}));
  EXPECT_TRUE(addressMatches({2, 2400, 100, 5}, {2, 2400, 100, 5}));
  EXPECT_FALSE(addressMatches({1, 2400, 100, 5}, {2, 2400, 100, 5}));
  EXPECT_FALSE(addressMatches({2, 2400, 100, 0}, {2, 2400, 100, 5}));
}

// The kludges are kept as views, which stay valid in the table because the rows pass string
// literals.
AddressSources sources(int origNet, int origNode, int destNet, int destNode,
                       std::string_view intl = "", std::string_view fmpt = "",
                       std::string_view topt = "", std::string_view msgid = "",
                       std::string_view reply = "") {
  // The values follow the field order of AddressSources; two of the same type swapped would still
  // compile.
  return {origNet, origNode, destNet, destNode, intl, fmpt, topt, msgid, reply};
}

TEST(MessageAddresses, KludgesComeBeforeTheHeader) {
  struct Case {
    const char* name;
    AddressSources sources;
    NetAddress from, to;
  };
  // INTL names the addressee first, so "2:5020/200 3:5020/100" makes 3:5020/100 the sender. In the
  // row where REPLY fits, 2:2400/100.5 gives the addressee zone 2 and point 5; the sender then
  // takes over the zone but not the point.
  const Case cases[] = {
      {"header only: zones unknown",
       sources(2400, 100, 2400, 101),
       {0, 2400, 100, 0},
       {0, 2400, 101, 0}},
      {"INTL gives zones, nets and nodes",
       sources(1, 1, 1, 1, "2:5020/200 3:5020/100"),
       {3, 5020, 100, 0},
       {2, 5020, 200, 0}},
      {"FMPT and TOPT give the points",
       sources(5020, 100, 5020, 200, "2:5020/200 2:5020/100", "7", "9"),
       {2, 5020, 100, 7},
       {2, 5020, 200, 9}},
      {"MSGID without INTL gives the sender and its zone to both",
       sources(5020, 100, 5020, 200, "", "", "", "2:5020/100.4 6b22bfd3"),
       {2, 5020, 100, 4},
       {2, 5020, 200, 0}},
      {"FMPT wins over the MSGID point",
       sources(5020, 100, 5020, 200, "", "1", "", "2:5020/100.4 6b22bfd3"),
       {2, 5020, 100, 1},
       {2, 5020, 200, 0}},
      {"REPLY gives the addressee's zone and point when its node is the header's",
       sources(2400, 100, 2400, 100, "", "", "", "", "2:2400/100.5 46456000"),
       {2, 2400, 100, 0},
       {2, 2400, 100, 5}},
      {"REPLY of another node is left alone",
       sources(2400, 100, 2400, 100, "", "", "", "", "2:2400/999.5 46456000"),
       {0, 2400, 100, 0},
       {0, 2400, 100, 0}},
      {"TOPT without INTL keeps the header node",
       sources(2400, 100, 2400, 100, "", "", "5"),
       {0, 2400, 100, 0},
       {0, 2400, 100, 5}},
      {"broken kludges are left out",
       sources(2400, 100, 2400, 101, "2:5020/200", "x", "-1", "nonsense 1234", "2:2400"),
       {0, 2400, 100, 0},
       {0, 2400, 101, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageAddresses a = deriveAddresses(c.sources);
    // Comparing formatted text makes a failure print both addresses in readable form.
    EXPECT_EQ(formatNetAddress(a.from), formatNetAddress(c.from));
    EXPECT_EQ(formatNetAddress(a.to), formatNetAddress(c.to));
  }
}

}  // namespace
}  // namespace tavimor
