// For tests and benchmarks: area list rows written the way each robot writes
// them (CR ends every line), to build replies of any size.
#pragma once

#include <string>
#include <string_view>

namespace tavimor::samples {

/// s padded with blanks to width (longer s unchanged).
inline std::string padded(std::string_view s, std::size_t width) {
  std::string r(s);
  if (r.size() < width) r.resize(width, ' ');
  return r;
}

/// s after blanks that fill it up to width.
inline std::string rightAligned(std::string_view s, std::size_t width) {
  std::string r(width > s.size() ? width - s.size() : 0, ' ');
  return r.append(s);
}

/// CrashMail II: "%c%-28.28s  %-33.33s  %8.8s"; a tag over 28 stands alone.
inline std::string crashMailRow(char mark, std::string_view tag, std::string_view description,
                                std::string_view kbWeek = "?") {
  std::string columns = padded(description.substr(0, 33), 33) + "  " + rightAligned(kbWeek, 8);
  std::string row(1, mark);
  if (tag.size() <= 28) return row.append(padded(tag, 28)).append("  ").append(columns) += "\r";
  row.append(padded(tag.substr(0, 70), 70)).append("\r").append(31, ' ');
  return row.append(columns) += "\r";
}

/// husky: four flag columns, a blank, the tag, a dot fill and the quoted
/// description ending in column 79; wrapped at the first blank when too long.
inline std::string huskyRow(std::string_view flags, std::string_view tag,
                            std::string_view description) {
  constexpr std::size_t kMax = 78;
  std::string row(flags);
  row.append(" ").append(tag);
  if (description.empty()) return row + "\r";
  std::string quoted = "\"";
  quoted.append(description) += '"';
  const std::size_t used = 2 + tag.size();
  const std::size_t blank = quoted.find(' ');
  if (used + 5 + quoted.size() <= kMax) {
    row.append(" ").append(kMax - (used + 4 + quoted.size()), '.').append(" ").append(quoted);
  } else if (blank != std::string::npos && blank + used + 5 <= kMax) {
    row.append(" ").append(kMax - (used + 4 + blank), '.').append(" ");
    row.append(quoted, 0, blank).append("\r").append(rightAligned(quoted.substr(blank + 1), kMax));
  } else {
    row.append("\r").append(rightAligned(quoted, kMax));
  }
  return row += "\r";
}

/// FMail %LIST: "%c %-24s  %s"; a tag of 25 or more with a description
/// stands alone and the description follows indented by 28.
inline std::string fmailListRow(char mark, std::string_view tag, std::string_view description) {
  std::string row{mark, ' '};
  if (tag.size() >= 25 && !description.empty())
    return row.append(tag).append("\r").append(28, ' ').append(description) += "\r";
  return row.append(padded(tag, 24)).append("  ").append(description) += "\r";
}

/// FMail %QUERY / %UNLINKED: "%-24s  %s"; a long tag's description indented by 26.
inline std::string fmailQueryRow(std::string_view tag, std::string_view description) {
  std::string row(tag);
  if (tag.size() >= 25 && !description.empty())
    return row.append("\r").append(26, ' ').append(description) += "\r";
  return padded(tag, 24).append("  ").append(description) += "\r";
}

/// jNode: "* TAG - description" or "  TAG" without one.
inline std::string jnodeRow(bool subscribed, std::string_view tag, std::string_view description) {
  std::string row = subscribed ? "* " : "  ";
  row.append(tag);
  if (!description.empty()) row.append(" - ").append(description);
  return row += "\n";
}

/// SBBSecho: "%-*s %s" with the longest tag's width.
inline std::string sbbsechoRow(std::string_view tag, std::size_t width,
                               std::string_view description) {
  return padded(tag, width).append(" ").append(description) += "\r\n";
}

/// FILEBONE.NA: "Area TAG level flags description", TAB-separated.
inline std::string fileBoneRow(std::string_view tag, std::string_view description) {
  std::string row = "Area ";
  return row.append(tag).append("\t\t0\t!\t").append(description) += "\n";
}

}  // namespace tavimor::samples
