// What one tosser's configuration format tells the common update: which lines
// define which areas, what else a file names, how a kept line is written, and
// the lines of a new area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arealist/session.h"

namespace tavimor {

/// An area defined by some lines of a configuration file: the lines
/// [first, first + count) and those in more are what a cancel takes out.
struct AreaDefinition {
  std::string tag;  // as the tosser reads it (quotes taken off)
  std::size_t first = 0;
  std::size_t count = 1;
  std::vector<std::size_t> more;  // further lines of the area, apart from the first ones
  bool removable = true;          // false: a netmail, bad or local area that a cancel leaves
};

/// Where a defined area keeps what it carries, as its definition says.
struct AreaStore {
  enum class Kind {
    Base,         // a message base of the kind base at path
    FileFolder,   // a file area's folder at path
    Passthrough,  // nothing: the tosser only passes the area on
    Unread,       // a kind of base the program does not read (a Hudson board)
  };
  Kind kind = Kind::Passthrough;
  NetmailKind base = NetmailKind::Msg;
  std::string path;  // as the configuration writes it (quotes taken off)
  bool operator==(const AreaStore&) const = default;
};

/// A netmail area a configuration names, with the own address it is for
/// ("" when it is for every one).
struct NetmailAreaFact {
  NetmailArea area;
  std::string aka;
};

/// An area a tosser copies when it makes one itself (CrashMail II's DEFAULT
/// and DEFAULT_<groups> areas): its AREA line's words and the lines of its
/// block as written.
struct AreaTemplate {
  std::vector<std::string> words;
  std::vector<std::string> lines;
};

/// What a configuration file names besides its areas, as written there.
struct ConfigFacts {
  std::vector<std::string> basePaths;  // message bases of its areas
  std::vector<std::string> links;      // nodes the tosser knows as links
  std::vector<std::string> ownAkas;    // the node's own addresses
  std::string lockFile;                // the lock file the tosser takes while it runs
  // husky's AdvisoryLock: above 0 a lock file is held by a record lock on its first byte.
  int advisoryLock = 0;
  std::string fileAreaBaseDir;                // where new file areas go; "" when not given
  std::vector<NetmailAreaFact> netmailAreas;  // in file order
  // The running numbers of its areas' bases that are named after one (the
  // message base stem and six digits), for the formats that number them.
  std::vector<std::uint16_t> baseNumbers;
  // husky: where it puts the base of an area it makes itself (MsgBaseDir),
  // and the EchoAreaDefaults in force after the last line (its words after
  // the keyword; "" when one was taken back); nothing when not given.
  std::optional<std::string> msgBaseDir;
  std::optional<std::string> echoAreaDefaults;
  // CrashMail II: the templates of the areas it makes itself, in file order,
  // and the DEFAULTGROUP of each node that has one (node, group).
  std::vector<AreaTemplate> areaTemplates;
  std::vector<std::pair<std::string, std::string>> defaultGroups;
};

/// Why an ordered area gets no definition.
enum class SkipReason {
  UnsafeTag,      // the tag holds characters the configuration cannot carry
  UnsafePath,     // so does the message base path, or it is too long, or no number is free
  UnknownUplink,  // the configuration defines no link for the uplink
  UnknownAka,     // the configuration has no such own address
};

/// Where a new area goes: its running number and its message base path.
struct AreaSlot {
  std::uint16_t number = 0;
  std::string basePath;  // empty for formats that number their bases and for a pass-through area
};

/// Which definitions a reading keeps, by their tags as written.
using TagFilter = std::function<bool(std::string_view tag)>;

class TosserFormat {
 public:
  virtual ~TosserFormat() = default;
  /// The configuration file that receives the new areas.
  virtual const std::string& configFile() const = 0;
  /// The file that keeps the running area number; "" when the format has none.
  virtual std::string counterFile() const { return ""; }
  /// The lock file the tosser holds while it runs ("" when none), from the
  /// facts of all its files with their names resolved.
  virtual std::string lockFile(FileSystem&, const ConfigFacts&) const { return ""; }
  /// False when the tosser takes no lock at all, so lockFile is "" whatever
  /// the configuration says.
  virtual bool takesLock() const { return false; }
  /// False when the tosser carries no areas of the mode (CrashMail II has no
  /// file areas): its files are then neither read nor written.
  virtual bool carriesAreas() const { return true; }
  /// The folder, as facts of all its files tell, in which new bases are
  /// named after their tags; "" when the format numbers them or new areas
  /// have none.
  virtual std::string baseDirectory(const ConfigFacts&) const { return ""; }
  /// The area definitions among lines whose tags keep takes, in file order.
  virtual std::vector<AreaDefinition> definitions(const std::vector<std::string_view>& lines,
                                                  const TagFilter& keep) const = 0;
  /// Where each of definitions (those of lines, in file order) keeps what its area carries.
  virtual std::vector<AreaStore> storesOf(const std::vector<std::string_view>& lines,
                                          const std::vector<AreaDefinition>& definitions) const = 0;
  /// What lines name besides their areas.
  virtual ConfigFacts facts(const std::vector<std::string_view>&) const { return {}; }
  /// True when each line's definitions, stores and facts come of that line
  /// alone and no file is pulled in, so that the configuration can be read a
  /// part at a time: a large one is never held whole.
  virtual bool readsLinesAlone() const { return false; }
  /// True when the tosser tells areas apart whatever the letter case of their tags.
  virtual bool caseBlindTags() const { return false; }
  /// The form of tag under which the tosser tells areas apart.
  std::string tagKey(std::string_view tag) const {
    std::string key;
    tagKeyInto(tag, key);
    return key;
  }
  /// tagKey into key, whose room is used again.
  void tagKeyInto(std::string_view tag, std::string& key) const {
    key.assign(tag);
    if (caseBlindTags())
      for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  /// A kept line as the rewrite writes it.
  virtual std::string_view keptLine(std::string_view line) const { return line; }
  /// The running number that the first new area counts on from.
  virtual std::uint16_t numberBefore(std::uint16_t counter,
                                     const std::vector<std::string_view>&) const {
    return counter;
  }
  /// Why area cannot be defined in slot, or nothing when it can.
  virtual std::optional<SkipReason> refusal(const Entry&, const AreaSlot&,
                                            const ConfigFacts&) const {
    return std::nullopt;
  }
  /// The lines that define area in slot, in a configuration of facts; none
  /// when the format has no line for it (and then the slot is not taken).
  virtual std::vector<std::string> newArea(const Entry& area, const AreaSlot& slot,
                                           const ConfigFacts& facts) const = 0;
};

}  // namespace tavimor
