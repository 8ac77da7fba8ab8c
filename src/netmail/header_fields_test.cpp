// Date and time field, MSGID serial, header words and zero-filled name fields.
#include "netmail/header_fields.h"

#include <gtest/gtest.h>

#include <set>

#include "netmail/netmail_writer.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Each text is converted and compared with the two bytes expected, the low one first.
TEST(EncodeHeaderWord, ConvertsLikeTheNumberRule) {
  struct Case {
    const char* text;
    int low, high;
  };
  // 2400 is 0x0960, so its bytes are 0x60 and 0x09. Leading spaces are passed over, while a
  // trailing or inner space makes the text no number and gives 0. 65536 and -2147483648 are in
  // range but have zero low 16 bits; 2147483648 and -2147483649 lie just outside the range.
  const Case cases[] = {
      {"2400", 0x60, 0x09},
      {"100", 0x64, 0},
      {"", 0, 0},
      {"70000", 0x70, 0x11},
      {"100 ", 0, 0},
      {"  100", 0x64, 0},
      {"65536", 0, 0},
      {"256", 0, 1},
      {"-1", 0xFF, 0xFF},
      {"$1F", 0x1F, 0},
      {"$1f", 0x1F, 0},
      {"-$1F", 0xE1, 0xFF},
      {"+5", 5, 0},
      {"2147483647", 0xFF, 0xFF},
      {"-2147483648", 0, 0},
      {"2147483648", 0, 0},
      {"-2147483649", 0, 0},
      {"99999999999999999999999", 0, 0},
      {"$", 0, 0},
      {"-", 0, 0},
      {"+", 0, 0},
      {"1a", 0, 0},
      {"$1G", 0, 0},
      {"- 1", 0, 0},
      {"1 2", 0, 0},
      {"   ", 0, 0},
      {"0100", 0x64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(encodeHeaderWord(c.text), test::bytes({c.low, c.high}));
  }
}

TEST(BuildDateAndSerial, DateTimeFieldHasEnglishMonthsAndTwoDigitFields) {
  const char* expected[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    // Day, hour, minute and second all have one digit here, so a missing leading zero would show
    // for every month.
    std::string text = stampOf(DateTime{2003, month, 5, 7, 8, 9}, 1).dateTimeText;
    EXPECT_EQ(text,
              "05 " + std::string(expected[month - 1]) + " 03  07:08:09" + std::string(1, '\0'));
  }
  struct Case {
    DateTime time;
    const char* text;
  };
  // The years 1999, 2000 and 2026 must come out as 99, 00 and 26, across the turn of the century.
  const Case cases[] = {
      {{1999, 12, 31, 23, 59, 59}, "31 Dec 99  23:59:59"},
      {{2000, 10, 1, 0, 0, 0}, "01 Oct 00  00:00:00"},
      {{2026, 2, 9, 1, 2, 3}, "09 Feb 26  01:02:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = stampOf(c.time, 1).dateTimeText;
    // 19 characters of text and the zero byte after them.
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text, std::string(c.text) + std::string(1, '\0'));
  }
}

TEST(BuildDateAndSerial, SerialIsTheClockInHexAndNeverRepeats) {
  // last carries the serial from call to call; with 0 before it, the clock's own value is taken.
  std::uint32_t last = nextSerial(0x6566F000, 0);
  EXPECT_EQ(stampOf({}, last).msgidSerial, "6566f000");
  EXPECT_EQ(last, 0x6566F000u);

  std::set<std::string> seen = {"6566f000"};
  for (int i = 0; i < 1000; ++i) {
    // The clock stands still, so each call gives one more than the last: 6566f001, then 6566f002
    // and so on.
    last = nextSerial(0x6566F000, last);
    std::string serial = stampOf({}, last).msgidSerial;
    ASSERT_EQ(serial.size(), 8u);
    ASSERT_EQ(serial.find_first_not_of("0123456789abcdef"), std::string::npos) << serial;
    ASSERT_TRUE(seen.insert(serial).second) << "repeated " << serial;
  }
  // A thousand calls raised the serial by 1000, to 0x6566F3E8.
  EXPECT_EQ(last, 0x6566F000u + 1000);

  last = nextSerial(0x6566F000 + 5000, last);  // the clock moved past the raised serials
  // 5000 is 0x1388, and 0x6566F000 + 0x1388 is 0x65670388. That is above the last serial, so the
  // clock's value is used again.
  EXPECT_EQ(stampOf({}, last).msgidSerial, "65670388");
  last = nextSerial(0x10, last);  // a clock set back still gives a new serial
  EXPECT_EQ(stampOf({}, last).msgidSerial, "65670389");

  // Small serials keep their leading zeros, so the text stays eight digits long.
  EXPECT_EQ(stampOf({}, nextSerial(1, 0)).msgidSerial, "00000001");
}

TEST(PadField, FillsWithZerosAndAlwaysKeepsATerminatingZero) {
  EXPECT_EQ(padField("JOHN", 36), "JOHN" + std::string(32, '\0'));
  EXPECT_EQ(padField("", 72), std::string(72, '\0'));
  // 35 characters are the longest name that fits in 36 bytes; the name of 40 below is cut to the
  // same 35.
  std::string name35(35, 'N');
  EXPECT_EQ(padField(name35, 36), name35 + std::string(1, '\0'));
  EXPECT_EQ(padField(std::string(40, 'N'), 36), name35 + std::string(1, '\0'));
  std::string once = padField("SECRET", 72);
  // Padding a padded field changes nothing: the cut takes off its last zero byte and the fill puts
  // it back.
  EXPECT_EQ(padField(once, 72), once);
}

TEST(PadHeaderFields, TakesRobotAndPasswordOfTheModeAndLeavesSettingsAlone) {
  Settings settings;
  settings.SYSOPNAME = "JOHN DOE";
  settings.akaCount = 2;
  settings.akas.resize(2);
  // The two passwords differ, so a mix-up between the echo and file requests would show in the
  // subject.
  settings.aka(2).PASSWORD = "ECHOPW";
  settings.aka(2).FSPASSWORD = "FILEPW";

  // The last argument chooses the request: false gives AreaFix with PASSWORD, true gives FileScan
  // with FSPASSWORD.
  RequestAddressing echoes = addressingOf(settings, settings.aka(2), false);
  HeaderNames echo = padHeaderFields(echoes.sysop, echoes.robot, echoes.password);
  EXPECT_EQ(echo.fromUserName, padField("JOHN DOE", 36));
  EXPECT_EQ(echo.toUserName, padField("AreaFix", 36));
  EXPECT_EQ(echo.subject, padField("ECHOPW", 72));

  RequestAddressing fileAreas = addressingOf(settings, settings.aka(2), true);
  HeaderNames files = padHeaderFields(fileAreas.sysop, fileAreas.robot, fileAreas.password);
  EXPECT_EQ(files.toUserName, padField("FileScan", 36));
  EXPECT_EQ(files.subject, padField("FILEPW", 72));
  EXPECT_EQ(settings.SYSOPNAME, "JOHN DOE");
  EXPECT_EQ(settings.aka(2).PASSWORD, "ECHOPW");
}

}  // namespace
}  // namespace tavimor
