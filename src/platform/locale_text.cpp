// Encoding text for the locale through the C library's own tables.
#include "platform/locale_text.h"

#include <climits>
#include <cwchar>

namespace tavimor {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string inLocaleEncoding(std::u32string_view text) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (char32_t c : text) {
    std::size_t n = isControl(c) ? static_cast<std::size_t>(-1)
                                 : std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (n == static_cast<std::size_t>(-1)) {
      out += '?';
      state = std::mbstate_t{};
      continue;
    }
    out.append(bytes, n);
  }
  return out;
}

}  // namespace tavimor
