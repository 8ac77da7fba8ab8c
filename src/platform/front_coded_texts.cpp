// Front and back coding: the bytes shared with the start of the text before,
// those shared with its end, and the size of the rest, each as a
// variable-length number, then the rest.
#include "platform/front_coded_texts.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tavimor {

namespace {

void appendNumber(std::string& to, std::size_t n) {
  for (;; n >>= 7) {
    to += static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
    if (n < 0x80) return;
  }
}

std::size_t numberAt(const std::string& from, std::size_t& p) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    auto byte = static_cast<unsigned char>(from[p++]);
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return n;
  }
}

}  // namespace

void FrontCodedTexts::append(std::string_view text) {
  // The places of the whole texts are 32 bits wide.
  if (bytes_.size() + text.size() + 30 > 0xFFFFFFFFu) throw std::bad_alloc();
  std::size_t front = 0, back = 0;
  if (count_ % kWholeEvery == 0) {
    wholeAt_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  } else {
    std::size_t most = std::min(last_.size(), text.size());
    while (front < most && last_[front] == text[front]) ++front;
    while (back < most - front && last_[last_.size() - 1 - back] == text[text.size() - 1 - back])
      ++back;
  }
  std::string_view rest = text.substr(front, text.size() - front - back);
  appendNumber(bytes_, front);
  appendNumber(bytes_, back);
  appendNumber(bytes_, rest.size());
  bytes_.append(rest);
  last_.assign(text);
  ++count_;
}

std::string FrontCodedTexts::at(std::size_t i) const {
  if (i >= count_) throw std::out_of_range("FrontCodedTexts::at");
  std::string text, before;
  std::size_t p = wholeAt_[i / kWholeEvery];
  for (std::size_t k = i - i % kWholeEvery; k <= i; ++k) {
    before.swap(text);
    std::size_t front = numberAt(bytes_, p), back = numberAt(bytes_, p);
    std::size_t size = numberAt(bytes_, p);
    text.assign(before, 0, front);
    text.append(bytes_, p, size);
    text.append(before, before.size() - back, back);
    p += size;
  }
  return text;
}

void FrontCodedTexts::shrink() {
  bytes_.shrink_to_fit();
  wholeAt_.shrink_to_fit();
}

}  // namespace tavimor
