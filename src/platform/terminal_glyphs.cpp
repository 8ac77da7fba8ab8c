// The stand-ins for characters a terminal's encoding lacks, and the
// characters of a single-byte encoding's bytes.
#include "platform/terminal_glyphs.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

namespace tavimor {

namespace {

// The terminal's line-drawing characters (ACS letters) that stand in for the
// box-drawing, shade and block characters of code page 437 and a few signs.
struct LineDrawing {
  char32_t c;
  char acs;
};
constexpr LineDrawing kLineDrawing[] = {
    // single lines: ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼
    {0x2500, 'q'},
    {0x2502, 'x'},
    {0x250C, 'l'},
    {0x2510, 'k'},
    {0x2514, 'm'},
    {0x2518, 'j'},
    {0x251C, 't'},
    {0x2524, 'u'},
    {0x252C, 'w'},
    {0x2534, 'v'},
    {0x253C, 'n'},
    // double and mixed lines: ═ ║, then the corners, tees and crosses in threes
    {0x2550, 'q'},
    {0x2551, 'x'},
    {0x2552, 'l'},
    {0x2553, 'l'},
    {0x2554, 'l'},
    {0x2555, 'k'},
    {0x2556, 'k'},
    {0x2557, 'k'},
    {0x2558, 'm'},
    {0x2559, 'm'},
    {0x255A, 'm'},
    {0x255B, 'j'},
    {0x255C, 'j'},
    {0x255D, 'j'},
    {0x255E, 't'},
    {0x255F, 't'},
    {0x2560, 't'},
    {0x2561, 'u'},
    {0x2562, 'u'},
    {0x2563, 'u'},
    {0x2564, 'w'},
    {0x2565, 'w'},
    {0x2566, 'w'},
    {0x2567, 'v'},
    {0x2568, 'v'},
    {0x2569, 'v'},
    {0x256A, 'n'},
    {0x256B, 'n'},
    {0x256C, 'n'},
    // blocks as the block, shades as the checker board, the square as the bullet
    {0x2580, '0'},
    {0x2584, '0'},
    {0x2588, '0'},
    {0x258C, '0'},
    {0x2590, '0'},
    {0x2591, 'a'},
    {0x2592, 'a'},
    {0x2593, 'a'},
    {0x25A0, '~'},
    // signs: £ ° ± · π ← ↑ → ↓ ∙ ≤ ≥
    {0x00A3, '}'},
    {0x00B0, 'f'},
    {0x00B1, 'g'},
    {0x00B7, '~'},
    {0x03C0, '{'},
    {0x2190, ','},
    {0x2191, '-'},
    {0x2192, '+'},
    {0x2193, '.'},
    {0x2219, '~'},
    {0x2264, 'y'},
    {0x2265, 'z'},
};

}  // namespace

bool localeShows(char32_t c, int cells) {
  if (c < 0x80) return true;
  auto wc = static_cast<wchar_t>(c);
  if (::wcwidth(wc) != cells) return false;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<std::size_t>(-1);
}

char lineDrawingOf(char32_t c) {
  for (const LineDrawing& l : kLineDrawing)
    if (l.c == c) return l.acs;
  return 0;
}

std::optional<std::array<char32_t, 128>> localeHighBytes() {
  if (MB_CUR_MAX != 1) return std::nullopt;
  std::array<char32_t, 128> high{};
  bool any = false;
  for (int byte = 128; byte <= 255; ++byte) {
    std::wint_t c = std::btowc(byte);
    if (c == WEOF) continue;
    high[static_cast<std::size_t>(byte - 128)] = static_cast<char32_t>(c);
    any = true;
  }
  if (!any) return std::nullopt;
  return high;
}

}  // namespace tavimor
