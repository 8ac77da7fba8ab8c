// Fuzz target: the figure of a message base. Input: "jam", "squish" or "msg",
// then the base's files in parts: JAM .jhr, .jdx and .jdt; Squish .sqd and
// .sqi; *.MSG the file names (a line each) and then their contents. Any files
// give a figure or a reason, never anything else; a base the whole reader
// takes gives a figure, of at least the messages it reads, the newest dated
// as it dates the last; a *.MSG folder counts its numbered files (a
// high-water mark in 1.msg aside).
#include "netmail/base_figures.h"

#include "fuzz_target.h"
#include "netmail/jam_base.h"
#include "netmail/squish_base.h"
#include "netmail/stored_message.h"
#include "platform/text.h"
#include "support/file_system_parts.h"
#include "support/memory_file_system.h"

namespace {

using namespace tavimor;

void checkAgainst(const BaseFigure& figure, const std::vector<BaseMessage>& whole, bool jam) {
  FUZZ_CHECK(!figure.problem, "a base the whole reader takes: " + figure.detail);
  FUZZ_CHECK(figure.messages >= static_cast<long>(whole.size()),
             std::to_string(figure.messages) + " of " + std::to_string(whole.size()));
  if (whole.empty() || !figure.newest) return;
  // Squish leaves out messages it cannot show; the last one read may be another.
  if (!jam && static_cast<long>(whole.size()) != figure.messages) return;
  // The whole reader writes the date as a *.MSG field, its year in two digits.
  const std::string& written = whole.back().message.dateTime;
  // A Squish date field that is no date: the figure takes the stamp instead.
  if (!jam && !parseMessageDate(written)) return;
  FUZZ_CHECK(
      formatMessageDate(*figure.newest) == written || parseMessageDate(written) == figure.newest,
      written);
}

void jamCase(test::MemoryFileSystem& fs, const std::vector<std::string_view>& parts) {
  JamFiles files{std::string(parts[1]), std::string(parts[3]), std::string(parts[2])};
  fs.write("b.jhr", files.header);
  fs.write("b.jdx", files.index);
  test::FileSystemParts reader(fs);
  BaseFigure figure = readBaseFigure(reader, NetmailKind::Jam, "b");
  try {
    checkAgainst(figure, readJamBase(files), true);
  } catch (const DamagedBase&) {
  }
}

void squishCase(test::MemoryFileSystem& fs, const std::vector<std::string_view>& parts) {
  SquishFiles files{std::string(parts[1]), std::string(parts[2])};
  fs.write("b.sqd", files.data);
  fs.write("b.sqi", files.index);
  test::FileSystemParts reader(fs);
  BaseFigure figure = readBaseFigure(reader, NetmailKind::Squish, "b");
  try {
    checkAgainst(figure, readSquishBase(files), false);
  } catch (const DamagedBase&) {
  }
}

void msgCase(test::MemoryFileSystem& fs, const std::vector<std::string_view>& parts) {
  fs.mkdir("echo");
  long numbered = 0;
  bool hasMark = false;  // a 1.msg that is a high-water mark
  std::string_view names = parts[1];
  for (std::size_t i = 2; !names.empty() && i < parts.size(); ++i) {
    std::string name(names.substr(0, names.find('\n')));
    names.remove_prefix(std::min(names.size(), name.size() + 1));
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == ".." || fs.exists("echo/" + name))
      continue;
    fs.write("echo/" + name, std::string(parts[i]));
    if (messageNumber(name) != 0) ++numbered;
    std::optional<StoredMessage> m = parseStoredMessage(parts[i]);
    if (messageNumber(name) == 1 && m && equalsIgnoreCase(m->subject, "HighWater mark"))
      hasMark = true;
  }
  test::FileSystemParts reader(fs);
  BaseFigure figure = readBaseFigure(reader, NetmailKind::Msg, "echo");
  FUZZ_CHECK(!figure.problem || figure.problem == FigureProblem::NotAMessage, figure.detail);
  if (!figure.problem)
    FUZZ_CHECK(figure.messages == numbered || (hasMark && figure.messages == numbered - 1),
               std::to_string(figure.messages));
}

}  // namespace

TAVIMOR_FUZZ_TARGET(base_figures) {
  std::vector<std::string_view> parts = fuzz::splitParts(data, 8);
  test::MemoryFileSystem fs;
  if (parts[0] == "jam") jamCase(fs, parts);
  if (parts[0] == "squish") squishCase(fs, parts);
  if (parts[0] == "msg") msgCase(fs, parts);
}
