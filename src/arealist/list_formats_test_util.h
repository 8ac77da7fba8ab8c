// For the list format tests: a case table type, its check, readable areas in
// failure messages, and the text of a stored *.MSG netmail.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "arealist/list_formats.h"

namespace tavimor {

/// An area in failure messages: mark, name and quoted description.
inline void PrintTo(const ListedArea& area, std::ostream* out) {
  *out << "'" << area.mark << "' " << area.name << " \"" << area.description << "\"";
}

/// A format in failure messages by its name.
inline void PrintTo(ListFormat format, std::ostream* out) { *out << listFormatName(format); }

namespace test {

/// An area shown as linked.
inline ListedArea linked(std::string name, std::string description = "") {
  return {'*', std::move(name), std::move(description)};
}

/// An area shown as not linked.
inline ListedArea unlinked(std::string name, std::string description = "") {
  return {' ', std::move(name), std::move(description)};
}

/// A list's content, the format it must be taken for and the areas read.
struct ListCase {
  std::string name;
  std::string content;
  ListFormat format;
  std::vector<ListedArea> areas;
};

/// Checks each case's format and areas.
inline void checkListCases(const std::vector<ListCase>& cases) {
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(recogniseListFormat(c.content), c.format);
    EXPECT_EQ(readFormattedList(c.content, c.format), c.areas);
  }
}

/// The text of a stored netmail: after the 190-byte header, up to its byte 0.
inline std::string messageText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  text = text.size() > 190 ? text.substr(190) : "";
  return text.substr(0, text.find('\0'));
}

}  // namespace test
}  // namespace tavimor
