// Reading a configuration a part at a time, for formats whose lines are read alone.
#include "tosser/config_parts.h"

#include <limits>
#include <utility>

namespace tavimor {

namespace {

constexpr std::size_t kNotKept = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kWanted = kNotKept - 1;  // a line of a definition, not kept yet

template <class T>
void appendAll(std::vector<T>& to, std::vector<T>&& more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The facts of one run of lines after those of the runs before it.
void appendFacts(ConfigFacts& to, ConfigFacts&& more) {
  appendAll(to.basePaths, std::move(more.basePaths));
  appendAll(to.links, std::move(more.links));
  appendAll(to.ownAkas, std::move(more.ownAkas));
  appendAll(to.netmailAreas, std::move(more.netmailAreas));
  appendAll(to.baseNumbers, std::move(more.baseNumbers));
  if (!more.lockFile.empty()) to.lockFile = std::move(more.lockFile);
  if (more.advisoryLock != 0) to.advisoryLock = more.advisoryLock;
  if (!more.fileAreaBaseDir.empty()) to.fileAreaBaseDir = std::move(more.fileAreaBaseDir);
}

// True when the rewrite writes line i of run as the file has it, its end
// included; a line without an end gets one.
bool asTheFileHasIt(const TosserFormat& format, const TosserLines& run, std::size_t i) {
  std::string_view line = run.lines[i], kept = format.keptLine(line);
  std::string_view end = run.endOf(i);
  if (kept.data() != line.data() || kept.size() != line.size() || end.empty()) return false;
  return end == (!line.empty() && line.back() == '\r' ? std::string_view("\r\n") : run.lineEnd);
}

// The lines of a file read in parts that its rewrite needs: those of its
// definitions and those not written as they stand, with where they lie.
class KeptLines {
 public:
  KeptLines(const TosserFormat& format, const TagFilter& keep, ConfigFile& file, ConfigFacts& facts)
      : format_(format), keep_(keep), file_(file), facts_(facts) {}

  void take(const TosserLines& run) {
    std::vector<AreaDefinition> found = format_.definitions(run.lines, keep_);
    appendFacts(facts_, format_.facts(run.lines));
    index_.assign(run.lines.size(), kNotKept);
    for (const AreaDefinition& d : found) {
      for (std::size_t i = d.first; i < d.first + d.count; ++i) index_.at(i) = kWanted;
      for (std::size_t i : d.more) index_.at(i) = kWanted;
    }
    for (std::size_t i = 0; i < run.lines.size(); ++i)
      if (index_[i] == kWanted || !asTheFileHasIt(format_, run, i)) index_[i] = hold(run, i);
    for (AreaDefinition& d : found) {
      d.first = index_[d.first];
      for (std::size_t& i : d.more) i = index_[i];
      file_.definitions.push_back(std::move(d));
    }
  }

  void finish(TosserPartsRead read) {
    auto content = std::make_shared<const std::string>(std::move(bytes_));
    TosserText& text = file_.text;
    for (auto [at, size] : spans_)
      text.lines.push_back(std::string_view(*content).substr(at, size));
    text.content = std::move(content);
    text.lineEnd = std::move(read.lineEnd);
    text.tail = std::move(read.tail);
    text.places =
        LinePlaces{std::move(read.file), std::move(starts_), std::move(ends_), read.textEnd};
  }

 private:
  // Keeps line i of run; its number among the kept lines.
  std::size_t hold(const TosserLines& run, std::size_t i) {
    spans_.emplace_back(bytes_.size(), run.lines[i].size());
    bytes_.append(run.lines[i]);
    starts_.push_back(run.startOf(i));
    ends_.push_back(static_cast<std::uint8_t>(run.endOf(i).size()));
    return spans_.size() - 1;
  }

  const TosserFormat& format_;
  const TagFilter& keep_;
  ConfigFile& file_;
  ConfigFacts& facts_;
  std::vector<std::size_t> index_;  // per line of the run: its number among the kept ones
  std::string bytes_;               // the kept lines, one after another
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<std::uint64_t> starts_;
  std::vector<std::uint8_t> ends_;
};

}  // namespace

ConfigFile readConfigInParts(FileSystem& fs, const TosserFormat& format, const std::string& name,
                             const TagFilter& keep, ConfigFacts& facts) {
  ConfigFile file{name, {}, {}, {}};
  KeptLines kept(format, keep, file, facts);
  kept.finish(readTosserParts(fs, name, [&](const TosserLines& run) { kept.take(run); }));
  return file;
}

void readStoresInParts(FileSystem& fs, const TosserFormat& format, const TagFilter& keep,
                       const StoreSink& sink) {
  readTosserParts(fs, format.configFile(), [&](const TosserLines& run) {
    std::vector<AreaDefinition> found = format.definitions(run.lines, keep);
    std::vector<AreaStore> stores = format.storesOf(run.lines, found);
    for (std::size_t i = 0; i < stores.size(); ++i) sink(found[i].tag, std::move(stores[i]));
  });
}

}  // namespace tavimor
