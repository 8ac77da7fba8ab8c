// AREA.BBS: a line of type H, S or J per area, numbered from AREABBS.DAT (S,
// J) or from the board number of the last line (H).
#pragma once

#include <cstdint>
#include <string_view>

#include "tosser/tosser_file.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// The board number that begins a line (its first word, up to a blank or
/// tab), modulo 65536; 0 when that word is not a decimal number.
std::uint16_t boardNumberOf(std::string_view line);

class AreaBbsFormat : public TosserFormat {
 public:
  /// bases: numberedBaseFolder of the settings; destAddr: the uplink of the AKA.
  AreaBbsFormat(const Settings& settings, NumberedBaseFolder bases, std::string destAddr);

  const std::string& configFile() const override { return settings_.AREABBS; }
  std::string counterFile() const override { return "./AREABBS.DAT"; }
  std::vector<AreaDefinition> definitions(const std::vector<std::string_view>& lines,
                                          const TagFilter& keep) const override;
  /// By the signs before a line's base: '#' passes the area through, '$' a
  /// Squish base, '!' a JAM base; a board number (type H) is not read; else
  /// a folder of *.MSG files.
  std::vector<AreaStore> storesOf(const std::vector<std::string_view>& lines,
                                  const std::vector<AreaDefinition>& definitions) const override;
  ConfigFacts facts(const std::vector<std::string_view>& lines) const override;
  std::optional<SkipReason> refusal(const Entry& area, const AreaSlot&,
                                    const ConfigFacts&) const override;
  std::string_view keptLine(std::string_view line) const override;
  std::uint16_t numberBefore(std::uint16_t counter,
                             const std::vector<std::string_view>& lines) const override;
  std::vector<std::string> newArea(const Entry& area, const AreaSlot& slot,
                                   const ConfigFacts& facts) const override;

 private:
  const Settings& settings_;
  char type_;  // TYP upper-cased: 'H', 'S', 'J' or another letter without a line format
  NumberedBaseFolder bases_;
  std::string destAddr_;
};

}  // namespace tavimor
