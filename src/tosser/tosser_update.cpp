// The common update of every tosser format and the choice of format.
#include "tosser/tosser_update.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <utility>

#include "tosser/area_bbs.h"
#include "tosser/base_names.h"
#include "tosser/config_files.h"
#include "tosser/counter_file.h"
#include "tosser/crashmail_prefs.h"
#include "tosser/husky_config.h"
#include "tosser/squish_config.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// Works out one update: the cancelled definitions out of their files, the
// ordered areas appended to the configuration file.
class Planner {
 public:
  Planner(const TosserFormat& format, const RequestMarks& marks, const TosserInputs& inputs,
          TosserPlan& plan)
      : format_(format),
        marks_(marks),
        config_(inputs.config),
        plan_(plan),
        marked_(format, marks) {}

  void plan(const TosserInputs& inputs) {
    plan_.counterFile = format_.counterFile();
    plan_.update.file = format_.configFile();
    plan_.counter = inputs.counter;
    if (!format_.carriesAreas()) {
      plan_.counterFile.clear();
      plan_.update.untouched = true;
      return;
    }
    std::vector<Entry> ordered = marks_.ordered();
    dropCancelled();
    for (std::size_t i = 0; i < config_.files.size(); ++i)
      if (i == 0 || changed_[i]) plan_.files.push_back({config_.files[i].name, keptText(i)});
    const TosserText& main = config_.files.front().text;
    plan_.counter = format_.numberBefore(plan_.counter, main.lines);
    for (std::uint16_t number : config_.facts.baseNumbers) taken_.set(number);
    if (std::string folder = format_.baseDirectory(config_.facts); !folder.empty())
      names_.emplace(folder, inputs.baseFolder, config_.facts.basePaths, inputs.hostDir);
    for (const Entry& area : ordered) addArea(area, main.lineEnd);
    for (std::size_t i = 0, f = 0; i < config_.files.size(); ++i)
      if (i == 0 || changed_[i]) plan_.files[f++].content += config_.files[i].text.tail;
  }

 private:
  // Drops the definitions of the cancelled areas and notes which ordered
  // areas the definitions that stay define already.
  void dropCancelled() {
    for (const ConfigFile& file : config_.files) {
      drop_.emplace_back(file.text.lines.size(), false);
      changed_.push_back(false);
      for (const AreaDefinition& d : file.definitions) {
        unsigned char marked = marked_.of(d.tag);
        if (d.removable && (marked & MarkedTags::kCancelled) != 0) {
          plan_.update.removed.push_back(d.tag);
          dropLines(d, file.text, drop_.back());
          changed_.back() = true;
        } else if ((marked & MarkedTags::kOrdered) != 0) {
          defined_.insert(format_.tagKey(d.tag));
        }
      }
    }
  }

  // Drops the lines of d, each noted once among the lines removed.
  void dropLines(const AreaDefinition& d, const TosserText& text, std::vector<bool>& drop) {
    auto dropLine = [&](std::size_t i) {
      if (i >= drop.size() || drop[i]) return;
      drop[i] = true;
      plan_.update.linesRemoved.emplace_back(text.lines[i]);
    };
    for (std::size_t i = d.first; i < d.first + d.count; ++i) dropLine(i);
    for (std::size_t line : d.more) dropLine(line);
  }

  // The lines a cancel leaves: the runs of lines kept as they stand are
  // written from the file as read, not copied.
  PiecedText keptText(std::size_t file) const {
    const TosserText& text = config_.files[file].text;
    if (text.places) return keptPlaces(file);
    PiecedText content(text.content);
    for (std::size_t i = 0; i < text.lines.size(); ++i)
      if (!drop_[file][i]) {
        std::string_view line = format_.keptLine(text.lines[i]);
        content.append(line).append(text.endOf(line));
      }
    return content;
  }

  // keptText of a file read a part at a time: the lines between those it
  // holds are runs of the file, which it holds are written anew.
  PiecedText keptPlaces(std::size_t file) const {
    const TosserText& text = config_.files[file].text;
    const LinePlaces& places = *text.places;
    PiecedText content(places.file);
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
      content.appendRun(at, places.starts[i] - at);
      if (!drop_[file][i]) {
        std::string_view line = format_.keptLine(text.lines[i]);
        content.append(line).append(text.endOf(line));
      }
      at = places.starts[i] + text.lines[i].size() + places.ends[i];
    }
    return content.appendRun(at, places.textEnd - at);
  }

  void addArea(const Entry& area, const std::string& lineEnd) {
    std::string key = format_.tagKey(area.name);
    if (defined_.count(key) != 0) {
      plan_.update.alreadyDefined.push_back(area.name);
      return;
    }
    AreaSlot slot;
    std::optional<std::uint16_t> number = freeNumber();
    if (!number) {
      plan_.update.skipped.push_back({area.name, SkipReason::UnsafePath});
      return;
    }
    slot.number = *number;
    if (names_) slot.basePath = names_->propose(area.name);
    if (std::optional<SkipReason> why = format_.refusal(area, slot, config_.facts)) {
      plan_.update.skipped.push_back({area.name, *why});
      return;
    }
    std::vector<std::string> lines = format_.newArea(area, slot, config_.facts);
    if (lines.empty()) return;
    for (const std::string& line : lines) plan_.files.front().content.append(line).append(lineEnd);
    plan_.update.linesAdded.insert(plan_.update.linesAdded.end(), lines.begin(), lines.end());
    plan_.update.added.push_back(area.name);
    defined_.insert(key);
    plan_.counter = slot.number;
    taken_.set(slot.number);
    if (names_) names_->take(slot.basePath);
  }

  // The next running number after the counter (after 65535: 0) whose base
  // no area has; nothing when every one is taken.
  std::optional<std::uint16_t> freeNumber() const {
    if (taken_.all()) return std::nullopt;
    std::uint16_t number = plan_.counter;
    for (;;) {
      number = static_cast<std::uint16_t>(number + 1);
      if (!taken_.test(number)) return number;
    }
  }

  const TosserFormat& format_;
  const RequestMarks& marks_;
  const ConfigFiles& config_;
  TosserPlan& plan_;
  std::vector<std::vector<bool>> drop_;      // per file: the lines a cancel takes out
  std::vector<bool> changed_;                // per file: a cancel took lines out
  std::unordered_set<std::string> defined_;  // keys of the ordered areas defined already
  std::optional<BaseNames> names_;
  std::bitset<65536> taken_;  // running numbers whose bases areas have
  MarkedTags marked_;
};

}  // namespace

MarkedTags::MarkedTags(const TosserFormat& format, const RequestMarks& marks)
    : format_(format), caseBlind_(format.caseBlindTags()) {
  for (const Entry& area : marks.cancelled())
    if (!area.name.empty()) marked_[format.tagKey(area.name)] |= kCancelled;
  for (const Entry& area : marks.ordered()) marked_[format.tagKey(area.name)] |= kOrdered;
  for (const auto& marked : marked_) sketches_.set(sketchOf(marked.first));
}

std::size_t MarkedTags::sketchOf(std::string_view tag) const {
  // The length and the first and last eight bytes (all of a shorter tag), so
  // that a long configuration costs a few instructions per line. A
  // case-blind tosser's sketch clears bit 5 of every byte: a tag and its
  // key, whose letters are folded, then have the same sketch.
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::size_t n = std::min<std::size_t>(tag.size(), sizeof head);
  if (n > 0) {
    std::memcpy(&head, tag.data(), n);
    std::memcpy(&tail, tag.data() + tag.size() - n, n);
  }
  if (caseBlind_) {
    constexpr std::uint64_t kFold = ~std::uint64_t{0x2020202020202020};
    head &= kFold;
    tail &= kFold;
  }
  std::uint64_t hash = (head * 0x9e3779b97f4a7c15u) ^ (tail * 0xc2b2ae3d27d4eb4fu) ^ tag.size();
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9u;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash % sketches_.size());
}

unsigned char MarkedTags::of(std::string_view tag) const {
  if (!sketches_.test(sketchOf(tag))) return 0;
  format_.tagKeyInto(tag, key_);
  auto found = marked_.find(key_);
  return found == marked_.end() ? 0 : found->second;
}

// The Squish configuration and AREA.BBS define file areas as echo areas.
std::unique_ptr<TosserFormat> tosserFormatOf(FileSystem& fs, const Settings& s,
                                             const AkaSettings& aka, bool fileScanMode,
                                             std::optional<CodePage> listPage) {
  CodePage page = listPage.value_or(codePageOf(aka));
  // Without MSGBASE, husky and CrashMail II bases go where these tossers put
  // the bases of areas they make themselves.
  std::string baseDir = s.MSGBASE.empty() ? "" : fs.hostPath(s.MSGBASE);
  if (!s.FIDOCONFIG.empty())
    return std::make_unique<HuskyFormat>(s, baseDir, aka, fileScanMode, page);
  if (!s.CRASHMAILPREFS.empty())
    return std::make_unique<CrashmailFormat>(s, baseDir, aka, fs.hostPath(s.CRASHMAILPREFS),
                                             fileScanMode, page);
  if (!s.SQUISHPATH.empty())
    return std::make_unique<SquishFormat>(s, numberedBaseFolder(fs, s), aka.DESTADDR);
  if (!s.AREABBS.empty())
    return std::make_unique<AreaBbsFormat>(s, numberedBaseFolder(fs, s), aka.DESTADDR);
  return nullptr;
}

TosserInputs readTosserInputs(FileSystem& fs, const TosserFormat& format,
                              const MarkedTags& marked) {
  TosserInputs inputs;
  if (!format.carriesAreas()) return inputs;
  inputs.config = readConfigFiles(fs, format, marked.filter());
  if (!format.counterFile().empty()) inputs.counter = readAreaCounter(fs, format.counterFile());
  if (std::string folder = format.baseDirectory(inputs.config.facts); !folder.empty()) {
    inputs.baseFolder = fs.listDirectory(folder);
    inputs.hostDir = fs.hostPath(".");
  }
  return inputs;
}

std::string tosserLockFile(FileSystem& fs, const TosserFormat& format, const ConfigFiles& config) {
  return format.lockFile(fs, config.facts);
}

TosserPlan planTosserUpdate(const TosserFormat& format, const RequestMarks& marks,
                            const TosserInputs& inputs) {
  TosserPlan plan;
  Planner(format, marks, inputs, plan).plan(inputs);
  return plan;
}

namespace {

// The pending files beside the tosser's files.
PendingNames tosserPending() { return PendingNames::fresh("TAVCFG", ".$$$"); }

}  // namespace

std::vector<FileChange> tosserChanges(const TosserPlan& plan) {
  std::vector<FileChange> changes;
  for (const FileContent& file : plan.files)
    changes.push_back(replaceFile(file.name, file.content, tosserPending()));
  if (!plan.counterFile.empty()) {
    changes.push_back(
        replaceFile(plan.counterFile, PiecedText(counterText(plan.counter)), tosserPending()));
  }
  return changes;
}

std::vector<PendingPlace> tosserPlaces(const TosserFormat& format, const ConfigFiles& config) {
  std::vector<PendingPlace> places;
  for (const ConfigFile& file : config.files) places.push_back({file.name, tosserPending()});
  if (!format.counterFile().empty()) places.push_back({format.counterFile(), tosserPending()});
  return places;
}

}  // namespace tavimor
