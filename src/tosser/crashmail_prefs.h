// The CrashMail II prefs: an "AREA" line per area and the lines after it that
// belong to that area (EXPORT, DESCRIPTION, GROUP, ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tosser/tosser_format.h"

namespace tavimor {

/// The words of a prefs line as CrashMail II reads them: separated by blanks
/// and tabs, a word in double quotes may hold blanks, a backslash takes the
/// next character as it is.
std::vector<std::string> crashmailWords(std::string_view line);

/// text as CrashMail II can carry it inside "...": double quotes become ', a
/// backslash /, control characters blanks; cut to 79 bytes, not inside a
/// character of page (a UTF-8 sequence).
std::string crashmailSafeText(std::string_view text, CodePage page = CodePage::Cp437);

class CrashmailFormat : public TosserFormat {
 public:
  /// baseDir: the host path of MSGBASE; aka: the current AKA; hostPrefs: the
  /// host path of the prefs, whose lock file is hostPrefs + ".busy";
  /// fileAreas: the areas are file areas, which CrashMail II does not carry;
  /// listPage: the code page of the list descriptions come from (the AKA's
  /// when none).
  CrashmailFormat(const Settings& settings, std::string baseDir, const AkaSettings& aka,
                  std::string hostPrefs, bool fileAreas = false,
                  std::optional<CodePage> listPage = std::nullopt);

  const std::string& configFile() const override { return settings_.CRASHMAILPREFS; }
  std::string lockFile(FileSystem&, const ConfigFacts&) const override {
    return hostPrefs_ + ".busy";
  }
  bool takesLock() const override { return true; }
  bool carriesAreas() const override { return !fileAreas_; }
  std::string baseDirectory(const ConfigFacts&) const override { return baseDir_; }
  std::vector<AreaDefinition> definitions(const std::vector<std::string_view>& lines,
                                          const TagFilter& keep) const override;
  /// A JAM base or a *.MSG folder, as an AREA line's base type says; none:
  /// a pass-through area.
  std::vector<AreaStore> storesOf(const std::vector<std::string_view>& lines,
                                  const std::vector<AreaDefinition>& definitions) const override;
  ConfigFacts facts(const std::vector<std::string_view>& lines) const override;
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
  std::string hostPrefs_;
  bool fileAreas_;
};

}  // namespace tavimor
