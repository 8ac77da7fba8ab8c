// Reading FidoNet addresses under each reader's rules, and cutting them into their parts.
#include "platform/fido_address.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Runs address texts through tables that pair each text with its expected result. Reading is tried
// under rule sets that mostly switch on one allowance each, so that a text accepted there and
// refused under the strict set shows what that allowance does. The cutting is tested apart from
// the reading, as it takes malformed texts too and only divides them.
constexpr AddressRules kStrict{};
constexpr AddressRules kBlanks{.blanksAround = true};
constexpr AddressRules kDomain{.domain = true};
constexpr AddressRules kZoneZero{.zoneZero = true};
constexpr AddressRules kSixDigits{.maxDigits = 6};
// With every allowance on, a refusal comes from the form of the address itself and not from a rule
// left off.
constexpr AddressRules kLenient{
    .blanksAround = true, .domain = true, .zoneZero = true, .maxDigits = 6};

TEST(FidoAddress, ReadsUnderEachRule) {
  struct Case {
    const char* text;
    AddressRules rules;
    std::optional<NetAddress> address;
  };
  // Several texts appear twice with different rules: "2:002400/100" has a net of six digits, so it
  // fails at the usual five and reads as 2400 at six. Zone "00" is refused like "0", since the
  // value is tested and not the spelling.
  const Case cases[] = {
      {"2:5020/200", kStrict, NetAddress{2, 5020, 200, 0}},
      {"2:2400/100.5", kStrict, NetAddress{2, 2400, 100, 5}},
      {"2:2400/100.0", kStrict, NetAddress{2, 2400, 100, 0}},
      {"1:0/0", kStrict, NetAddress{1, 0, 0, 0}},
      {"65535:65535/65535.65535", kStrict, NetAddress{65535, 65535, 65535, 65535}},
      {"2:2400/65536", kLenient, std::nullopt},
      {"2:2400/100.", kLenient, std::nullopt},
      {"2:2400", kLenient, std::nullopt},
      {"2400/100", kLenient, std::nullopt},
      {":2400/100", kLenient, std::nullopt},
      {"2:/100", kLenient, std::nullopt},
      {"2:2400/", kLenient, std::nullopt},
      {"2:2400/100.5.6", kLenient, std::nullopt},
      {"2:2400/100/7", kLenient, std::nullopt},
      {"2:2400.5/100", kLenient, std::nullopt},
      {"2:24 00/100", kLenient, std::nullopt},
      {"-2:2400/100", kLenient, std::nullopt},
      {"+2:2400/100", kLenient, std::nullopt},
      {"", kLenient, std::nullopt},
      {" 2:2400/100 ", kStrict, std::nullopt},
      {" 2:2400/100 ", kBlanks, NetAddress{2, 2400, 100, 0}},
      {"\t2:2400/100", kLenient, std::nullopt},
      {"2:2400/100@fidonet", kStrict, std::nullopt},
      {"2:2400/100@fidonet", kDomain, NetAddress{2, 2400, 100, 0}},
      {"2:2400/100.5@fidonet", kDomain, NetAddress{2, 2400, 100, 5}},
      {"2:2400/100 @fidonet", kLenient, std::nullopt},
      {" 2:2400/100@fidonet ", kLenient, NetAddress{2, 2400, 100, 0}},
      {"<abc@example.com>", kLenient, std::nullopt},
      {"0:2400/100", kStrict, std::nullopt},
      {"00:2400/100", kStrict, std::nullopt},
      {"0:2400/100", kZoneZero, NetAddress{0, 2400, 100, 0}},
      {"2:02400/100", kStrict, NetAddress{2, 2400, 100, 0}},
      {"2:002400/100", kStrict, std::nullopt},
      {"2:002400/100", kSixDigits, NetAddress{2, 2400, 100, 0}},
      {"2:0002400/100", kSixDigits, std::nullopt},
      {"2:2400/100.065535", kSixDigits, NetAddress{2, 2400, 100, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares whole optionals, so a refusal expected and an address expected go through the same
    // check.
    EXPECT_EQ(readNetAddress(c.text, c.rules), c.address);
  }
}

TEST(FidoAddress, AddressNumbers) {
  EXPECT_EQ(readAddressNumber("65535", 5), 65535);
  EXPECT_EQ(readAddressNumber("065535", 6), 65535);
  // The value would fit, but six digits exceed the five allowed; leading zeros count.
  EXPECT_EQ(readAddressNumber("065535", 5), std::nullopt);
  // Here the digit count fits and the value is one past the largest.
  EXPECT_EQ(readAddressNumber("65536", 5), std::nullopt);
  EXPECT_EQ(readAddressNumber("", 5), std::nullopt);
  EXPECT_EQ(readAddressNumber(" 7", 5), std::nullopt);
}

TEST(FidoAddress, CutsAtTheFirstSeparatorOfEachKind) {
  struct Case {
    const char* text;
    AddressText parts;
  };
  // Each separator counts once, in the order colon, dot, slash. In "2:3:4/5" the second colon
  // stays in the net as "3:4", and in "1.2:3/4" the dot belongs to the zone, as the search for a
  // point begins after the colon.
  const Case cases[] = {
      {"2:2400/100.5", {"2", "2400", "100", "5", true}},
      {"2:2400/100", {"2", "2400", "100", "", false}},
      {"2:2400/100.", {"2", "2400", "100", "", true}},
      {"2:2400/100.5.6", {"2", "2400", "100", "5.6", true}},
      {"2400/100", {"", "2400", "100", "", false}},
      {"2:100", {"2", "", "100", "", false}},
      {"2:3:4/5", {"2", "3:4", "5", "", false}},
      {"1.2:3/4", {"1.2", "3", "4", "", false}},
      {"2:3.4/5", {"2", "", "3", "4/5", true}},
      {" 2:2400/ 100 ", {" 2", "2400", " 100 ", "", false}},
      {"", {"", "", "", "", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AddressText a = cutAddress(c.text);
    // The fields are compared one by one because AddressText defines no equality.
    EXPECT_EQ(a.zone, c.parts.zone);
    EXPECT_EQ(a.net, c.parts.net);
    EXPECT_EQ(a.node, c.parts.node);
    EXPECT_EQ(a.point, c.parts.point);
    EXPECT_EQ(a.dot, c.parts.dot);
  }
}

TEST(FidoAddress, FormatsWithPointAndUnknownZone) {
  EXPECT_EQ(formatNetAddress({2, 5020, 200, 0}), "2:5020/200");
  EXPECT_EQ(formatNetAddress({2, 2400, 100, 5}), "2:2400/100.5");
  // The point is still written when the zone is unknown.
  EXPECT_EQ(formatNetAddress({0, 2400, 100, 5}), "?:2400/100.5");
}

}  // namespace
}  // namespace tavimor
