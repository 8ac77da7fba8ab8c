// The request netmail: an FTS-0001 stored message written under a temporary name and then
// moved, without replacing anything, to the next free message number of NETMAIL.
#include "netmail/netmail_writer.h"

#include <algorithm>

#include "arealist/uplink_list.h"
#include "netmail/addresses.h"
#include "netmail/header_fields.h"
#include "platform/numbers.h"
#include "platform/pending_file.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

const std::string kTearLine = "--- Tavimor 1.3\xE1";  // 0xE1 is the sharp s of code page 437
constexpr int kMaxTries = 65536;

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

/// INTL, FMPT and TOPT end with CR alone; the MSGID line with CR LF.
std::string buildKludges(const AddressParts& a, const std::string& msgid) {
  std::string k = "\x01" + a.intlLine;
  if (!a.origPointText.empty()) k += kludge("FMPT " + a.origPointText);
  if (!a.destPointText.empty()) k += kludge("TOPT " + a.destPointText);
  return k + kludge("MSGID: " + msgid) + "\n";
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

/// The message's bytes; msgid receives its MSGID.
std::string composeMessage(const Session& session, const RequestMarks& marks, Clock& clock,
                           std::uint32_t& lastSerial, std::string& msgid) {
  DateAndSerial stamp = buildDateAndSerial(clock, lastSerial);
  AddressParts a = splitAddresses(session.aka().ORIGADDR, session.aka().DESTADDR);
  HeaderNames names = padHeaderFields(session);
  msgid = msgidOf(a, stamp.msgidSerial);
  return buildHeader(names, stamp, a) + buildKludges(a, msgid) + buildBody(marks) + "\r" +
         kTearLine + "\r" + zeros(1);
}

/// The number of a message file name ("12.msg" in any letter case), or 0.
long messageNumber(const std::string& name) {
  std::size_t dot = name.size() >= 4 ? name.size() - 4 : 0;
  if (!equalsIgnoreCase(std::string_view(name).substr(dot), ".msg")) return 0;
  return readUnsignedDecimal(std::string_view(name).substr(0, dot), 9).value_or(0);
}

/// One above the highest message number in dir, at least 2: tossers keep 1.msg as their
/// high-water mark and export only numbers above the highest one they have seen.
long nextMessageNumber(FileSystem& fs, const std::string& dir) {
  long highest = 1;
  for (const std::string& name : fs.listDirectory(dir))
    highest = std::max(highest, messageNumber(name));
  return highest + 1;
}

/// Moves the message to the next free message number of dir; a number that turns up
/// meanwhile is skipped, nothing is replaced. Returns the message's name.
std::string moveToFreeNumber(FileSystem& fs, const std::string& dir, PendingFile& message) {
  long n = nextMessageNumber(fs, dir);
  for (int tries = 0; tries < kMaxTries; ++tries, ++n) {
    std::string target = dir + "\\" + std::to_string(n) + ".msg";
    if (message.moveTo(target)) return target;
  }
  throw RuntimeError(kAccessDenied, "cannot create", dir + "\\" + std::to_string(n) + ".msg",
                     "file exists");
}

}  // namespace

WrittenNetmail writeRequestNetmail(const Session& session, const RequestMarks& marks,
                                   Clock& clock, std::uint32_t& lastSerial) {
  const std::string& dir = session.settings.NETMAIL;
  WrittenNetmail written;
  std::string content = composeMessage(session, marks, clock, lastSerial, written.msgid);
  PendingFile message = PendingFile::fresh(session.fs, dir + "\\TAVMSG", ".TMP");
  message.write(content);
  written.file = moveToFreeNumber(session.fs, dir, message);
  return written;
}

}  // namespace tavimor
