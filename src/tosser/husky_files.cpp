// Reading a husky configuration with the files it pulls in, variables and
// conditions flowing from one file into the next as husky reads them.
#include "tosser/husky_files.h"

#include <filesystem>
#include <span>

#include "platform/runtime_error.h"
#include "platform/text.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

std::string unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return std::string(text);
}

// Reads the files; with a format, their definitions, facts and stores as it
// tells them, else every statement kept for placedStatements.
class Reader {
 public:
  Reader(FileSystem& fs, const HuskyFormat* format, const TagFilter& keep,
         const Environment& environment)
      : fs_(fs), format_(format), keep_(keep), language_(environment) {}

  ConfigFiles read() {
    result_.facts = read(format_->configFile());
    std::string defaultType;
    addStores(0, defaultType);
    // husky opens its lock file as named, from the folder it runs in.
    if (!result_.facts.lockFile.empty())
      result_.facts.lockFile = fs_.hostPath(result_.facts.lockFile);
    return std::move(result_);
  }

  std::vector<PlacedStatement> statements(const std::string& file) {
    read(file);
    std::vector<PlacedStatement> all;
    place(0, all);
    return all;
  }

 private:
  // The statements of file index and of the files it pulls in, in the order
  // husky reads them.
  void place(std::size_t index, std::vector<PlacedStatement>& all) {
    const Reading& reading = readings_[index];
    auto pulledIn = reading.pulledIn.begin();
    for (const HuskyStatement& s : reading.statements) {
      all.push_back({result_.files[index].name, s});
      if (!isInclude(s)) continue;
      if (*pulledIn != kReadBefore) place(*pulledIn, all);
      ++pulledIn;
    }
  }

  std::string key(const std::string& name) {
    return std::filesystem::path(fs_.hostPath(name)).lexically_normal().string();
  }

  // Reads the file name and the files it pulls in; their facts in the order
  // husky reads them (nothing for a file read before).
  ConfigFacts read(const std::string& name) {
    std::string path = key(name);
    for (const std::string& outer : open_)
      if (outer == path)
        throw RuntimeError(kReadError, "cannot include", name, "include loops back");
    for (const std::string& done : seen_)
      if (done == path) return {};
    seen_.push_back(path);
    // The file takes its place before the files it pulls in; its lines look
    // into its content, which stays where it is when the text moves.
    std::size_t index = result_.files.size();
    result_.files.push_back({name, {}, {}, {}});
    readings_.emplace_back();
    TosserText text = readTosserText(fs_, name);
    std::vector<ConfigFacts> included;
    std::vector<std::size_t> pulledIn;
    open_.push_back(path);
    std::vector<HuskyStatement> statements =
        language_.read(text.lines, name, [&](const HuskyStatement& include) {
          std::size_t next = result_.files.size();
          included.push_back(read(includedFile(name, include)));
          pulledIn.push_back(result_.files.size() > next ? next : kReadBefore);
        });
    open_.pop_back();
    ConfigFile& file = result_.files[index];
    file.text = std::move(text);
    if (!format_) {
      readings_[index] = {std::move(statements), std::move(pulledIn)};
      return {};
    }
    file.definitions = format_->definitionsOf(statements, keep_, name);
    ConfigFacts facts = factsInOrder(statements, included, name);
    readings_[index] = {whatStoresNeed(statements, file.definitions), std::move(pulledIn)};
    return facts;
  }

  // Of a file's statements, those its stores are found from: the includes,
  // the EchoAreaDefaults and the first statement of each definition.
  static std::vector<HuskyStatement> whatStoresNeed(
      std::vector<HuskyStatement>& statements, const std::vector<AreaDefinition>& definitions) {
    std::vector<HuskyStatement> needed;
    auto next = definitions.begin();
    for (HuskyStatement& s : statements) {
      bool defines = next != definitions.end() && next->first == s.first;
      if (defines) ++next;
      if (defines || isInclude(s) || equalsIgnoreCase(wordAt(s.text, 1), "EchoAreaDefaults"))
        needed.push_back(std::move(s));
    }
    return needed;
  }

  // The stores of file index's definitions and of the files it pulls in, in
  // the order husky reads their statements.
  void addStores(std::size_t index, std::string& defaultType) {
    const Reading& reading = readings_[index];
    std::vector<AreaStore>& stores = result_.files[index].stores.emplace();
    const std::vector<AreaDefinition>& definitions = result_.files[index].definitions;
    std::span<const HuskyStatement> all(reading.statements);
    std::size_t from = 0;
    auto pulledIn = reading.pulledIn.begin();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (!isInclude(all[i])) continue;
      format_->addStores(all.subspan(from, i - from), definitions, stores, defaultType);
      from = i + 1;
      if (*pulledIn != kReadBefore) addStores(*pulledIn, defaultType);
      ++pulledIn;
    }
    format_->addStores(all.subspan(from), definitions, stores, defaultType);
  }

  // The facts of a file's statements with those of each file pulled in where
  // its include stands.
  ConfigFacts factsInOrder(const std::vector<HuskyStatement>& statements,
                           const std::vector<ConfigFacts>& included, const std::string& name) {
    ConfigFacts facts;
    std::vector<HuskyStatement> run;
    auto next = included.begin();
    for (const HuskyStatement& s : statements) {
      if (!isInclude(s)) {
        run.push_back(s);
        continue;
      }
      merge(facts, format_->factsOf(run, name));
      run.clear();
      merge(facts, *next++);
    }
    merge(facts, format_->factsOf(run, name));
    return facts;
  }

  // husky opens an include as it is named: a relative name from the folder
  // it runs in, which is the node's, as the program's is. A configuration
  // written for the older reading names it from the including file's folder.
  std::string includedFile(const std::string& file, const HuskyStatement& include) {
    std::string_view value = statementValue(include.text);
    if (holdsCommand(value))
      throw RuntimeError(kReadError, "cannot read", file,
                         "line " + std::to_string(include.first + 1) +
                             " needs a command run (`...`), which tavimor never runs");
    std::string name = unquoted(value);
    std::string beside = nameBeside(fs_, file, name);
    std::vector<std::string> tried;
    for (const std::string& candidate : {name, beside}) {
      if (fs_.kindOf(candidate) != FileKind::Missing) return candidate;
      std::string host = fs_.hostPath(candidate);
      if (tried.empty() || tried.back() != host) tried.push_back(host);
    }
    throw RuntimeError(kFileNotFound, "cannot open", name,
                       "include in line " + std::to_string(include.first + 1) + " of " +
                           systemName(file) + ", looked for as " + joined(tried, " and "));
  }

  static void merge(ConfigFacts& all, const ConfigFacts& facts) {
    all.basePaths.insert(all.basePaths.end(), facts.basePaths.begin(), facts.basePaths.end());
    all.links.insert(all.links.end(), facts.links.begin(), facts.links.end());
    all.netmailAreas.insert(all.netmailAreas.end(), facts.netmailAreas.begin(),
                            facts.netmailAreas.end());
    all.ownAkas.insert(all.ownAkas.end(), facts.ownAkas.begin(), facts.ownAkas.end());
    if (!facts.lockFile.empty()) all.lockFile = facts.lockFile;
    if (facts.advisoryLock != 0) all.advisoryLock = facts.advisoryLock;
    if (!facts.fileAreaBaseDir.empty()) all.fileAreaBaseDir = facts.fileAreaBaseDir;
    if (facts.msgBaseDir) all.msgBaseDir = facts.msgBaseDir;
    if (facts.echoAreaDefaults) all.echoAreaDefaults = facts.echoAreaDefaults;
  }

  FileSystem& fs_;
  const HuskyFormat* format_;
  const TagFilter& keep_;
  // A file's statements as read and the files its includes pulled in, by
  // their index (kReadBefore: read already where an earlier include stands).
  struct Reading {
    std::vector<HuskyStatement> statements;
    std::vector<std::size_t> pulledIn;
  };
  static constexpr std::size_t kReadBefore = static_cast<std::size_t>(-1);

  HuskyLanguage language_;
  ConfigFiles result_;
  std::vector<Reading> readings_;  // by the index of their file in result_
  std::vector<std::string> open_;  // host paths of the files being read, outermost first
  std::vector<std::string> seen_;  // host paths of every file read
};

}  // namespace

ConfigFiles readHuskyFiles(FileSystem& fs, const HuskyFormat& format, const TagFilter& keep,
                           const Environment& environment) {
  return Reader(fs, &format, keep, environment).read();
}

std::vector<PlacedStatement> readHuskyStatements(FileSystem& fs, const std::string& file,
                                                 const Environment& environment) {
  TagFilter none = [](std::string_view) { return false; };
  return Reader(fs, nullptr, none, environment).statements(file);
}

}  // namespace tavimor
