// JAM and Squish netmail bases on the file system.
#include "netmail/netmail_base.h"

#include <stdexcept>

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

bool isJam(const NetmailArea& area) { return area.kind == NetmailKind::Jam; }

// The content of name, "" when there is no such file.
std::string readIfThere(FileSystem& fs, const std::string& name) {
  return fileExists(fs, name) ? fs.readFile(name) : std::string();
}

RuntimeError damaged(const NetmailArea& area, const std::string& why) {
  return RuntimeError(kReadError, "cannot read message base", area.path, why);
}

// Runs a step of the base formats, their complaints turned into run-time
// errors that name the base.
template <typename Step>
auto namingTheBase(const NetmailArea& area, Step step) {
  try {
    return step();
  } catch (const DamagedBase& e) {
    throw damaged(area, e.what());
  } catch (const std::out_of_range&) {
    throw damaged(area, "the message is no longer there");
  }
}

FileChange changeOf(const NetmailArea& area, BaseChange change) {
  return writeInPlace(baseMessageName(area, change.number), std::move(change.hidden),
                      std::move(change.reveal));
}

}  // namespace

BaseFiles readBaseFiles(FileSystem& fs, const NetmailArea& area) {
  BaseFiles files{area, {}, {}};
  if (!fileExists(fs, baseLockFile(area))) {
    // Not made yet: it reads as the empty base that will be made.
    files.jam = newJamBase(0);
    files.squish = newSquishBase(fileNameOf(area.path));
  } else if (isJam(area)) {
    files.jam.index = readIfThere(fs, area.path + ".jdx");
    files.jam.header = readIfThere(fs, area.path + ".jhr");
    files.jam.text = readIfThere(fs, area.path + ".jdt");
  } else {
    files.squish.index = readIfThere(fs, area.path + ".sqi");
    files.squish.data = readIfThere(fs, area.path + ".sqd");
  }
  return files;
}

std::vector<BaseMessage> baseMessages(const BaseFiles& files) {
  return namingTheBase(files.area, [&] {
    return isJam(files.area) ? readJamBase(files.jam) : readSquishBase(files.squish);
  });
}

FileChange appendToBase(const BaseFiles& files, const StoredMessage& message) {
  return changeOf(files.area, namingTheBase(files.area, [&] {
                    return isJam(files.area)
                               ? appendToJam(files.jam, files.area.path, message)
                               : appendToSquish(files.squish, files.area.path, message);
                  }));
}

FileChange markReceivedInBase(const BaseFiles& files, long number) {
  BaseChange change = namingTheBase(files.area, [&] {
    return isJam(files.area) ? markJamReceived(files.jam, files.area.path, number)
                             : markSquishReceived(files.squish, files.area.path, number);
  });
  change.number = number;
  return changeOf(files.area, std::move(change));
}

std::string baseMessageName(const NetmailArea& area, long number) {
  return area.path + "#" + std::to_string(number);
}

std::string baseLockFile(const NetmailArea& area) {
  return area.path + (isJam(area) ? ".jhr" : ".sqd");
}

PendingPlace basePlace(const NetmailArea& area) {
  std::size_t slash = area.path.find_last_of("\\/");
  return {slash == std::string::npos ? "" : area.path.substr(0, slash + 1),
          PendingNames::fresh("TAVBAS", ".$$$")};
}

void makeBaseWhereMissing(FileSystem& fs, Clock& clock, const NetmailArea& area) {
  std::vector<std::pair<std::string, std::string>> files;
  if (isJam(area)) {
    JamFiles jam = newJamBase(static_cast<std::uint32_t>(clock.unixSeconds()));
    // CrashMail II takes a base without its lastread file (.jlr) for none and
    // makes it anew, over the messages in the other files.
    files = {{".jdt", jam.text}, {".jdx", jam.index}, {".jlr", ""}, {".jhr", jam.header}};
  } else {
    SquishFiles squish = newSquishBase(fileNameOf(area.path));
    files = {{".sqi", squish.index}, {".sqd", squish.data}};
  }
  const PendingPlace place = basePlace(area);
  for (const auto& [extension, content] : files) {
    std::string name = area.path + extension;
    if (fs.kindOf(name) != FileKind::Missing) continue;
    PendingFile pending =
        PendingFile::fresh(fs, place.target + place.pending.stem, place.pending.extension);
    pending.write(content);
    pending.moveTo(name);  // one made meanwhile by a tosser stays
  }
}

}  // namespace tavimor
