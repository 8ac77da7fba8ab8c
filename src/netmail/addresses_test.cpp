// Cutting the own and the uplink address into parts and building the INTL text.
#include "netmail/addresses.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Feeds splitAddresses a table of origin and uplink addresses and compares the eight parts and the
// INTL text with the expected ones. An empty dest stands for the own node: zone, net and node are
// then repeated from the origin, but the point is not. A failing row is named by its what text.
struct AddressCase {
  const char* what;
  const char* orig;
  const char* dest;
  // zone, net, node, point of the origin; zone, net, node, point of the destination
  std::array<const char*, 8> parts;
  const char* intl;
};

TEST(SplitAddresses, CutsAtTheFirstSeparatorOfEachKind) {
  // In 2:2400/100.5.6 the first dot ends the node, so the point is 5.6. In 2:100.5 there is no
  // slash, so the net is empty and 100 is the node.
  const AddressCase cases[] = {
      {"point origin, own node as destination",
       "2:2400/100.5",
       "",
       {"2", "2400", "100", "5", "2", "2400", "100", ""},
       "INTL 2:2400/100 2:2400/100\r"},
      {"node origin",
       "2:2400/100",
       "",
       {"2", "2400", "100", "", "2", "2400", "100", ""},
       "INTL 2:2400/100 2:2400/100\r"},
      {"point 0 is a point",
       "2:2400/100.0",
       "",
       {"2", "2400", "100", "0", "2", "2400", "100", ""},
       "INTL 2:2400/100 2:2400/100\r"},
      {"second dot stays in the point",
       "2:2400/100.5.6",
       "",
       {"2", "2400", "100", "5.6", "2", "2400", "100", ""},
       "INTL 2:2400/100 2:2400/100\r"},
      {"no zone",
       "2400/100.5",
       "",
       {"", "2400", "100", "5", "", "2400", "100", ""},
       "INTL :2400/100 :2400/100\r"},
      {"no net", "2:100.5", "", {"2", "", "100", "5", "2", "", "100", ""}, "INTL 2:/100 2:/100\r"},
      {"blanks stay in their parts",
       " 2:2400/ 100 ",
       "",
       {" 2", "2400", " 100 ", "", " 2", "2400", " 100 ", ""},
       "INTL  2:2400/ 100   2:2400/ 100 \r"},
      {"uplink in another zone",
       "2:2400/100.5",
       "1:240/1",
       {"2", "2400", "100", "5", "1", "240", "1", ""},
       "INTL 1:240/1 2:2400/100\r"},
      {"uplink is a point",
       "2:2400/100",
       "2:240/1.7",
       {"2", "2400", "100", "", "2", "240", "1", "7"},
       "INTL 2:240/1 2:2400/100\r"},
      {"uplink without zone",
       "2:2400/100",
       "240/1",
       {"2", "2400", "100", "", "", "240", "1", ""},
       "INTL :240/1 2:2400/100\r"},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.what);
    AddressParts a = splitAddresses(c.orig, c.dest);
    // The order must be that of parts, since the two are compared by index.
    std::array<std::string, 8> got = {a.origZoneText,  a.origNetText,  a.origNodeText,
                                      a.origPointText, a.destZoneText, a.destNetText,
                                      a.destNodeText,  a.destPointText};
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.parts[i]) << "part " << i;
    // INTL carries no points: uplink 2:240/1.7 appears as 2:240/1.
    EXPECT_EQ(a.intlLine, c.intl);
  }
}

}  // namespace
}  // namespace tavimor
