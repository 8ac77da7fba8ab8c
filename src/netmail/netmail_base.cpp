// JAM and Squish netmail bases on the file system, each through its format.
#include "netmail/netmail_base.h"

#include <stdexcept>

#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"

namespace tavimor {

namespace {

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

// The change of a base's files, under the lock the tossers take on it.
FileChange changeOf(const NetmailArea& area, BaseChange change) {
  FileChange written = writeInPlace(baseMessageName(area, change.number), std::move(change.hidden),
                                    std::move(change.reveal));
  written.lockFile = baseLockFile(area);
  return written;
}

}  // namespace

BaseFiles readBaseFiles(FileSystem& fs, const NetmailArea& area) {
  const BaseFormat& format = baseFormatOf(area.kind);
  // Not made yet: it reads as the empty base that will be made.
  if (!fileExists(fs, area.path + format.kind.locked)) return {area, format.newBase(area.path, 0)};
  return {area, format.read(fs, area.path)};
}

std::vector<BaseMessage> baseMessages(const BaseFiles& files) {
  const BaseFormat& format = baseFormatOf(files.area.kind);
  return namingTheBase(files.area, [&] { return format.messages(files.content); });
}

FileChange appendToBase(const BaseFiles& files, const StoredMessage& message) {
  const BaseFormat& format = baseFormatOf(files.area.kind);
  return changeOf(files.area, namingTheBase(files.area, [&] {
                    return format.append(files.content, files.area.path, message);
                  }));
}

FileChange markReceivedInBase(const BaseFiles& files, long number) {
  const BaseFormat& format = baseFormatOf(files.area.kind);
  BaseChange change = namingTheBase(
      files.area, [&] { return format.markReceived(files.content, files.area.path, number); });
  change.number = number;
  return changeOf(files.area, std::move(change));
}

std::string baseMessageName(const NetmailArea& area, long number) {
  return area.path + "#" + std::to_string(number);
}

std::string baseLockFile(const NetmailArea& area) {
  return area.path + baseFormatOf(area.kind).kind.locked;
}

PendingPlace basePlace(const NetmailArea& area) {
  std::size_t slash = area.path.find_last_of("\\/");
  return {slash == std::string::npos ? "" : area.path.substr(0, slash + 1),
          PendingNames::fresh("TAVBAS", ".$$$")};
}

void makeBaseWhereMissing(FileSystem& fs, Clock& clock, const NetmailArea& area) {
  const BaseFormat& format = baseFormatOf(area.kind);
  BaseContent empty = format.newBase(area.path, static_cast<std::uint32_t>(clock.unixSeconds()));
  const PendingPlace place = basePlace(area);
  for (const NewBaseFile& file : format.newFiles(empty)) {
    std::string name = area.path + file.extension;
    if (fs.kindOf(name) != FileKind::Missing) continue;
    PendingFile pending =
        PendingFile::fresh(fs, place.target + place.pending.stem, place.pending.extension);
    pending.write(file.content);
    pending.moveTo(name);  // one made meanwhile by a tosser stays
  }
}

}  // namespace tavimor
