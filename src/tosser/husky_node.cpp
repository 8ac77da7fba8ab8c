// The sysop and the uplinks of a husky configuration, read in the order husky
// reads its statements, LinkDefaults copied into each later link.
#include <map>

#include "platform/text.h"
#include "tosser/husky_files.h"
#include "tosser/husky_language.h"
#include "tosser/node_config.h"

namespace tavimor {

namespace {

// A link as its statements leave it; forwards: whether requests may be
// forwarded to it (areafix, filefix), nothing when not said.
struct HuskyLink {
  // Each value keeps the origin of the statement that gave it, so a value copied from LinkDefaults
  // still points at its line there.
  NodeUplink uplink;
  // A link that says nothing and one that says "off" both count as not forwarding, unless it names
  // a forward file.
  std::optional<bool> forwards, filefixForwards;
};

using LinkField = std::optional<Taken> NodeUplink::*;

// The link keywords that give a value; Password gives both passwords, which
// the robots' own keywords read after it override.
const std::map<std::string, std::vector<LinkField>> kLinkValues = {
    {"aka", {&NodeUplink::address}},
    {"ouraka", {&NodeUplink::ourAddress}},
    {"password", {&NodeUplink::password, &NodeUplink::fsPassword}},
    {"areafixpwd", {&NodeUplink::password}},
    {"filefixpwd", {&NodeUplink::fsPassword}},
    {"areafixname", {&NodeUplink::robot}},
    {"filefixname", {&NodeUplink::fsRobot}},
    {"remotefilerobotname", {&NodeUplink::fsRobot}},
    {"areafixfwdfile", {&NodeUplink::list}},
    {"filefixfwdfile", {&NodeUplink::fsList}},
};

// The older spellings hpt 1.9 refuses as unknown, with what takes their place.
const std::map<std::string, std::string> kRefused = {
    {"remoterobotname", "areafixName"},
    {"forwardrequestfile", "areafixFwdFile"},
};

// A boolean keyword's value as husky reads it: none or on/yes/1 is true.
bool switchedOn(std::string_view value) {
  return value.empty() || equalsIgnoreCase(value, "on") || equalsIgnoreCase(value, "yes") ||
         value == "1";
}

// Keeps state from one statement to the next, so statements must arrive in file order. Call read()
// first; refusals, sysop and uplinks() are complete only after it.
class HuskyNodeReader {
 public:
  void read(const std::vector<PlacedStatement>& statements) {
    for (const PlacedStatement& p : statements) statement(p);
  }

  // Takes two passes, because whether a link without forwarding counts depends on all the others.
  // When none forwards, every link is returned, which is how a point's single link becomes its
  // uplink.
  std::vector<NodeUplink> uplinks() const {
    bool anyForwards = false;
    for (const HuskyLink& l : links_) anyForwards = anyForwards || forwards(l);
    std::vector<NodeUplink> all;
    for (const HuskyLink& l : links_) {
      // With Hub forwarding, Downlink "off" and Other naming a forward file, Downlink is left out
      // here.
      if (anyForwards && !forwards(l)) continue;
      NodeUplink uplink = l.uplink;
      // Filled in here and not in startLink, so an Address that stands after the Link still serves
      // it.
      if (!uplink.ourAddress) uplink.ourAddress = firstAddress_;
      uplink.fileScan = l.filefixForwards.value_or(false) || uplink.fsList.has_value();
      all.push_back(std::move(uplink));
    }
    return all;
  }

  std::vector<std::string> refusals;
  std::optional<Taken> sysop;
  std::optional<std::string> msgBaseDir;
  // The last EchoAreaDefaults read decides; one whose first word is not passthrough turns it off
  // again.
  bool passThrough = false;

 private:
  static bool forwards(const HuskyLink& l) {
    return l.forwards.value_or(false) || l.uplink.list.has_value();
  }

  // Tries a statement in a fixed order: refused spellings, then global keywords, then link
  // keywords. A keyword that is none of these is ignored without a message.
  void statement(const PlacedStatement& p) {
    std::string_view text = trimBlanksAndTabs(p.statement.text);
    std::string keyword = lowerAscii(text.substr(0, text.find_first_of(" \t")));
    std::string value(statementValue(text));
    // The statement index counts from 0 and messages count from 1. The keyword is cut from text
    // again to keep its letter case, as in "areafixPwd"; lowering ASCII letters leaves its length
    // the same.
    Origin origin{p.file, static_cast<int>(p.statement.first) + 1,
                  std::string(text.substr(0, keyword.size()))};
    if (auto refused = kRefused.find(keyword); refused != kRefused.end())
      return refuse(
          origin, "hpt 1.9 refuses " + origin.what + " (" + refused->second + " takes its place)");
    // Must run before current(), since Link and LinkDefaults change which link that returns.
    if (global(keyword, value, origin)) return;
    HuskyLink* link = current();
    bool linkWord = kLinkValues.contains(keyword) || keyword == "forwardrequests" ||
                    keyword == "areafixforwardrequests" || keyword == "filefixforwardrequests";
    if (!linkWord) return;
    if (!link) return refuse(origin, origin.what + " stands before any Link");
    // husky stops at a keyword without the value it takes.
    if (value.empty() && kLinkValues.contains(keyword))
      return refuse(origin, origin.what + " without a value");
    linkValue(*link, keyword, value, origin);
  }

  void refuse(const Origin& origin, const std::string& why) {
    refusals.push_back(describeOrigin({origin.file, origin.line, ""}) + ": " + why);
  }

  // Reads a statement that is not a link's; false for any other.
  bool global(const std::string& keyword, const std::string& value, const Origin& origin) {
    if (keyword == "sysop")
      sysop = Taken{value, origin};
    else if (keyword == "address")
      firstAddress_ = firstAddress_.value_or(Taken{value, origin});
    else if (keyword == "msgbasedir")
      msgBaseDir = value;
    else if (keyword == "echoareadefaults")
      passThrough = equalsIgnoreCase(value.substr(0, value.find_first_of(" \t")), "passthrough");
    else if (keyword == "link")
      startLink(value, origin);
    else if (keyword == "linkdefaults")
      linkDefaults(value);
    else
      return false;
    return true;
  }

  void startLink(const std::string& name, const Origin& origin) {
    // A Link line also closes a LinkDefaults block that has no "end"; otherwise the link's
    // statements would go into the defaults.
    inDefaults_ = false;
    HuskyLink link = defaults_.value_or(HuskyLink{});
    link.uplink.what = "Link " + name;
    link.uplink.at = {origin.file, origin.line, ""};
    links_.push_back(std::move(link));
  }

  // "end" only closes the block and keeps its values for later links, while "destroy" drops them.
  // Any other value, "begin" or none, starts an empty set, so values of an earlier block do not
  // carry over.
  void linkDefaults(const std::string& value) {
    if (equalsIgnoreCase(value, "destroy")) {
      defaults_.reset();
      inDefaults_ = false;
    } else if (equalsIgnoreCase(value, "end")) {
      inDefaults_ = false;
    } else {
      defaults_ = HuskyLink{};
      inDefaults_ = true;
    }
  }

  HuskyLink* current() {
    // inDefaults_ is true only while defaults_ holds a link; linkDefaults() sets and clears them
    // so that this dereference holds.
    if (inDefaults_) return &*defaults_;
    // The pointer is good only until the next startLink(), whose push_back may move the links.
    return links_.empty() ? nullptr : &links_.back();
  }

  static void linkValue(HuskyLink& link, const std::string& keyword, const std::string& value,
                        const Origin& origin) {
    if (keyword == "forwardrequests") {
      link.forwards = link.filefixForwards = switchedOn(value);
    } else if (keyword == "areafixforwardrequests") {
      link.forwards = switchedOn(value);
    } else if (keyword == "filefixforwardrequests") {
      link.filefixForwards = switchedOn(value);
    } else {
      // The later statement wins: areafixPwd after Password replaces it for areafix alone, and
      // Password after areafixPwd replaces both. at() finds the keyword, as statement() lets
      // through only this table's words and the three handled above.
      for (LinkField field : kLinkValues.at(keyword)) link.uplink.*field = Taken{value, origin};
    }
  }

  // The first Address read; later ones do not replace it.
  std::optional<Taken> firstAddress_;
  std::vector<HuskyLink> links_;
  std::optional<HuskyLink> defaults_;
  bool inDefaults_ = false;
};

}  // namespace

std::vector<std::string> takeHuskyNode(FileSystem& fs, Settings& settings,
                                       const std::string& listFolder,
                                       const Environment& environment) {
  HuskyNodeReader reader;
  reader.read(readHuskyStatements(fs, settings.FIDOCONFIG, environment));
  // Returns before settings are touched, so one refused statement means that nothing is taken.
  if (!reader.refusals.empty()) return reader.refusals;
  // A name that settings already hold wins over husky's.
  if (settings.SYSOPNAME.empty() && reader.sysop) {
    settings.SYSOPNAME = reader.sysop->value;
    settings.origins.set("SYSOPNAME", 0, reader.sysop->origin);
  }
  settings.tosserPlacesBases = reader.msgBaseDir.has_value() || reader.passThrough;
  takeUplinks(settings, reader.uplinks(), listFolder);
  return {};
}

}  // namespace tavimor
