// Parsing the two date and time forms of stored messages.
#include "netmail/message_date.h"

#include <array>
#include <string>
#include <vector>

#include "platform/text.h"

namespace tavimor {

namespace {

// Converts between message text, MessageDate fields and seconds since 1970. parseMessageDate
// splits the text into words and checks them with smallNumber, monthNumber and readTime; one bad
// part fails the whole date. daysFromCivil and civilFromDays are inverse day counts, to which
// secondsSince1970 adds the time of day and from which dateAfter1970 splits it off. The month
// table serves both reading and formatting, so its order fixes the month numbers.
constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// 1-12 for a month name, 0 when it is none.
int monthNumber(std::string_view name) {
  for (std::size_t i = 0; i < kEnglishMonths.size(); ++i)
    if (equalsIgnoreCase(name, kEnglishMonths[i])) return static_cast<int>(i) + 1;
  // These German spellings are outside the table, so formatMessageDate writes such a month in
  // English: Okt comes back as Oct.
  if (equalsIgnoreCase(name, "Mai")) return 5;
  if (equalsIgnoreCase(name, "Okt")) return 10;
  if (equalsIgnoreCase(name, "Dez")) return 12;
  return 0;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> w;
  while (!(s = trimLeftBlanks(s)).empty()) {
    std::size_t end = s.find(' ');
    w.push_back(s.substr(0, end));
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
  }
  return w;
}

/// A number of one or two digits within [low, high], else -1.
int smallNumber(std::string_view s, int low, int high) {
  if (s.empty() || s.size() > 2) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= low && n <= high ? n : -1;
}

/// "HH:MM" or "HH:MM:SS" into the date.
bool readTime(std::string_view s, MessageDate& d) {
  std::size_t c1 = s.find(':');
  if (c1 == std::string_view::npos) return false;
  std::size_t c2 = s.find(':', c1 + 1);
  d.hour = smallNumber(s.substr(0, c1), 0, 23);
  // Without a second colon c2 is npos and the count comes out huge; substr cuts it at the end of
  // s, so 05:34 gives minute 34.
  d.minute = smallNumber(s.substr(c1 + 1, c2 - c1 - 1), 0, 59);
  d.second = c2 == std::string_view::npos ? 0 : smallNumber(s.substr(c2 + 1), 0, 59);
  return d.hour >= 0 && d.minute >= 0 && d.second >= 0;
}

/// Days since 1970-01-01 of a date of the Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  // Counting years from March puts the leap day last, so one formula gives the day of the year for
  // every month. 1970-01-01 becomes year 1969, day 306, which is 719468 days after 0000-03-01;
  // subtracting that offset yields 0.
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

/// The year, month and day of a day counted from 1970-01-01.
void civilFromDays(std::int64_t days, MessageDate& d) {
  days += 719468;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t doe = days - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
}

}  // namespace

std::optional<MessageDate> parseMessageDate(std::string_view text) {
  std::vector<std::string_view> w = words(text);
  if (w.size() == 5) w.erase(w.begin());  // the SEAdog weekday
  if (w.size() != 4) return std::nullopt;
  MessageDate d;
  d.day = smallNumber(w[0], 1, 31);
  d.month = monthNumber(w[1]);
  int yy = smallNumber(w[2], 0, 99);
  if (d.day < 0 || d.month == 0 || yy < 0 || !readTime(w[3], d)) return std::nullopt;
  d.year = yy < 80 ? 2000 + yy : 1900 + yy;
  return d;
}

std::int64_t secondsSince1970(const MessageDate& d) {
  return daysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

MessageDate dateAfter1970(std::int64_t seconds) {
  // Division rounds towards zero, so times before 1970 are shifted to round down: -1 gives day -1
  // and leaves 86399 seconds, which is 23:59:59.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  std::int64_t s = seconds - days * 86400;
  MessageDate d;
  civilFromDays(days, d);
  d.hour = static_cast<int>(s / 3600);
  d.minute = static_cast<int>(s / 60 % 60);
  d.second = static_cast<int>(s % 60);
  return d;
}

std::string formatMessageDate(const MessageDate& d) {
  auto two = [](int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); };
  // The remainder keeps the index inside the table whatever the month holds.
  std::string month(kEnglishMonths[static_cast<std::size_t>(d.month - 1) % 12]);
  // Only two digits of the year survive: 2106 is written 06, which parseMessageDate reads as 2006.
  return two(d.day) + " " + month + " " + two(d.year % 100) + "  " + two(d.hour) + ":" +
         two(d.minute) + ":" + two(d.second);
}

}  // namespace tavimor
