// Text laid out as pieces: runs of a text read before, which are not copied,
// and bytes of its own. A large file rewritten with a few lines changed is
// written from the file as read, around the changes: from its content in
// memory, or from the file itself when it was read a part at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_as_read.h"

namespace tavimor {

class FileSystem;
class OutputFile;

/// The pieces one after the other in one string.
std::string joinPieces(std::span<const std::string_view> pieces);

class PiecedText {
 public:
  PiecedText() = default;
  /// Text whose pieces may lie in source, which it keeps.
  explicit PiecedText(std::shared_ptr<const std::string> source) : source_(std::move(source)) {}
  /// The whole of text, kept as it is (not copied).
  explicit PiecedText(std::string text);
  /// The whole of text, which it keeps.
  static PiecedText whole(std::shared_ptr<const std::string> text);
  /// Text whose runs lie in file, which was read a part at a time.
  explicit PiecedText(FileAsRead file) : file_(std::move(file)) {}

  /// Appends bytes. Bytes that lie in the source are not copied, nor are
  /// bytes equal to those that follow the last piece taken from it there
  /// (a line end written as the file has it).
  PiecedText& append(std::string_view bytes);
  PiecedText& operator+=(std::string_view bytes) { return append(bytes); }
  /// Appends the bytes [at, at + size) of the file its runs lie in; the runs
  /// come in the file's order, one after another.
  PiecedText& appendRun(std::uint64_t at, std::uint64_t size);

  std::size_t size() const { return size_; }
  /// The file its runs lie in; null when they lie in memory.
  const FileAsRead* file() const { return file_ ? &*file_ : nullptr; }
  /// The pieces in order, for a text whose runs lie in memory; valid while
  /// this text is neither changed nor dropped.
  std::vector<std::string_view> pieces() const;
  /// The whole text in one string, for a text whose runs lie in memory.
  std::string joined() const;
  /// Writes the text to out. The runs of a file are copied from fs as it
  /// stands, which must be as it was read: else RuntimeError (what was
  /// written is worth nothing).
  void writeTo(FileSystem& fs, OutputFile& out) const;
  /// The same pieces of the same text read before, or (in memory) the same bytes.
  bool operator==(const PiecedText& other) const;

 private:
  struct Piece {
    bool own;  // in own_, else in source_
    std::size_t at;
    std::size_t size;
  };

  // Where bytes start in the source, or npos when they do not lie wholly in it.
  std::size_t offsetInSource(std::string_view bytes) const;
  // writeTo for a text whose runs lie in file_.
  void writeFromFile(FileSystem& fs, OutputFile& out) const;

  std::shared_ptr<const std::string> source_;
  std::optional<FileAsRead> file_;
  std::string own_;
  std::vector<Piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace tavimor
