// Two CrashMail II nodes in a temporary folder for the tests that talk to a
// real tosser: our node and its uplink with an AreaFix robot, their folders and
// prefs, the tosser run on either side and the mailer's delivery of packets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavimor::test {

/// How both nodes keep their netmail area.
enum class CrashmailNetmail {
  Msg,  // a folder of *.MSG files: root/netmail
  Jam,  // a JAM base: root/netmail/netmail.jhr, .jdt, .jdx
};

/// One tosser: its folders below root and its configuration file.
struct CrashmailNode {
  std::filesystem::path root;
  std::filesystem::path prefs;
  std::string aka;
  std::string zone;
  CrashmailNetmail netmailKind;
  /// The netmail folder, or the netmail base's path without extension.
  std::filesystem::path netmail;
};

class CrashmailPair {
 public:
  /// The crashmail binary; "" when the Debian package is not installed.
  static std::string program();

  /// Makes the folders of both nodes below base. The uplink's robot knows us
  /// with the AreaFix password "secret" and REMOTESYSOP "John Doe", offers
  /// A.ECHO, B.ECHO and C.ECHO in group A and sends us B.ECHO already; our
  /// node exports its netmail to the uplink. ourAreas is appended to our prefs.
  CrashmailPair(const std::filesystem::path& base, const std::string& ourAka,
                const std::string& upAka, const std::string& upZone,
                const std::string& ourAreas = "", CrashmailNetmail netmail = CrashmailNetmail::Msg);

  /// Runs the tosser of a node with one command (SCAN, TOSS); true when it
  /// ended in time with status 0 (a failure is also reported to the test).
  bool run(const CrashmailNode& node, const std::string& command);
  /// Moves the packets of from's outbound into to's inbound, as a mailer would;
  /// the number moved.
  int deliver(const CrashmailNode& from, const CrashmailNode& to);
  /// Our netmail to the uplink, the robot's answer back into our netmail area.
  bool roundTrip();

  CrashmailNode ours, up;

 private:
  std::string crashmail_;
  int deliveries_ = 0;
};

/// The unpacked netmail packets in a tosser's outbound folders below root ("*.out").
std::vector<std::filesystem::path> outboundPackets(const std::filesystem::path& root);

}  // namespace tavimor::test
