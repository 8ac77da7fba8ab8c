// Cutting zone:net/node[.point] addresses at the first separator of each kind.
#include "netmail/addresses.h"

namespace tavimor {

namespace {

struct Cut {
  std::string before, after;
};

/// Splits w at the first sep: the text before it and the text after it. Without sep the
/// text before is empty and the text after is all of w.
Cut cutAt(std::string_view w, char sep) {
  std::size_t p = w.find(sep);
  if (p == std::string_view::npos) return {"", std::string(w)};
  return {std::string(w.substr(0, p)), std::string(w.substr(p + 1))};
}

/// Cuts "net/node[.point]" (the zone already taken off) into its three parts: the point
/// is everything after the first '.', net and node are cut at the first '/' before it.
void cutNetNodePoint(std::string_view w, std::string& net, std::string& node, std::string& point) {
  std::size_t dot = w.find('.');
  point = dot == std::string_view::npos ? "" : std::string(w.substr(dot + 1));
  Cut slash = cutAt(w.substr(0, dot), '/');
  net = slash.before;
  node = slash.after;
}

}  // namespace

AddressParts splitAddresses(std::string_view origAddr, std::string_view destAddr) {
  AddressParts a;
  Cut orig = cutAt(origAddr, ':');
  a.origZoneText = orig.before;
  cutNetNodePoint(orig.after, a.origNetText, a.origNodeText, a.origPointText);
  if (destAddr.empty()) {
    a.destZoneText = a.origZoneText;
    a.destNetText = a.origNetText;
    a.destNodeText = a.origNodeText;
  } else {
    Cut dest = cutAt(destAddr, ':');
    a.destZoneText = dest.before;
    cutNetNodePoint(dest.after, a.destNetText, a.destNodeText, a.destPointText);
  }
  a.intlLine = "INTL " + a.destZoneText + ":" + a.destNetText + "/" + a.destNodeText + " " +
               a.origZoneText + ":" + a.origNetText + "/" + a.origNodeText + "\r";
  return a;
}

}  // namespace tavimor
