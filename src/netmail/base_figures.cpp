// Figures of JAM and Squish bases and *.MSG folders.
#include "netmail/base_figures.h"

#include <variant>

#include "config/base_kinds.h"
#include "netmail/binary_fields.h"
#include "netmail/jam_layout.h"
#include "netmail/message_base.h"
#include "netmail/squish_layout.h"
#include "netmail/stored_message.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

BaseFigure without(FigureProblem problem, std::string detail) {
  BaseFigure figure;
  figure.problem = problem;
  figure.detail = std::move(detail);
  return figure;
}

// Why name cannot be read as a file of a base: missing (unless it may be),
// or something else than a regular file; nothing when it can.
std::optional<BaseFigure> unusable(const FileFacts& facts, const std::string& name,
                                   bool mayBeMissing) {
  if (facts.kind == FileKind::Missing && !mayBeMissing)
    return without(FigureProblem::NoBase, name + " is missing");
  if (facts.kind == FileKind::Directory || facts.kind == FileKind::Other)
    return without(FigureProblem::NotAFile, name + " is no regular file");
  return std::nullopt;
}

// The whole index name; "" when there is none.
std::string wholeIndex(PartReader& parts, const std::string& name, const FileFacts& facts) {
  if (facts.kind == FileKind::Missing) return "";
  std::unique_ptr<ReadOnlyFile> index = parts.open(name);
  if (index->size() > kMaxIndexBytes) throw DamagedBase("The index is larger than 64 MiB.");
  return index->readAt(0, static_cast<std::size_t>(index->size()));
}

// The header offset of JAM index entry i; kNoHeader for one that refers to none.
std::uint32_t jamOffset(std::string_view index, std::size_t i) {
  return get32(index, i * jam::kIndexEntrySize + 4);
}

// The entries that refer to a header, each checked to lie inside the header file.
long jamEntries(std::string_view index, std::uint64_t headerSize) {
  long count = 0;
  for (std::size_t i = 0; i < index.size() / jam::kIndexEntrySize; ++i) {
    std::uint32_t offset = jamOffset(index, i);
    if (offset == jam::kNoHeader) continue;
    if (offset < jam::kBaseHeaderSize || offset + std::uint64_t{jam::kFixedHeaderSize} > headerSize)
      throw DamagedBase("An index entry points outside the message headers.");
    ++count;
  }
  return count;
}

// The newest message that is not deleted, among the last kNewestLookBack
// ones; the deleted ones passed over are no longer counted.
void findJamNewest(BaseFigure& figure, std::string_view index, ReadOnlyFile& headers) {
  std::size_t looked = 0;
  for (std::size_t i = index.size() / jam::kIndexEntrySize; i-- > 0 && looked < kNewestLookBack;) {
    std::uint32_t offset = jamOffset(index, i);
    if (offset == jam::kNoHeader) continue;
    ++looked;
    std::string fixed = headers.readAt(offset, jam::kFixedHeaderSize);
    jam::MessageHeader h = jam::readFixedHeader(fixed, offset, headers.size());
    if (h.attribute & jam::kJamDeleted) {
      --figure.messages;
      continue;
    }
    if (h.dateWritten != 0) figure.newest = dateAfter1970(h.dateWritten);
    return;
  }
}

BaseFigure jamFigure(PartReader& parts, const std::string& path) {
  std::string headerName = path + kJamExtensions.header;
  std::string indexName = path + kJamExtensions.index;
  FileFacts headerFacts = parts.factsOf(headerName), indexFacts = parts.factsOf(indexName);
  if (std::optional<BaseFigure> f = unusable(headerFacts, headerName, false)) return *f;
  if (std::optional<BaseFigure> f = unusable(indexFacts, indexName, true)) return *f;
  std::unique_ptr<ReadOnlyFile> headers = parts.open(headerName);
  jam::checkBaseHeader(headers->readAt(0, jam::kBaseHeaderSize));
  std::string index = wholeIndex(parts, indexName, indexFacts);
  BaseFigure figure;
  figure.messages = jamEntries(index, headers->size());
  findJamNewest(figure, index, *headers);
  return figure;
}

// The index entries of a Squish base, each checked to lie inside the data file.
std::size_t squishEntries(std::string_view index, std::uint64_t dataSize) {
  std::size_t entries = index.size() / squish::kIndexEntrySize;
  for (std::size_t i = 0; i < entries; ++i) {
    std::uint32_t offset = get32(index, i * squish::kIndexEntrySize + squish::kIndexOffsetAt);
    if (offset < squish::kBaseHeaderSize || offset > dataSize ||
        dataSize - offset < squish::kFrameHeaderSize)
      throw DamagedBase("An index entry points outside the data file.");
  }
  return entries;
}

BaseFigure squishFigure(PartReader& parts, const std::string& path) {
  std::string dataName = path + kSquishExtensions.data;
  std::string indexName = path + kSquishExtensions.index;
  FileFacts dataFacts = parts.factsOf(dataName), indexFacts = parts.factsOf(indexName);
  if (std::optional<BaseFigure> f = unusable(dataFacts, dataName, false)) return *f;
  if (std::optional<BaseFigure> f = unusable(indexFacts, indexName, true)) return *f;
  std::unique_ptr<ReadOnlyFile> data = parts.open(dataName);
  squish::BaseHeader header =
      squish::readBaseHeader(data->readAt(0, squish::kBaseHeaderSize), data->size());
  std::string index = wholeIndex(parts, indexName, indexFacts);
  std::size_t entries = squishEntries(index, data->size());
  // A header that counts more than the index holds: the index was cut.
  if (header.numMsg > entries)
    throw DamagedBase("The data file's header counts more messages than the index holds.");
  BaseFigure figure;
  figure.messages = static_cast<long>(entries);
  if (entries == 0) return figure;
  std::uint32_t offset = get32(index, (entries - 1) * squish::kIndexEntrySize);
  squish::readFrame(data->readAt(offset, squish::kFrameHeaderSize), offset, data->size());
  figure.newest = squish::writtenDate(
      data->readAt(std::uint64_t{offset} + squish::kFrameHeaderSize, squish::kXmsgSize));
  return figure;
}

// name inside folder, with the folder's own separator.
std::string inFolder(const std::string& folder, const std::string& name) {
  return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

// The header of the *.MSG file name in folder; nothing when it is no message.
std::optional<StoredMessage> messageHeader(PartReader& parts, const std::string& folder,
                                           const std::string& name) {
  std::string file = inFolder(folder, name);
  if (parts.factsOf(file).kind != FileKind::Regular) return std::nullopt;
  return parseStoredMessage(parts.open(file)->readAt(0, kMessageHeaderSize));
}

// A tosser's high-water mark in 1.msg ("HighWater mark" of CrashMail II),
// which is no message of the area.
bool isHighWaterMark(const std::optional<StoredMessage>& m) {
  if (!m) return false;
  std::string letters;
  for (char c : m->subject)
    if (c != ' ' && c != '-') letters += c;
  return equalsIgnoreCase(letters, "highwatermark");
}

// The names in folder, or why there are none to count.
std::variant<FolderNames, BaseFigure> folderNames(PartReader& parts, const std::string& folder) {
  FileFacts facts = parts.factsOf(folder);
  if (facts.kind == FileKind::Missing)
    return without(FigureProblem::NoBase, folder + " is missing");
  if (facts.kind != FileKind::Directory)
    return without(FigureProblem::NotAFile, folder + " is no folder");
  FolderNames entries = parts.listFolder(folder, kMaxFolderEntries);
  if (entries.more)
    return without(FigureProblem::TooManyFiles,
                   folder + " holds more than " + std::to_string(kMaxFolderEntries) + " entries");
  return entries;
}

BaseFigure msgFigure(PartReader& parts, const std::string& folder) {
  std::variant<FolderNames, BaseFigure> listed = folderNames(parts, folder);
  if (const BaseFigure* problem = std::get_if<BaseFigure>(&listed)) return *problem;
  const FolderNames& entries = std::get<FolderNames>(listed);
  BaseFigure figure;
  long highest = 0;
  const std::string *newest = nullptr, *first = nullptr;
  for (const std::string& name : entries.names) {
    long number = messageNumber(name);
    if (number == 0) continue;
    ++figure.messages;
    if (number == 1) first = &name;
    if (number > highest) {
      highest = number;
      newest = &name;
    }
  }
  if (first && isHighWaterMark(messageHeader(parts, folder, *first))) {
    --figure.messages;
    if (newest == first) return figure;
  }
  if (!newest) return figure;
  std::optional<StoredMessage> m = messageHeader(parts, folder, *newest);
  if (!m) return without(FigureProblem::NotAMessage, *newest);
  figure.newest = parseMessageDate(m->dateTime);
  return figure;
}

MessageDate dateOf(const DateTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

BaseFigure filesFigure(PartReader& parts, const std::string& folder) {
  std::variant<FolderNames, BaseFigure> listed = folderNames(parts, folder);
  if (const BaseFigure* problem = std::get_if<BaseFigure>(&listed)) return *problem;
  BaseFigure figure;
  for (const std::string& name : std::get<FolderNames>(listed).names) {
    FileFacts facts = parts.factsOf(inFolder(folder, name));
    if (facts.kind != FileKind::Regular) continue;
    ++figure.messages;
    if (facts.modified && (!figure.newest || dateOf(*facts.modified) > *figure.newest))
      figure.newest = dateOf(*facts.modified);
  }
  return figure;
}

// A base's own faults and the disk's, as the reasons of a figure.
template <typename Read>
BaseFigure guarded(Read read) {
  try {
    return read();
  } catch (const DamagedBase& e) {
    return without(FigureProblem::Damaged, e.what());
  } catch (const RuntimeError& e) {
    return without(FigureProblem::Unreadable, e.what());
  }
}

}  // namespace

BaseFigure readBaseFigure(PartReader& parts, NetmailKind kind, const std::string& path) {
  return guarded([&] {
    switch (kind) {
      case NetmailKind::Jam:
        return jamFigure(parts, path);
      case NetmailKind::Squish:
        return squishFigure(parts, path);
      case NetmailKind::Msg:
        break;
    }
    return msgFigure(parts, path);
  });
}

BaseFigure readFolderFigure(PartReader& parts, const std::string& folder) {
  return guarded([&] { return filesFigure(parts, folder); });
}

}  // namespace tavimor
