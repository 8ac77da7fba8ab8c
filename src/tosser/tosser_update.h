// Updates the tosser configuration after a request: the lines of cancelled
// areas out, the lines of ordered areas in, the running number kept.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arealist/request_marks.h"
#include "arealist/session.h"
#include "platform/commit.h"
#include "tosser/config_files.h"
#include "tosser/counter_file.h"
#include "tosser/tosser_file.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// An ordered area that got no definition, and why.
struct SkippedArea {
  std::string tag;
  SkipReason reason;
};

/// What an update did to the configuration.
struct TosserUpdate {
  std::string file;                         // the configuration rewritten; empty: no tosser named
  std::vector<std::string> added;           // ordered areas that got a definition
  std::vector<std::string> removed;         // cancelled areas whose definition was taken out
  std::vector<std::string> alreadyDefined;  // ordered areas the configuration defines already
  std::vector<SkippedArea> skipped;         // ordered areas the configuration cannot carry
  bool untouched = false;  // the tosser carries no areas of the mode: its files left as they are
  std::vector<std::string> linesAdded;    // the lines the new definitions take, in order
  std::vector<std::string> linesRemoved;  // the lines taken out, by definition
};

/// An update worked out from the configuration as it was read, not yet written.
struct TosserPlan {
  TosserUpdate update;
  std::vector<FileContent> files;  // the configuration file first, then changed included files
  std::string counterFile;         // "" when the format keeps no running number
  std::uint16_t counter = 0;
};

/// The areas that marks cancels or orders, by the key under which format
/// tells tags apart: the only definitions an update looks at.
class MarkedTags {
 public:
  static constexpr unsigned char kCancelled = 1;
  static constexpr unsigned char kOrdered = 2;

  MarkedTags(const TosserFormat& format, const RequestMarks& marks);
  /// kCancelled and kOrdered as marks has tag's area; 0 when it has none.
  unsigned char of(std::string_view tag) const;
  /// Takes the tags of marked areas; it refers to this object.
  TagFilter filter() const {
    return [this](std::string_view tag) { return of(tag) != 0; };
  }

 private:
  // A hash of tag's key, made without making the key.
  std::size_t sketchOf(std::string_view tag) const;

  const TosserFormat& format_;
  bool caseBlind_;
  std::unordered_map<std::string, unsigned char> marked_;
  // The sketches of the keys in marked_: most tags of a large configuration
  // are told apart by their sketch alone.
  std::bitset<4096> sketches_;
  mutable std::string key_;  // room for a key, used again
};

/// The format of the tosser the settings name (Squish configuration,
/// AREA.BBS, husky fidoconfig or CrashMail II prefs) for aka's areas of a
/// mode, echo areas or (fileScanMode) file areas, or nullptr when they name
/// none. fs finds the folders the settings name; listPage is the code page
/// of the list the descriptions of new areas come from (the AKA's when none).
std::unique_ptr<TosserFormat> tosserFormatOf(FileSystem& fs, const Settings& settings,
                                             const AkaSettings& aka, bool fileScanMode,
                                             std::optional<CodePage> listPage = std::nullopt);

/// What an update is worked out from, as read from the disk.
struct TosserInputs {
  ConfigFiles config;
  std::uint16_t counter = 0;            // the running number of the counter file (0: none there)
  std::vector<std::string> baseFolder;  // the names in the folder of new bases named after tags
  std::string hostDir;                  // the folder the configuration's relative paths start from
};

/// Reads format's configuration (keeping the definitions of marked areas only),
/// its counter file and the folder of its new bases. Throws RuntimeError when
/// a file cannot be read or the counter holds no number.
TosserInputs readTosserInputs(FileSystem& fs, const TosserFormat& format, const MarkedTags& marked);

/// The lock file of format's tosser named in config ("" when it has none).
std::string tosserLockFile(FileSystem& fs, const TosserFormat& format, const ConfigFiles& config);

/// Works out the update for marks from inputs: the definitions of the
/// cancelled areas dropped, one appended for each ordered area not defined
/// yet, the running number counted on. Reads no file.
TosserPlan planTosserUpdate(const TosserFormat& format, const RequestMarks& marks,
                            const TosserInputs& inputs);

/// The changes that write plan: each changed file in its order, then the counter file.
std::vector<FileChange> tosserChanges(const TosserPlan& plan);

/// Where the changes of format's files leave their working copies: beside
/// each file of config and the counter file.
std::vector<PendingPlace> tosserPlaces(const TosserFormat& format, const ConfigFiles& config);

}  // namespace tavimor
