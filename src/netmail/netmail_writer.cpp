// The request netmail: an FTS-0001 stored message, written under a pending name and then
// moved, without replacing anything, to the next free message number of NETMAIL.
#include "netmail/netmail_writer.h"

#include <algorithm>

#include "arealist/uplink_list.h"
#include "netmail/addresses.h"
#include "netmail/header_fields.h"
#include "netmail/stored_message.h"
#include "platform/code_pages.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

const std::u32string kProgramName = U"Tavimor 1.3\u00DF";

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

/// The 190-byte header. The bytes at 176-183 are the same in every message: tossers take
/// zones and points from the kludge lines. Attribute: Private, KillSent, Local.
std::string buildHeader(const HeaderNames& names, const DateAndSerial& stamp,
                        const AddressParts& a) {
  return names.fromUserName + names.toUserName + names.subject + stamp.dateTimeText + zeros(2) +
         encodeHeaderWord(a.destNodeText) + encodeHeaderWord(a.origNodeText) + zeros(2) +
         encodeHeaderWord(a.origNetText) + encodeHeaderWord(a.destNetText) +
         std::string("\xF4\x1E\x4D\xAA", 4) + zeros(4) + zeros(2) + std::string("\x81\x01", 2) +
         zeros(2);
}

/// A kludge line: byte 1, the text, CR.
std::string kludge(const std::string& text) { return "\x01" + text + "\r"; }

/// The MSGID value: the origin address and the serial.
std::string msgidOf(const AddressParts& a, const std::string& serial) {
  std::string origin = a.origZoneText + ":" + a.origNetText + "/" + a.origNodeText;
  if (!a.origPointText.empty()) origin += "." + a.origPointText;
  return origin + " " + serial;
}

/// INTL, FMPT and TOPT end with CR alone; the last kludge line, MSGID or
/// CHRS after it, with CR LF. chrs: the CHRS value; "" for none.
std::string buildKludges(const AddressParts& a, const std::string& msgid, const std::string& chrs) {
  std::string k = "\x01" + a.intlLine;
  if (!a.origPointText.empty()) k += kludge("FMPT " + a.origPointText);
  if (!a.destPointText.empty()) k += kludge("TOPT " + a.destPointText);
  k += kludge("MSGID: " + msgid);
  if (!chrs.empty()) k += kludge("CHRS: " + chrs);
  return k + "\n";
}

/// The tear line, the program's name in page. Its sharp s stands where a
/// reader knows the page: in code page 437 (what a message without CHRS is
/// read as) or in a message with CHRS; elsewhere, and in pages without the
/// letter, it is written "ss", and the message stays ASCII.
std::string tearLine(CodePage page, bool marked) {
  std::string name = encodeText(kProgramName, page);
  if ((page != CodePage::Cp437 && !marked) || name.back() == '?')
    name = encodeText(kProgramName.substr(0, kProgramName.size() - 1), page) + "ss";
  return "--- " + name;
}

/// One line per marked entry: the mark and the name for an area, then the padded command
/// name alone for a command. The commands come last because robots that answer line by
/// line would otherwise list the areas (%QUERY, %LIST) before this request changed them,
/// and a %RESCAN then also covers the areas just ordered.
std::string buildBody(const RequestMarks& marks) {
  std::string body;
  for (const Entry& area : marks.areas) body += area.mark + area.name + "\r";
  for (const std::string& command : marks.commands) body += padTo(command, kNameWidth) + "\r";
  return body;
}

// A new message, and a message changed in place.
PendingNames newMessagePending() { return PendingNames::fresh("TAVMSG", ".TMP"); }
PendingNames changedMessagePending() { return PendingNames::fresh("TAVRCV", ".$$$"); }

}  // namespace

long messageNumber(const std::string& name) {
  std::size_t dot = name.size() >= 4 ? name.size() - 4 : 0;
  if (!equalsIgnoreCase(std::string_view(name).substr(dot), ".msg")) return 0;
  return readUnsignedDecimal(std::string_view(name).substr(0, dot), 9).value_or(0);
}

RequestAddressing addressingOf(const Settings& settings, const AkaSettings& aka,
                               bool fileScanMode) {
  return {settings.SYSOPNAME,
          aka.ORIGADDR,
          aka.DESTADDR,
          uplinkAddress(aka),
          fileScanMode ? aka.FILESCANNAME : aka.AREAFIXNAME,
          fileScanMode ? aka.FSPASSWORD : aka.PASSWORD,
          codePageOf(aka)};
}

RequestNetmail composeRequestNetmail(const RequestAddressing& to, const RequestMarks& marks,
                                     const DateAndSerial& stamp) {
  AddressParts a = splitAddresses(to.origAddr, to.destAddr);
  HeaderNames names = padHeaderFields(to.sysop, to.robot, to.password);
  RequestNetmail message;
  message.msgid = msgidOf(a, stamp.msgidSerial);
  std::string body = buildBody(marks);
  // The names, the password and the areas are bytes in the AKA's code page;
  // a message that holds any beyond ASCII says which page that is.
  CodePage page = to.page;
  bool marked = !isAsciiText(names.fromUserName + names.toUserName + names.subject + body);
  message.content = buildHeader(names, stamp, a) +
                    buildKludges(a, message.msgid, marked ? kludgeValueOf(page) : "") + body +
                    "\r" + tearLine(page, marked) + "\r" + zeros(1);
  return message;
}

long nextMessageNumber(const std::vector<std::string>& names) {
  // Tossers keep 1.msg as their high-water mark and export only numbers above
  // the highest one they have seen.
  long highest = 1;
  for (const std::string& name : names) highest = std::max(highest, messageNumber(name));
  return highest + 1;
}

FileChange netmailChange(const std::string& netmail, long number, std::string content) {
  return moveToFreeNumber({systemName(netmail) + "/", number, ".msg"},
                          PiecedText(std::move(content)), newMessagePending());
}

FileChange messageChange(const std::string& file, std::string content) {
  return replaceFile(file, PiecedText(std::move(content)), changedMessagePending());
}

std::vector<PendingPlace> netmailPlaces(const std::string& netmail) {
  return {{netmail + "/", newMessagePending()}, {netmail + "/", changedMessagePending()}};
}

}  // namespace tavimor
