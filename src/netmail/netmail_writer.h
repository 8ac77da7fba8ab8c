// The request netmail (*.MSG) to the uplink's robot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arealist/request_marks.h"
#include "config/settings.h"
#include "netmail/header_fields.h"
#include "platform/code_pages.h"
#include "platform/commit.h"

namespace tavimor {

/// A request message: its bytes and the value of its MSGID line (origin
/// address and serial).
struct RequestNetmail {
  std::string content;
  std::string msgid;
};

/// Who a request goes from and to: an AKA's settings for one mode.
struct RequestAddressing {
  std::string sysop;                // SYSOPNAME
  std::string origAddr;             // ORIGADDR
  std::string destAddr;             // DESTADDR; empty: the own node
  std::string uplink;               // the robot's address
  std::string robot;                // AREAFIXNAME or FILESCANNAME
  std::string password;             // PASSWORD or FSPASSWORD
  CodePage page = CodePage::Cp437;  // CHARSET
};

/// The addressing of a request from aka in a mode (fileScanMode: to the FileScan robot).
RequestAddressing addressingOf(const Settings& settings, const AkaSettings& aka, bool fileScanMode);

/// The message from the sysop to the robot, one line per marked area and
/// command, dated and numbered by stamp. Names, password and areas are
/// written as the bytes they are; when any is beyond ASCII a CHRS line after
/// MSGID names the AKA's code page.
RequestNetmail composeRequestNetmail(const RequestAddressing& addressing, const RequestMarks& marks,
                                     const DateAndSerial& stamp);

/// The number the next message of a *.MSG folder gets, from the names of the
/// folder's entries: one above the highest message number, at least 2.
long nextMessageNumber(const std::vector<std::string>& names);
/// The number of a message file name ("12.msg" in any letter case), or 0.
long messageNumber(const std::string& name);

/// The change that puts a message into the folder netmail under number, or
/// under the next number that is free then; nothing is replaced.
FileChange netmailChange(const std::string& netmail, long number, std::string content);

/// The change that puts content in place of the message file, a message of
/// the folder read and changed.
FileChange messageChange(const std::string& file, std::string content);

/// Where the changes of the folder netmail leave their pending files.
std::vector<PendingPlace> netmailPlaces(const std::string& netmail);

}  // namespace tavimor
