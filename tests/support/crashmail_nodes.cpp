// The two-node CrashMail II setup of the interoperation tests.
#include "support/crashmail_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "support/process_runner.h"

namespace tavimor::test {

namespace fs = std::filesystem;

namespace {

// Sets up two tosser nodes below one base folder and moves mail between them by running the real
// tosser. The constructor makes both folder trees first and then writes the prefs, since each
// node's prefs name the address of the other. A test calls run and deliver itself or uses
// roundTrip, which chains them: our scan, packets over, the uplink's toss, packets back, our toss.
// Failures show up as test expectations and, from run and roundTrip, also as false, so that a
// caller can stop early.
constexpr std::chrono::seconds kTimeout(30);

// The stream is a temporary, so the file is written out and closed before the next statement,
// ahead of a tosser run that reads it.
void writeText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

CrashmailNode makeNode(const fs::path& root, const std::string& aka, const std::string& zone,
                       CrashmailNetmail netmail) {
  for (const char* d : {"inbound", "outbound", "packets", "temp", "netmail", "bad", "areas"})
    fs::create_directories(root / d);
  fs::path area =
      netmail == CrashmailNetmail::Jam ? root / "netmail" / "netmail" : root / "netmail";
  return {root, root / "crashmail.prefs", aka, zone, netmail, area};
}

// The part of the prefs both nodes share, with absolute paths below the node's root. Only the
// NETMAIL line follows the node's netmail kind; the BAD area is a MSG folder in either case.
std::string commonPrefs(const CrashmailNode& s, const std::string& sysop) {
  std::string r = s.root.string();
  return "SYSOP \"" + sysop + "\"\nLOGFILE \"" + r + "/crashmail.log\"\nLOGLEVEL 6\n" +
         "DUPEFILE \"" + r + "/dupes\" 200\nDUPEMODE BAD\nDEFAULTZONE " + s.zone + "\n" +
         "INBOUND \"" + r + "/inbound\"\nOUTBOUND \"" + r + "/outbound\"\nTEMPDIR \"" + r +
         "/temp\"\nCREATEPKTDIR \"" + r + "/temp\"\nPACKETDIR \"" + r + "/packets\"\n" +
         "STATSFILE \"" + r + "/stats\"\nMSG_HIGHWATER\nAKA " + s.aka + "\nNETMAIL \"NETMAIL\" " +
         s.aka + (s.netmailKind == CrashmailNetmail::Jam ? " JAM \"" : " MSG \"") +
         s.netmail.string() + "\"\nAREA \"BAD\" " + s.aka + " MSG \"" + r + "/bad\"\n";
}

}  // namespace

std::string CrashmailPair::program() { return findProgram("crashmail"); }

CrashmailPair::CrashmailPair(const fs::path& base, const std::string& ourAka,
                             const std::string& upAka, const std::string& upZone,
                             const std::string& ourAreas, CrashmailNetmail netmail)
    : ours(makeNode(base / "ours", ourAka, "2", netmail)),
      up(makeNode(base / "uplink", upAka, upZone, netmail)),
      crashmail_(program()) {
  writeText(ours.prefs, commonPrefs(ours, "JOHN DOE") + "NODE " + up.aka + " \"\" \"\"\n" +
                            "ROUTE \"*:*/*.*\" \"" + up.aka + "\" " + ours.aka + "\n" + ourAreas);
  std::string r = up.root.string();
  std::string areas;
  // Only B.ECHO gets an EXPORT line to our node, so A.ECHO and C.ECHO are offered in group A but
  // not yet sent to us.
  for (const char* a : {"A", "B", "C"})
    areas += std::string("AREA \"") + a + ".ECHO\" " + up.aka + " MSG \"" + r + "/areas/" + a +
             "\"\n" + (a[0] == 'B' ? "EXPORT " + ours.aka + "\n" : "") + "GROUP A\n";
  writeText(up.root / "help.txt", "Help text\n");
  writeText(up.prefs, commonPrefs(up, "Uplink Sysop") + "AREAFIXNAME \"AreaFix\"\n" +
                          "AREAFIXHELP \"" + r + "/help.txt\"\nNODE " + ours.aka +
                          " \"\" \"\"\nAREAFIXINFO \"secret\" \"A\" \"\" \"\"\n" +
                          "REMOTESYSOP \"John Doe\"\nROUTE \"*:*/*.*\" \"*:*/*.*\" " + up.aka +
                          "\n" + areas);
}

bool CrashmailPair::run(const CrashmailNode& node, const std::string& command) {
  // Expectations rather than assertions, because an assertion cannot return from a function with a
  // result; the return value carries the verdict on.
  RunResult r = runBounded(crashmail_, {"SETTINGS", node.prefs.string(), command},
                           node.root.string(), (node.root / "run.log").string(), kTimeout);
  EXPECT_FALSE(r.timedOut) << command << " did not end in time";
  EXPECT_EQ(r.exitStatus, 0) << command << ", see " << (node.root / "run.log");
  return !r.timedOut && r.exitStatus == 0;
}

int CrashmailPair::deliver(const CrashmailNode& from, const CrashmailNode& to) {
  int n = 0;
  // The list is complete before the first rename, so moving files does not disturb the directory
  // walk.
  for (const fs::path& p : outboundPackets(from.root)) {
    char name[32];
    // The counter belongs to the pair and runs on over calls and both directions, so no name comes
    // twice: 00000100.pkt, then 00000101.pkt.
    std::snprintf(name, sizeof name, "%08x.pkt", 0x100 + deliveries_++);
    fs::rename(p, to.root / "inbound" / name);
    ++n;
  }
  return n;
}

// A failed run ends the trip at once; an empty delivery is only reported, and the next toss still
// runs.
bool CrashmailPair::roundTrip() {
  if (!run(ours, "SCAN")) return false;
  EXPECT_GE(deliver(ours, up), 1) << "our tosser exported nothing";
  if (!run(up, "TOSS")) return false;
  EXPECT_GE(deliver(up, ours), 1) << "the uplink's robot answered nothing";
  return run(ours, "TOSS");
}

std::vector<fs::path> outboundPackets(const fs::path& root) {
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".out") found.push_back(e.path());
  // Directory order is unspecified; sorting makes the order of delivery repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace tavimor::test
