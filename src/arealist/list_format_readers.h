// The line signs and area readers of each robot's and hub's list format.
#pragma once

#include <string_view>
#include <vector>

#include "arealist/list_format_text.h"
#include "arealist/list_formats.h"

namespace tavimor::formats {

/// What a line tells about CrashMail II's AreaFix lists.
Sign crashMailSign(std::string_view line);
/// True for a row exactly as CrashMail II writes it.
bool isCrashMailRow(std::string_view line);
/// Appends the areas of CrashMail II's %LIST, %QUERY and %UNLINKED replies.
void readCrashMail(std::string_view content, std::vector<ListedArea>& areas);

/// What a line tells about husky (hpt) AreaFix replies.
Sign huskySign(std::string_view line);
/// True for a row with dot fill and quoted description exactly as hpt writes it.
bool isHuskyRow(std::string_view line);
/// Appends the areas of husky's list, linked and unlinked replies.
void readHusky(std::string_view content, std::vector<ListedArea>& areas);

/// What a line tells about SBBSecho's AreaFix lists.
Sign sbbsechoSign(std::string_view line);
/// Appends the areas of SBBSecho's area lists (which mark nothing as linked).
void readSbbsecho(std::string_view content, std::vector<ListedArea>& areas);

/// What a line tells about FMail's AreaMgr lists.
Sign fmailSign(std::string_view line);
/// Appends the areas of FMail's %LIST, %QUERY and %UNLINKED replies.
void readFMail(std::string_view content, std::vector<ListedArea>& areas);

/// What a line tells about jNode's AreaFix lists.
Sign jnodeSign(std::string_view line);
/// Appends the areas of jNode's %LIST and %QUERY replies.
void readJNode(std::string_view content, std::vector<ListedArea>& areas);

/// True for a FILEBONE/RAID area line "Area TAG level flags ...".
bool isFileBoneRow(std::string_view line);
/// Appends the file areas of a FILEBONE/RAID list ("Area TAG level flags text").
void readFileBone(std::string_view content, std::vector<ListedArea>& areas);

}  // namespace tavimor::formats
