// Text laid out as pieces: runs of a text read before, which are not copied,
// and bytes of its own. A large file rewritten with a few lines changed is
// written from the file as read, around the changes.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavimor {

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

  /// Appends bytes. Bytes that lie in the source are not copied, nor are
  /// bytes equal to those that follow the last piece taken from it there
  /// (a line end written as the file has it).
  PiecedText& append(std::string_view bytes);
  PiecedText& operator+=(std::string_view bytes) { return append(bytes); }

  std::size_t size() const { return size_; }
  /// The pieces in order; valid while this text is neither changed nor dropped.
  std::vector<std::string_view> pieces() const;
  /// The whole text in one string.
  std::string joined() const;

 private:
  struct Piece {
    bool own;  // in own_, else in source_
    std::size_t at;
    std::size_t size;
  };

  // Where bytes start in the source, or npos when they do not lie wholly in it.
  std::size_t offsetInSource(std::string_view bytes) const;

  std::shared_ptr<const std::string> source_;
  std::string own_;
  std::vector<Piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace tavimor
