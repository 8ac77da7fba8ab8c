// For tests and benchmarks: area list rows written the way each robot writes
// them (CR ends every line), to build replies of any size.
#pragma once

#include <string>
#include <string_view>

namespace tavimor::samples {

inline std::string padded(std::string_view s, std::size_t width) {
  std::string r(s);
  if (r.size() < width) r.resize(width, ' ');
  return r;
}

inline std::string rightAligned(std::string_view s, std::size_t width) {
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + std::string(s);
}

/// CrashMail II: "%c%-28.28s  %-33.33s  %8.8s"; a tag over 28 stands alone.
inline std::string crashMailRow(char mark, std::string_view tag, std::string_view description,
                                std::string_view kbWeek = "?") {
  std::string columns = padded(description.substr(0, 33), 33) + "  " + rightAligned(kbWeek, 8);
  if (tag.size() <= 28) return mark + padded(tag, 28) + "  " + columns + "\r";
  return mark + padded(tag.substr(0, 70), 70) + "\r" + std::string(31, ' ') + columns + "\r";
}

/// husky: four flag columns, a blank, the tag, a dot fill and the quoted
/// description ending in column 79; wrapped at the first blank when too long.
inline std::string huskyRow(std::string_view flags, std::string_view tag,
                            std::string_view description) {
  constexpr std::size_t kMax = 78;
  std::string row = std::string(flags) + " " + std::string(tag);
  if (description.empty()) return row + "\r";
  const std::string quoted = "\"" + std::string(description) + "\"";
  const std::size_t used = 2 + tag.size();
  const std::size_t blank = quoted.find(' ');
  if (used + 5 + quoted.size() <= kMax) {
    row += " " + std::string(kMax - (used + 4 + quoted.size()), '.') + " " + quoted;
  } else if (blank != std::string::npos && blank + used + 5 <= kMax) {
    const std::string rest = quoted.substr(blank + 1);
    row += " " + std::string(kMax - (used + 4 + blank), '.') + " " + quoted.substr(0, blank);
    row += "\r" + rightAligned(rest, kMax);
  } else {
    row += "\r" + rightAligned(quoted, kMax);
  }
  return row + "\r";
}

/// FMail %LIST: "%c %-24s  %s"; a tag of 25 or more with a description
/// stands alone and the description follows indented by 28.
inline std::string fmailListRow(char mark, std::string_view tag, std::string_view description) {
  if (tag.size() >= 25 && !description.empty())
    return std::string{mark, ' '} + std::string(tag) + "\r" + std::string(28, ' ') +
           std::string(description) + "\r";
  return std::string{mark, ' '} + padded(tag, 24) + "  " + std::string(description) + "\r";
}

/// FMail %QUERY / %UNLINKED: "%-24s  %s"; a long tag's description indented by 26.
inline std::string fmailQueryRow(std::string_view tag, std::string_view description) {
  if (tag.size() >= 25 && !description.empty())
    return std::string(tag) + "\r" + std::string(26, ' ') + std::string(description) + "\r";
  return padded(tag, 24) + "  " + std::string(description) + "\r";
}

/// jNode: "* TAG - description" or "  TAG" without one.
inline std::string jnodeRow(bool subscribed, std::string_view tag, std::string_view description) {
  std::string row = (subscribed ? "* " : "  ") + std::string(tag);
  if (!description.empty()) row += " - " + std::string(description);
  return row + "\n";
}

/// SBBSecho: "%-*s %s" with the longest tag's width.
inline std::string sbbsechoRow(std::string_view tag, std::size_t width,
                               std::string_view description) {
  return padded(tag, width) + " " + std::string(description) + "\r\n";
}

/// FILEBONE.NA: "Area TAG level flags description", TAB-separated.
inline std::string fileBoneRow(std::string_view tag, std::string_view description) {
  return "Area " + std::string(tag) + "\t\t0\t!\t" + std::string(description) + "\n";
}

}  // namespace tavimor::samples
