// The JAM and the Squish base format.
#include "netmail/base_format.h"

#include <array>
#include <stdexcept>

#include "platform/probes.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// The content of name, "" when there is no such file.
std::string readIfThere(FileSystem& fs, const std::string& name) {
  // The result does not tell an empty file from a missing one, so a base that is not there reads
  // as one whose files are all empty.
  return fileExists(fs, name) ? fs.readFile(name) : std::string();
}

// The index has to be read first. If a message is appended between two reads, the header and text
// copies then merely hold more than the index refers to; in the opposite order an index entry
// could point past the end of the header copy.
BaseContent readJam(FileSystem& fs, const std::string& path) {
  JamFiles jam;
  jam.index = readIfThere(fs, path + kJamExtensions.index);
  jam.header = readIfThere(fs, path + kJamExtensions.header);
  jam.text = readIfThere(fs, path + kJamExtensions.text);
  return jam;
}

// std::get throws std::bad_variant_access when handed the content of a Squish base, so content and
// format must be of the same kind.
std::vector<NewBaseFile> newJamFiles(const BaseContent& content) {
  const JamFiles& jam = std::get<JamFiles>(content);
  // CrashMail II takes a base without its lastread file for none and makes
  // it anew, over the messages in the other files.
  return {{kJamExtensions.text, jam.text},
          {kJamExtensions.index, jam.index},
          {kJamExtensions.lastRead, ""},
          {kJamExtensions.header, jam.header}};
}

constexpr BaseFormat kJamFormat{
    .kind = kJamKind,
    .read = readJam,
    .newBase = [](const std::string&, std::uint32_t created) -> BaseContent {
      return newJamBase(created);
    },
    .newFiles = newJamFiles,
    .messages = [](const BaseContent& c) { return readJamBase(std::get<JamFiles>(c)); },
    .append = [](const BaseContent& c, const std::string& path,
                 const StoredMessage& m) { return appendToJam(std::get<JamFiles>(c), path, m); },
    .markReceived =
        [](const BaseContent& c, const std::string& path, long number) {
          return markJamReceived(std::get<JamFiles>(c), path, number);
        },
};

BaseContent readSquish(FileSystem& fs, const std::string& path) {
  SquishFiles squish;
  squish.index = readIfThere(fs, path + kSquishExtensions.index);
  squish.data = readIfThere(fs, path + kSquishExtensions.data);
  return squish;
}

std::vector<NewBaseFile> newSquishFiles(const BaseContent& content) {
  const SquishFiles& squish = std::get<SquishFiles>(content);
  return {{kSquishExtensions.index, squish.index}, {kSquishExtensions.data, squish.data}};
}

constexpr BaseFormat kSquishFormat{
    .kind = kSquishKind,
    .read = readSquish,
    .newBase = [](const std::string& path, std::uint32_t) -> BaseContent {
      // A Squish base is made with its own name, without the folders: fido/net gives net. The
      // creation time is ignored here, while the JAM table ignores the path.
      return newSquishBase(fileNameOf(path));
    },
    .newFiles = newSquishFiles,
    .messages = [](const BaseContent& c) { return readSquishBase(std::get<SquishFiles>(c)); },
    .append =
        [](const BaseContent& c, const std::string& path, const StoredMessage& m) {
          return appendToSquish(std::get<SquishFiles>(c), path, m);
        },
    .markReceived =
        [](const BaseContent& c, const std::string& path, long number) {
          return markSquishReceived(std::get<SquishFiles>(c), path, number);
        },
};

// baseFormatOf searches this list, so a new format has to be added here and the size raised with
// it.
constexpr std::array<const BaseFormat*, 2> kFormats{&kJamFormat, &kSquishFormat};

}  // namespace

// The tables live as long as the program, so the reference may be kept. NetmailKind::Msg matches
// no table and ends in the throw.
const BaseFormat& baseFormatOf(NetmailKind kind) {
  for (const BaseFormat* format : kFormats)
    if (format->kind.kind == kind) return *format;
  throw std::invalid_argument("a folder of *.MSG files is no message base");
}

}  // namespace tavimor
