// Parsing the two date and time forms of stored messages.
#include "netmail/message_date.h"

#include <array>
#include <string>
#include <vector>

#include "platform/text.h"

namespace tavimor {

namespace {

constexpr std::array<std::string_view, 12> kEnglishMonths = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

/// 1-12 for a month name, 0 when it is none.
int monthNumber(std::string_view name) {
  std::string n = upperAscii(name);
  for (std::size_t i = 0; i < kEnglishMonths.size(); ++i)
    if (n == kEnglishMonths[i]) return static_cast<int>(i) + 1;
  if (n == "MAI") return 5;
  if (n == "OKT") return 10;
  if (n == "DEZ") return 12;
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
  d.minute = smallNumber(s.substr(c1 + 1, c2 - c1 - 1), 0, 59);
  d.second = c2 == std::string_view::npos ? 0 : smallNumber(s.substr(c2 + 1), 0, 59);
  return d.hour >= 0 && d.minute >= 0 && d.second >= 0;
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

}  // namespace tavimor
