// What the tosser formats share: the working copy names, the file read as
// whole lines (whole, or a part at a time), the words of a line and the
// message base path of a new area.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/file_as_read.h"
#include "platform/file_system.h"
#include "platform/pieced_text.h"

namespace tavimor {

/// Where the lines of a text read a part at a time lie in its file: the
/// lines between them are written back as the file has them.
struct LinePlaces {
  FileAsRead file;
  std::vector<std::uint64_t> starts;  // of each line
  std::vector<std::uint8_t> ends;     // the bytes of its end in the file: 0, 1 (LF) or 2 (CR LF)
  std::uint64_t textEnd = 0;          // where the lines end: at the first Ctrl+Z, or the file's
};

/// A tosser file as whole lines (CR LF or LF end a line, a bare CR stays in
/// its line, Ctrl+Z ends the text, long lines kept whole) and the line end
/// its rewrite writes.
struct TosserText {
  std::shared_ptr<const std::string> content;  // the file as read; lines look into it
  std::vector<std::string_view> lines;
  std::string lineEnd;  // "\n" when the file ends its lines with LF alone, else "\r\n"
  std::string tail;     // from the first Ctrl+Z on: no text, written back after the lines as it is
  // Read a part at a time: only some of its lines, content holding only
  // them, and where they lie in the file.
  std::optional<LinePlaces> places;

  /// The end written after line: lineEnd, or CR LF for a line that ends
  /// with a CR of its own, which an LF alone would turn into a line end.
  std::string_view endOf(std::string_view line) const;
};

/// A file and the content it is to hold.
struct FileContent {
  std::string name;
  PiecedText content;
};

/// Reads path as whole lines.
TosserText readTosserText(FileSystem& fs, const std::string& path);

/// A run of whole lines of a tosser file read a part at a time.
struct TosserLines {
  std::vector<std::string_view> lines;  // cut as readTosserText cuts them
  std::string_view bytes;               // the lines with their ends
  std::uint64_t at = 0;                 // where bytes start in the file
  std::string_view lineEnd;             // the rewrite's, once a line with an end has come

  /// Where line i starts in the file.
  std::uint64_t startOf(std::size_t i) const;
  /// The bytes that end line i in the file: none for a last line without an end.
  std::string_view endOf(std::size_t i) const;
};
/// What reading a tosser file a part at a time gave besides its lines.
struct TosserPartsRead {
  FileAsRead file;
  std::string lineEnd;
  std::string tail;
  std::uint64_t textEnd = 0;  // where the lines end: at the first Ctrl+Z, or the file's end
};
/// Reads path a part at a time, its lines handed to take a run at a time:
/// a large file is never held whole.
TosserPartsRead readTosserParts(FileSystem& fs, const std::string& path,
                                const std::function<void(const TosserLines&)>& take);

/// The nth (1-based) word of line, words separated by blanks and tabs; empty when missing.
std::string_view wordAt(std::string_view line, int n);

/// The folder of the numbered message bases (MSGBASE) as new lines name it
/// and as the lines of a configuration are compared with it.
struct NumberedBaseFolder {
  std::string stem;     // a new base's path up to its number: MSGBASE as configured, "\AR" or "/AR"
  std::string place;    // placeOf MSGBASE
  std::string hostDir;  // the folder relative paths are taken from
};
/// The numbered base folder of the settings; the stem has '/' where MSGBASE has one.
NumberedBaseFolder numberedBaseFolder(FileSystem& fs, const Settings& settings);
/// The place a path denotes, as paths of bases are compared: relative ones
/// taken from hostDir, a drive letter as the root, '\\' as '/', "." and ".."
/// worked out, letters upper-cased (DOS names ignore letter case).
std::string placeOf(std::string_view path, std::string_view hostDir);
/// n in decimal, padded on the left with zeros to six digits.
std::string sixDigits(std::uint16_t n);

/// The running numbers of the bases a configuration's lines name in the
/// numbered base folder, however their paths spell it.
class BaseNumbers {
 public:
  explicit BaseNumbers(const NumberedBaseFolder& folder) : folder_(folder) {}
  /// The number n of a path whose file is "AR" + sixDigits(n) (any letter
  /// case) in the folder's place; else nothing.
  std::optional<std::uint16_t> of(std::string_view path);

 private:
  const NumberedBaseFolder& folder_;
  // A configuration spells its folder the same way line after line: the last
  // one's place is not worked out again.
  std::string lastFolder_;
  bool lastInPlace_ = false;
};

/// True when word reads back as itself from a line of a Squish
/// configuration or AREA.BBS: not empty, no blank or tab (which part words),
/// no ';' (which starts a comment) and no control character.
bool plainWord(std::string_view word);

/// name as seen from the file that names it: an absolute name as it is, a
/// relative one in the host folder of file.
std::string nameBeside(FileSystem& fs, const std::string& file, const std::string& name);

/// True when a and b name the same node or point (no point is point 0; a
/// domain after '@' and the letter case do not count).
bool sameAddress(std::string_view a, std::string_view b);

}  // namespace tavimor
