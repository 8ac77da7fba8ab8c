// Pieced text: runs of the source joined where they meet, own bytes copied.
#include "platform/pieced_text.h"

#include <cstdint>

namespace tavimor {

// Keeps a text as a list of pieces, each an offset and size in either the shared source or own_,
// which holds the copied bytes. append first looks for the bytes by address in the source, then
// compares them with what follows the last run, and copies them only if both fail. Offsets stay
// right when own_ grows and moves its buffer; pieces turns them into views on demand. The address
// check subtracts only after at is known not to lie before begin, so the unsigned difference
// cannot wrap.
std::size_t PiecedText::offsetInSource(std::string_view bytes) const {
  if (!source_) return std::string_view::npos;
  auto begin = reinterpret_cast<std::uintptr_t>(source_->data());
  auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
  if (at < begin || at - begin > source_->size() || bytes.size() > source_->size() - (at - begin))
    return std::string_view::npos;
  return at - begin;
}

std::string joinPieces(std::span<const std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

PiecedText::PiecedText(std::string text)
    : PiecedText(whole(std::make_shared<const std::string>(std::move(text)))) {}

PiecedText PiecedText::whole(std::shared_ptr<const std::string> text) {
  PiecedText pieced(std::move(text));
  // A view of the source itself is found at offset 0, so nothing is copied; text must not be null.
  pieced.append(*pieced.source_);
  return pieced;
}

PiecedText& PiecedText::append(std::string_view bytes) {
  // Keeps empty pieces out of the list.
  if (bytes.empty()) return *this;
  size_ += bytes.size();
  Piece* last = pieces_.empty() ? nullptr : &pieces_.back();
  std::size_t at = offsetInSource(bytes);
  if (at == std::string_view::npos && last && !last->own) {
    // The same bytes as the source holds next: its run goes on.
    std::size_t next = last->at + last->size;
    // After a run of 0 to 3 in "one\r\ntwo", a literal "\r\n" matches at 3 and the run grows to 5.
    // Near the end substr gives fewer bytes, which then compare unequal.
    if (std::string_view(*source_).substr(next, bytes.size()) == bytes) at = next;
  }
  if (at != std::string_view::npos) {
    // A gap or a step back in the source starts a new piece.
    if (last && !last->own && last->at + last->size == at)
      last->size += bytes.size();
    else
      pieces_.push_back({false, at, bytes.size()});
    return *this;
  }
  // Own bytes go at the end of own_, so an own last piece ends there.
  if (last && last->own)
    last->size += bytes.size();
  else
    pieces_.push_back({true, own_.size(), bytes.size()});
  // Comes after the new piece has taken own_.size() as its start.
  own_.append(bytes);
  return *this;
}

std::vector<std::string_view> PiecedText::pieces() const {
  std::vector<std::string_view> views;
  views.reserve(pieces_.size());
  for (const Piece& p : pieces_)
    views.push_back(std::string_view(p.own ? own_ : *source_).substr(p.at, p.size));
  return views;
}

std::string PiecedText::joined() const { return joinPieces(pieces()); }

}  // namespace tavimor
