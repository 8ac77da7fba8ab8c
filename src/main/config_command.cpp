// Printing the configuration in force with the origin of every line.
#include "main/config_command.h"

#include "main/startup.h"

namespace tavimor {

namespace {

using AkaField = std::string AkaSettings::*;

// The settings printed, in the order tavimor.cfg's manual gives them.
constexpr std::pair<const char*, std::string Settings::*> kGlobals[] = {
    {"SYSOPNAME", &Settings::SYSOPNAME},
    {"NETMAIL", &Settings::NETMAIL},
    {"NETMAILTYPE", &Settings::NETMAILTYPE},
    {"AREABBS", &Settings::AREABBS},
    {"SQUISHPATH", &Settings::SQUISHPATH},
    {"FIDOCONFIG", &Settings::FIDOCONFIG},
    {"CRASHMAILPREFS", &Settings::CRASHMAILPREFS},
    {"MSGBASE", &Settings::MSGBASE},
    {"BASETYPE", &Settings::BASETYPE},
    {"TYP", &Settings::TYP},
    {"DAYSTOKEEP", &Settings::DAYSTOKEEP},
    {"MAXMSG", &Settings::MAXMSG},
    {"LANGUAGE", &Settings::LANGUAGE},
    {"CHARSET", &Settings::CHARSET},
    {"TOSSERCHARSET", &Settings::TOSSERCHARSET},
    {"SILENTDAYS", &Settings::SILENTDAYS},
    {"WAITDAYS", &Settings::WAITDAYS},
};

constexpr std::pair<const char*, AkaField> kAkaFields[] = {
    {"ORIGADDR", &AkaSettings::ORIGADDR},         {"DESTADDR", &AkaSettings::DESTADDR},
    {"PASSWORD", &AkaSettings::PASSWORD},         {"AREAFIXNAME", &AkaSettings::AREAFIXNAME},
    {"AREAFIXLIST", &AkaSettings::AREAFIXLIST},   {"MYECHOLIST", &AkaSettings::MYECHOLIST},
    {"FSPASSWORD", &AkaSettings::FSPASSWORD},     {"FILESCANNAME", &AkaSettings::FILESCANNAME},
    {"FILESCANLIST", &AkaSettings::FILESCANLIST}, {"MYFILESCANLIST", &AkaSettings::MYFILESCANLIST},
    {"CHARSET", &AkaSettings::CHARSET},
};

class Printer {
 public:
  Printer(std::ostream& out, const Settings& settings, bool showPasswords)
      : out_(out), s_(settings), showPasswords_(showPasswords) {}

  void line(const std::string& keyword, int aka, const std::string& value) {
    const Origin* origin = s_.origins.find(keyword, aka);
    if (value.empty() && !origin) return;
    out_ << "; " << (origin ? describeOrigin(*origin) : "default") << '\n' << keyword;
    if (aka > 0) out_ << ' ' << aka;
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
    for (const auto& [keyword, field] : kAkaFields) {
      // A CHARSET the AKA takes from the global one is no line of its own.
      if (std::string_view(keyword) == "CHARSET" && !s_.origins.find(keyword, i)) continue;
      // Without a list of file areas there is no FileScan mode to print.
      bool fileScan = std::string_view(keyword).starts_with("F");
      if (fileScan && a.FILESCANLIST.empty() && !s_.origins.find(keyword, i)) continue;
      line(keyword, i, a.*field);
    }
  }

 private:
  std::ostream& out_;
  const Settings& s_;
  bool showPasswords_;
};

std::string tosserFileOf(const Settings& s) {
  return s.FIDOCONFIG.empty() ? s.CRASHMAILPREFS : s.FIDOCONFIG;
}

}  // namespace

void printConfiguration(std::ostream& out, const Settings& settings, const ConfigSource& source,
                        bool showPasswords) {
  out << "; The configuration in force, read from " << source.file;
  if (source.origin != Origin{}) out << " (" << describeOrigin(source.origin) << ")";
  out << "; each line after where it came from.\n";
  Printer printer(out, settings, showPasswords);
  for (const auto& [keyword, field] : kGlobals) printer.line(keyword, 0, settings.*field);
  printer.akaCount(tosserFileOf(settings));
  for (int i = 1; i <= settings.akaCount && i <= static_cast<int>(settings.akas.size()); ++i)
    printer.aka(i);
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
  printConfiguration(out, settings, source, line.showPasswords);
  for (const std::string& m : messages) err << m << '\n';
  return messages.empty() ? 0 : kConfigExit;
}

}  // namespace tavimor
