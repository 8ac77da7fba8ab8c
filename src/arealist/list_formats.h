// Area lists in the shapes that uplinks' robots send and hubs publish: telling
// the shape of a list's text and reading its areas, text in, areas out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

/// The shapes of area lists this program reads; Plain is "TAG description" a line.
enum class ListFormat { Plain, CrashMail, Husky, SBBSecho, FMail, JNode, FileBone };

/// One area of a list as its writer meant it.
struct ListedArea {
  char mark = ' ';          // '*' when the list shows the area as linked, else ' '
  std::string name;         // the tag, unpadded
  std::string description;  // unpadded, "" when the list gives none

  bool operator==(const ListedArea&) const = default;
};

/// The format of a list's content, told only by that format's unmistakable
/// lines; Plain when none of them is sure.
ListFormat recogniseListFormat(std::string_view content);

/// The areas of content read in the given format, in file order; nothing for
/// Plain, which the plain list reader reads.
std::vector<ListedArea> readFormattedList(std::string_view content, ListFormat format);

/// The format's name for messages and logs.
std::string_view listFormatName(ListFormat format);

}  // namespace tavimor
