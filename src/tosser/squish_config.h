// The Squish configuration: an "EchoArea" line per area, numbered from AREASQ.DAT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tosser/tosser_file.h"
#include "tosser/tosser_format.h"

namespace tavimor {

/// The definition of a new area: "EchoArea ", the name, the message base
/// stem with the six-digit number, the flags and the uplink; cut to 255.
std::string echoAreaLine(const Settings& settings, std::string_view name, std::string_view baseStem,
                         std::uint16_t number, std::string_view destAddr);

class SquishFormat : public TosserFormat {
 public:
  /// bases: numberedBaseFolder of the settings; destAddr: the uplink of the AKA.
  SquishFormat(const Settings& settings, NumberedBaseFolder bases, std::string destAddr);

  const std::string& configFile() const override { return settings_.SQUISHPATH; }
  std::string counterFile() const override { return "./AREASQ.DAT"; }
  /// An "EchoArea" line defines its area alone.
  bool readsLinesAlone() const override { return true; }
  std::vector<AreaDefinition> definitions(const std::vector<std::string_view>& lines,
                                          const TagFilter& keep) const override;
  /// -0 passes an area through, -$ (or another -$ flag) keeps it in a Squish
  /// base; else its base is a folder of *.MSG files.
  std::vector<AreaStore> storesOf(const std::vector<std::string_view>& lines,
                                  const std::vector<AreaDefinition>& definitions) const override;
  ConfigFacts facts(const std::vector<std::string_view>& lines) const override;
  std::optional<SkipReason> refusal(const Entry& area, const AreaSlot&,
                                    const ConfigFacts&) const override;
  std::vector<std::string> newArea(const Entry& area, const AreaSlot& slot,
                                   const ConfigFacts& facts) const override;

 private:
  const Settings& settings_;
  NumberedBaseFolder bases_;
  std::string destAddr_;
};

}  // namespace tavimor
