// Front coding: the bytes shared with the text before, as a variable-length
// number, then the rest.
#include "platform/front_coded_texts.h"

#include <algorithm>
#include <new>

namespace tavimor {

void FrontCodedTexts::append(std::string_view text) {
  // The starts are 32 bits wide.
  if (bytes_.size() + text.size() + 10 > 0xFFFFFFFFu) throw std::bad_alloc();
  std::size_t shared = 0;
  if (starts_.size() % kWholeEvery != 0) {
    std::size_t most = std::min(last_.size(), text.size());
    while (shared < most && last_[shared] == text[shared]) ++shared;
  }
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  for (std::size_t n = shared; ; n >>= 7) {
    bytes_ += static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
    if (n < 0x80) break;
  }
  bytes_.append(text.substr(shared));
  last_.assign(text);
}

std::string FrontCodedTexts::at(std::size_t i) const {
  std::string text;
  for (std::size_t k = i - i % kWholeEvery; k <= i; ++k) {
    std::size_t p = starts_.at(k);
    std::size_t end = k + 1 < starts_.size() ? starts_[k + 1] : bytes_.size();
    std::size_t shared = 0;
    for (int shift = 0;; shift += 7) {
      auto byte = static_cast<unsigned char>(bytes_[p++]);
      shared |= static_cast<std::size_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) break;
    }
    text.resize(shared);
    text.append(bytes_, p, end - p);
  }
  return text;
}

void FrontCodedTexts::shrink() {
  bytes_.shrink_to_fit();
  starts_.shrink_to_fit();
}

}  // namespace tavimor
