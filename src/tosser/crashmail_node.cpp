// The sysop and the uplinks of CrashMail II's prefs: NODE blocks with a
// REMOTEAF line, their AREALIST files, the first AKA as the own address.
#include "platform/text.h"
#include "platform/text_file.h"
#include "tosser/crashmail_prefs.h"
#include "tosser/node_config.h"

namespace tavimor {

namespace {

// Collects the sysop name, the uplinks and their area lists from the prefs, then puts them into
// the settings. takeCrashmailNode feeds the lines in file order to one CrashmailNodeReader,
// because a REMOTEAF line belongs to the last NODE stored before it. The first AKA and the
// AREALIST files are joined to the nodes only in uplinks(), after the last line, so they may stand
// anywhere in the prefs. Malformed lines are gathered as refusals, and a single one leaves the
// settings unchanged.
struct CrashmailNode {
  NodeUplink uplink;
  bool remoteAf = false;
};

class CrashmailNodeReader {
 public:
  explicit CrashmailNodeReader(std::string file) : file_(std::move(file)) {}

  void line(std::string_view text, int number) {
    std::vector<std::string> words = crashmailWords(text);
    if (words.empty()) return;
    Origin origin{file_, number, upperAscii(words[0])};
    // keyword refers into origin, so origin has to be copied into each Taken; moving it would
    // empty the keyword for the tests below.
    const std::string& keyword = origin.what;
    // A later SYSOP line replaces an earlier one, whereas for AKA the first line wins.
    if (keyword == "SYSOP" && words.size() >= 2) sysop = Taken{words[1], origin};
    if (keyword == "AKA" && words.size() >= 2 && !firstAka_) firstAka_ = Taken{words[1], origin};
    if (keyword == "NODE") node(words, origin);
    if (keyword == "REMOTEAF") remoteAf(words, origin);
    if (keyword == "AREALIST") areaList(words, origin);
    if (keyword == "AREA" && words.size() >= 2 && words[1].starts_with("DEFAULT"))
      placesBases = true;
  }

  std::vector<NodeUplink> uplinks() const {
    std::vector<NodeUplink> all;
    for (const CrashmailNode& n : nodes_) {
      // A NODE without a REMOTEAF line is no uplink here.
      if (!n.remoteAf) continue;
      NodeUplink uplink = n.uplink;
      uplink.ourAddress = firstAka_;
      // The addresses are compared as text without regard to case; when several AREALIST lines
      // name the node, the last one wins.
      for (const auto& [node, list] : lists_)
        if (uplink.address && equalsIgnoreCase(node, uplink.address->value)) uplink.list = list;
      all.push_back(std::move(uplink));
    }
    return all;
  }

  std::vector<std::string> refusals;
  std::optional<Taken> sysop;
  bool placesBases = false;

 private:
  std::string where(const Origin& origin) const { return describeOrigin({file_, origin.line, ""}); }

  // NODE <address> <packer> [<password>] [flags]
  void node(const std::vector<std::string>& words, const Origin& origin) {
    // An empty packer in quotes still counts as a word: NODE 2:240/5 "" has three and passes.
    if (words.size() < 3) {
      refusals.push_back(where(origin) + ": NODE needs an address and a packer");
      return;
    }
    CrashmailNode n;
    n.uplink.what = "NODE " + words[1];
    n.uplink.at = {file_, origin.line, ""};
    n.uplink.address = Taken{words[1], origin};
    // Stored even if no REMOTEAF follows, so that a later REMOTEAF is not credited to an older
    // node.
    nodes_.push_back(std::move(n));
  }

  // REMOTEAF <robot name> <password> [NEEDSPLUS], for the NODE before it.
  void remoteAf(const std::vector<std::string>& words, const Origin& origin) {
    if (nodes_.empty()) {
      refusals.push_back(where(origin) + ": REMOTEAF stands before any NODE");
      return;
    }
    if (words.size() < 3) {
      refusals.push_back(where(origin) + ": REMOTEAF needs a robot name and a password");
      return;
    }
    CrashmailNode& n = nodes_.back();
    n.remoteAf = true;
    n.uplink.robot = Taken{words[1], origin};
    n.uplink.password = Taken{words[2], origin};
  }

  // AREALIST <node> <file> [flags]
  void areaList(const std::vector<std::string>& words, const Origin& origin) {
    if (words.size() < 3 || words[2].empty()) {
      refusals.push_back(where(origin) + ": AREALIST needs a node and a file");
      return;
    }
    lists_.push_back({words[1], {words[2], origin}});
  }

  std::string file_;
  std::optional<Taken> firstAka_;
  std::vector<CrashmailNode> nodes_;
  std::vector<std::pair<std::string, Taken>> lists_;  // AREALIST node and file
};

}  // namespace

std::vector<std::string> takeCrashmailNode(FileSystem& fs, Settings& settings,
                                           const std::string& listFolder) {
  CrashmailNodeReader reader(settings.CRASHMAILPREFS);
  int number = 0;
  for (const std::string& line : splitLines(fs.readFile(settings.CRASHMAILPREFS)))
    reader.line(line, ++number);
  // Has to come before the first write to settings, so that refused prefs change nothing.
  if (!reader.refusals.empty()) return reader.refusals;
  // A name already in the settings takes precedence over the SYSOP line.
  if (settings.SYSOPNAME.empty() && reader.sysop) {
    settings.SYSOPNAME = reader.sysop->value;
    settings.origins.set("SYSOPNAME", 0, reader.sysop->origin);
  }
  settings.tosserPlacesBases = reader.placesBases;
  takeUplinks(settings, reader.uplinks(), listFolder);
  return {};
}

}  // namespace tavimor
