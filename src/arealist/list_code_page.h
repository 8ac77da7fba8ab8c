// The code page of an uplink list: its AKA's (CHARSET), unless the list says
// otherwise in its first line (";CHRS: CP866 2"), as a list taken over from
// a robot's reply in a page the AKA's cannot hold does. The line is a comment
// to every list reader, and a rewrite of the list keeps it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arealist/session.h"
#include "platform/code_pages.h"

namespace tavimor {

/// The first line of a list written in page, with its line end.
std::string listPageLine(CodePage page);
/// The first line of content when it names the list's code page, with its
/// line end ("" when it names none): what a rewrite of the list keeps.
std::string_view pageLineOf(std::string_view content);
/// The code page of a list's content: the one its first line names, else
/// the AKA's.
CodePage listCodePage(std::string_view content, const AkaSettings& aka);
/// The code page of the list the session's table was read from.
CodePage listCodePage(const Session& session);

}  // namespace tavimor
