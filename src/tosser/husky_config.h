// The husky fidoconfig: an "EchoArea" line per echo area or a "FileArea"
// line per file area, continued over lines ending in " \", in the file the
// settings name or any file it pulls in.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tosser/husky_language.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// text as husky can carry it inside "-d "...": double quotes and back
/// quotes become ', brackets ( and ), a backslash /, control characters
/// blanks, and a '#' loses the blanks before it (else it starts a comment).
std::string huskySafeText(std::string_view text);

/// True when husky makes the echo areas it creates itself pass-through areas
/// in a configuration of facts (MsgBaseDir or EchoAreaDefaults "Passthrough").
bool newAreasPassThrough(const ConfigFacts& facts);

class HuskyFormat : public TosserFormat {
 public:
  /// baseDir: the host path of MSGBASE ("" without one: new echo areas go
  /// where husky puts those it makes itself); aka: the current AKA; fileAreas: the
  /// areas are file areas (FileArea lines) rather than echo areas (EchoArea);
  /// listPage: the code page of the list descriptions come from (the AKA's
  /// when none).
  HuskyFormat(const Settings& settings, std::string baseDir, const AkaSettings& aka,
              bool fileAreas = false, std::optional<CodePage> listPage = std::nullopt);

  const std::string& configFile() const override { return settings_.FIDOCONFIG; }
  std::string lockFile(FileSystem&, const ConfigFacts& facts) const override {
    return facts.lockFile;
  }
  bool takesLock() const override { return true; }
  std::string baseDirectory(const ConfigFacts& facts) const override;
  std::vector<AreaDefinition> definitions(const std::vector<std::string_view>& lines,
                                          const TagFilter& keep) const override;
  /// Echo areas: Passthrough, or a base of the type after -b (else the one
  /// EchoAreaDefaults gives, else *.MSG). File areas: Passthrough or a folder.
  std::vector<AreaStore> storesOf(const std::vector<std::string_view>& lines,
                                  const std::vector<AreaDefinition>& definitions) const override;
  ConfigFacts facts(const std::vector<std::string_view>& lines) const override;
  /// definitions and facts of statements as husky reads them (file: their
  /// file, named when a statement needs a command run for what is read).
  std::vector<AreaDefinition> definitionsOf(const std::vector<HuskyStatement>& statements,
                                            const TagFilter& keep, const std::string& file) const;
  ConfigFacts factsOf(const std::vector<HuskyStatement>& statements, const std::string& file) const;
  /// Adds to stores where each next one of definitions found among
  /// statements keeps its area; defaultType: the base type EchoAreaDefaults
  /// gave, carried on from the statements husky read before.
  void addStores(std::span<const HuskyStatement> statements,
                 const std::vector<AreaDefinition>& definitions, std::vector<AreaStore>& stores,
                 std::string& defaultType) const;
  bool caseBlindTags() const override { return true; }
  std::optional<SkipReason> refusal(const Entry& area, const AreaSlot& slot,
                                    const ConfigFacts& facts) const override;
  std::vector<std::string> newArea(const Entry& area, const AreaSlot& slot,
                                   const ConfigFacts& facts) const override;

 private:
  const Settings& settings_;
  std::string baseDir_;
  std::string origAddr_;
  std::string uplink_;
  CodePage listPage_;    // the list descriptions come from
  CodePage configPage_;  // the configuration's, where they go
  bool fileAreas_;
};

}  // namespace tavimor
