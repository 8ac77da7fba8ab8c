// Printing the configuration in force with the origin of every line.
#include "main/config_command.h"

#include "config/keywords.h"
#include "main/startup.h"

namespace tavimor {

namespace {

// Writes the settings out as lines in tavimor.cfg's syntax, each after a "; " line with its origin
// looked up in settings.origins. runConfigCommand finds and reads the source, printConfiguration
// goes through the keyword tables, and line() formats the global and per-AKA values alike. It
// holds references to the stream and the settings, so both must outlive it.
class Printer {
 public:
  Printer(std::ostream& out, const Settings& settings, bool showPasswords)
      : out_(out), s_(settings), showPasswords_(showPasswords) {}

  // An empty value is printed only if an origin is recorded for it, so a keyword set to nothing
  // still shows; a value without an origin is marked "default". An aka of 0 means a global
  // keyword, printed without a number.
  void line(const std::string& keyword, int aka, const std::string& value) {
    const Origin* origin = s_.origins.find(keyword, aka);
    if (value.empty() && !origin) return;
    out_ << "; " << (origin ? describeOrigin(*origin) : "default") << '\n' << keyword;
    if (aka > 0) out_ << ' ' << aka;
    // An empty password stays visibly empty instead of being masked.
    bool secret = keyword == "PASSWORD" || keyword == "FSPASSWORD";
    out_ << ' ' << (secret && !showPasswords_ && !value.empty() ? "********" : value) << '\n';
  }

  void akaCount(const std::string& tosserFile) {
    if (const Origin* origin = s_.origins.find("ANZAKA")) {
      out_ << "; " << describeOrigin(*origin) << '\n';
    } else {
      out_ << "; one AKA per uplink of " << tosserFile << '\n';
    }
    out_ << "ANZAKA " << s_.akaCount << '\n';
  }

  void aka(int i) {
    const AkaSettings& a = s_.aka(i);
    for (const auto& [name, field] : kAkaKeywords) {
      std::string keyword(name);
      // A CHARSET the AKA takes from the global one is no line of its own.
      if (keyword == "CHARSET" && !s_.origins.find(keyword, i)) continue;
      // Without a list of file areas there is no FileScan mode to print.
      bool fileScan = keyword.starts_with("F");
      if (fileScan && a.FILESCANLIST.empty() && !s_.origins.find(keyword, i)) continue;
      line(keyword, i, a.*field);
    }
  }

 private:
  std::ostream& out_;
  const Settings& s_;
  bool showPasswords_;
};

// FIDOCONFIG wins when both are set, the same precedence tosserReader uses.
std::string tosserFileOf(const Settings& s) {
  return s.FIDOCONFIG.empty() ? s.CRASHMAILPREFS : s.FIDOCONFIG;
}

}  // namespace

void printConfiguration(std::ostream& out, const Settings& settings, const ConfigSource& source,
                        bool showPasswords) {
  out << "; The configuration in force, read from " << source.file;
  // A tavimor.cfg found without -c has an empty origin, so no parentheses follow its name.
  if (source.origin != Origin{}) out << " (" << describeOrigin(source.origin) << ")";
  out << "; each line after where it came from.\n";
  Printer printer(out, settings, showPasswords);
  for (const auto& [keyword, field] : kGlobalKeywords)
    printer.line(std::string(keyword), 0, settings.*field);
  printer.akaCount(tosserFileOf(settings));
  // Bounded by the vector as well as the count, since settings that failed a check are printed
  // too.
  for (int i = 1; i <= settings.akaCount && i <= static_cast<int>(settings.akas.size()); ++i)
    printer.aka(i);
  // These paths are comment lines because no NETMAIL line was given; entry 0 belongs to AKA 1.
  if (settings.NETMAIL.empty()) {
    for (std::size_t i = 0; i < settings.netmailAreas.size(); ++i)
      out << "; netmail area of AKA " << i + 1 << ": " << settings.netmailAreas[i].path
          << " (the tosser's configuration)\n";
  }
  for (const std::string& why : settings.setAside) out << "; set aside: " << why << '\n';
}

int runConfigCommand(FileSystem& fs, const CommandLine& line, const std::string& configFile,
                     std::ostream& out, std::ostream& err, const Environment& environment) {
  ConfigSource source = findConfiguration(fs, configFile, line.configFile, environment);
  if (source.file.empty()) {
    err << configMissingText(line.configFile) << '\n';
    return kConfigExit;
  }
  Settings settings;
  std::vector<std::string> messages = readCheckedConfiguration(fs, settings, source, environment);
  // Printed before the messages and whether or not there are any, so a failing configuration can
  // still be looked at.
  printConfiguration(out, settings, source, line.showPasswords);
  for (const std::string& m : messages) err << m << '\n';
  return messages.empty() ? 0 : kConfigExit;
}

}  // namespace tavimor
