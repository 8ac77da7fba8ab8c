// Lines, fields and areas shared by the readers of the robots' and hubs' list formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "arealist/list_formats.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor::formats {

/// Walks the lines of a list's content: CR LF, CR or LF end a line, Ctrl+Z
/// ends the content, and each line keeps at most kLineLimit characters.
using LineReader = DosLines;

/// s.starts_with(prefix), quick to say no on the first two characters.
inline bool hasPrefix(std::string_view s, std::string_view prefix) {
  if (prefix.size() >= 2 && s.size() >= 2 && (s[0] != prefix[0] || s[1] != prefix[1])) return false;
  return s.starts_with(prefix);
}
/// True when c is one of the characters of set.
inline bool isOneOf(char c, std::string_view set) {
  for (char member : set)
    if (c == member) return true;
  return false;
}
/// The number of blanks and TABs that s starts with.
std::size_t leadingBlanks(std::string_view s);
/// The first field of s (s must not start with a blank).
std::string_view firstField(std::string_view s);
/// What follows the first field of s.
std::string_view afterFirstField(std::string_view s);
/// The last field of s (s must not end with a blank).
std::string_view lastField(std::string_view s);
/// s cut into its fields.
std::vector<std::string_view> fields(std::string_view s);
/// True when s is one or more decimal digits.
bool isDigits(std::string_view s);
/// True for a FidoNet address zone:net/node, with optional .point and @domain.
bool isFtnAddress(std::string_view s);
/// When s is "<number><rest>", rest; else s.data() == nullptr.
std::string_view afterNumber(std::string_view s);
/// True when line is blanks and runs of '-' whose lengths are exactly widths.
bool isDashRule(std::string_view line, std::initializer_list<std::size_t> widths);

/// Lines that never name an area in any reply: blank lines, kludges (byte 1
/// first), tear lines, origin lines, SEEN-BY and PATH lines.
bool isNoAreaLine(std::string_view line);
/// namesProgram past its quick test of the first character.
bool namesProgramIn(std::string_view line, std::string_view program);
/// True when a PID/TID/Via kludge or the tear line names the program.
inline bool namesProgram(std::string_view line, std::string_view program) {
  return !line.empty() && (line[0] == '-' || line[0] == '\x01') && namesProgramIn(line, program);
}

/// True when tag can name an area: no blank, control byte or quote, and at
/// least one letter or digit (a run of dashes or stars is layout).
bool isAreaName(std::string_view tag);
/// Appends an area; the description loses its outer blanks and control bytes
/// become blanks.
void addArea(std::vector<ListedArea>& areas, bool linked, std::string_view name,
             std::string_view description);
/// Appends text to the last area's description, joined with one blank.
void extendDescription(std::vector<ListedArea>& areas, std::string_view text);

/// How sure one line makes a format: a line only that robot writes (Strong)
/// or a hint (Weak).
enum class Evidence { None, Weak, Strong };

/// What one line tells about a format: the evidence and which of the
/// format's line kinds (1 to 30) it is.
struct Sign {
  Evidence evidence = Evidence::None;
  int kind = 0;
};
/// A line of the given kind that only this robot writes.
inline Sign strongSign(int kind) { return {Evidence::Strong, kind}; }
/// A line of the given kind that hints at this robot.
inline Sign weakSign(int kind) { return {Evidence::Weak, kind}; }

/// The evidence gathered for one format over a whole list; each kind of line
/// counts once (Strong 2, Weak 1), rows in the format's own shape 1 each up to 2.
class Tally {
 public:
  /// Counts the sign unless its kind was seen before.
  void add(Sign sign);
  /// Counts one more row in the format's shape.
  void addRow();
  /// False once more rows would not change the score.
  bool wantsRows() const { return rows_ < 2; }
  /// The score so far: kSureScore or more makes the format sure.
  int score() const { return score_; }

 private:
  std::uint32_t seen_ = 0;
  int rows_ = 0;
  int score_ = 0;
};

/// The score from which a format is taken as sure.
constexpr int kSureScore = 2;

}  // namespace tavimor::formats
