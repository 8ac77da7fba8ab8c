// The settings read from tavimor.cfg: global ones and one set per AKA.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/origins.h"
#include "platform/code_pages.h"

namespace tavimor {

/// The settings of one AKA, named after their configuration keywords.
struct AkaSettings {
  std::string ORIGADDR;     // own address, zone:net/node[.point]
  std::string DESTADDR;     // uplink address; empty: own node
  std::string PASSWORD;     // AreaFix robot password
  std::string FSPASSWORD;   // FileScan robot password
  std::string AREAFIXLIST;  // uplink echo area list
  std::string AREAFIXNAME = "AreaFix";
  std::string FILESCANLIST;  // uplink file area list; empty: no FileScan mode
  std::string FILESCANNAME = "FileScan";
  std::string MYECHOLIST;      // own subscription list of echo areas
  std::string MYFILESCANLIST;  // own subscription list of file areas
  // Code page of the AKA's lists and robot replies; the reader fills in the
  // global CHARSET where the AKA has none of its own; empty: CP437.
  std::string CHARSET;
};

/// The uplink of an AKA: DESTADDR, or the own node (ORIGADDR without its
/// point and domain) when DESTADDR is empty.
std::string uplinkAddress(const AkaSettings& aka);
/// The code page of the AKA's lists and robot replies (CHARSET): CP437 when
/// none is given.
CodePage codePageOf(const AkaSettings& aka);

/// What a netmail area is on the disk.
enum class NetmailKind {
  Msg,     // a folder of *.MSG files
  Jam,     // a JAM base: the path without the extensions of its files (base_kinds.h)
  Squish,  // a Squish base: the path without the extensions of its files
};

/// Where the requests go and the robots' replies are read.
struct NetmailArea {
  std::string path;
  NetmailKind kind = NetmailKind::Msg;
  bool operator==(const NetmailArea&) const = default;
};

struct Settings {
  std::string SYSOPNAME;
  std::string NETMAIL;         // netmail folder or base, without a trailing backslash
  std::string NETMAILTYPE;     // MSG, JAM or SQUISH: what NETMAIL is; empty: as the disk shows
  std::string AREABBS;         // AREA.BBS to update
  std::string SQUISHPATH;      // Squish configuration to update
  std::string FIDOCONFIG;      // husky fidoconfig that receives new EchoArea lines
  std::string CRASHMAILPREFS;  // CrashMail II prefs to update
  std::string MSGBASE;         // directory of new message bases
  std::string TYP;             // AREA.BBS line type: "H", "S", "J" or empty
  std::string DAYSTOKEEP;
  std::string MAXMSG;
  std::string BASETYPE;       // new husky or CrashMail II bases: SQUISH, JAM, MSG; empty: default
  std::string LANGUAGE;       // screen texts: "EN" English, "DE" or empty German
  std::string CHARSET;        // code page of every AKA without one of its own; empty: CP437
  std::string TOSSERCHARSET;  // code page of the tosser's configuration; empty: the AKA's
  std::string SILENTDAYS = "180";  // a linked area with nothing newer is silent
  std::string WAITDAYS = "7";      // an area ordered longer ago whose base is still empty waits
  int akaCount = 0;                // slots 1..akaCount exist
  // The netmail area of each AKA, as found at start-up from NETMAIL or the
  // tosser's configuration; empty: NETMAIL, a folder, for every AKA.
  std::vector<NetmailArea> netmailAreas;
  std::vector<AkaSettings> akas;  // akas[0] is slot 1
  // Where each value came from (keywords as above, AKA slot or 0); a value
  // without one is the default.
  Origins origins;
  // The uplinks of the tosser's configuration that give no AKA, each with
  // why ("Link Hub (/etc/fido/config line 30): no password").
  std::vector<std::string> setAside;
  // Without MSGBASE: the tosser's configuration says where the tosser puts
  // the bases of the areas it makes itself (husky's MsgBaseDir, CrashMail
  // II's DEFAULT areas), and new areas are placed there.
  bool tosserPlacesBases = false;
  // The folder of the program's own files (the request record, the request
  // lock, a change's journal); "" the current folder, which is tavimor.cfg's.
  std::string ownFolder;

  /// AKA slot i, 1-based (1 <= i <= akaCount).
  AkaSettings& aka(int i) { return akas.at(static_cast<std::size_t>(i - 1)); }
  const AkaSettings& aka(int i) const { return akas.at(static_cast<std::size_t>(i - 1)); }
};

/// True when the list keyword names for aka is one the program keeps in
/// its own folder (the tosser's configuration naming none).
bool keptByProgram(const Settings& settings, const std::string& keyword, int aka);

/// The path of the program's own file name (such as "tavimor.req") in
/// folder ("" the current folder).
std::string ownFile(const std::string& folder, const std::string& name);
/// The same in the settings' own folder.
std::string ownFile(const Settings& settings, const std::string& name);

/// The days a SILENTDAYS or WAITDAYS value gives (blanks around it aside; at
/// most five digits, as the check lets through); 0 for anything else.
int daysOf(std::string_view value);

/// The netmail area of AKA slot aka.
NetmailArea netmailAreaOf(const Settings& settings, int aka);
/// The code page of the tosser's configuration: TOSSERCHARSET, else the one
/// of the list descriptions come from (they are then written as they came).
CodePage tosserCodePageOf(const Settings& settings, CodePage listPage);

}  // namespace tavimor
