// Fuzz target: the code pages. The input's bytes are read in every page and
// written into every other; its 3-byte groups also stand for code points of
// any value, written into every page. Nothing throws; a single-byte page
// gives its bytes back; a character written into a page and read back is
// itself or '?'; valid UTF-8 comes back as it was, and cut short it keeps
// its characters whole; widths are 0, 1 or 2;
// folding the case twice changes nothing more.
#include "platform/code_pages.h"

#include "fuzz_target.h"

namespace {

using namespace tavimor;

constexpr CodePage kPages[] = {CodePage::Cp437, CodePage::Cp850,     CodePage::Cp866,
                               CodePage::Koi8R, CodePage::Iso8859_1, CodePage::Iso8859_5,
                               CodePage::Utf8};

bool isScalar(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Each character of after is the one of before at its place, or '?'.
void checkSameOrQuestionMark(const std::u32string& before, const std::u32string& after,
                             const std::string& detail) {
  FUZZ_CHECK(after.size() == before.size(), detail);
  for (std::size_t i = 0; i < before.size(); ++i)
    FUZZ_CHECK(after[i] == before[i] || after[i] == U'?', detail);
}

void checkCharacters(const std::u32string& text, const std::string& detail) {
  for (char32_t c : text) {
    FUZZ_CHECK(isScalar(c), detail);
    int cells = cellWidth(c);
    FUZZ_CHECK(cells >= 0 && cells <= 2, detail);
    FUZZ_CHECK(foldCase(foldCase(c)) == foldCase(c), detail);
  }
  FUZZ_CHECK(cellsOf(text) <= 2 * static_cast<int>(text.size()), detail);
}

void checkRead(std::string_view data, CodePage page) {
  std::string detail = std::string(codePageName(page)) + ": " + fuzz::printable(data);
  std::u32string text = decodeText(data, page);
  checkCharacters(text, detail);
  std::string written = encodeText(text, page);
  if (page != CodePage::Utf8) {
    FUZZ_CHECK(text.size() == data.size(), detail);
    FUZZ_CHECK(written == data, detail);
  } else {
    FUZZ_CHECK(text.size() <= data.size(), detail);
    FUZZ_CHECK(decodeText(written, page) == text, detail);
    if (text.find(U'\uFFFD') == std::u32string::npos) FUZZ_CHECK(written == data, detail);
  }
  std::string_view cut = cutToBytes(data, data.size() / 2, page);
  FUZZ_CHECK(cut.size() <= data.size() / 2 && data.substr(0, cut.size()) == cut, detail);
  if (page == CodePage::Utf8 && text.find(U'\uFFFD') == std::u32string::npos)
    FUZZ_CHECK(decodeText(cut, page) == text.substr(0, decodeText(cut, page).size()), detail);
  for (CodePage to : kPages) {
    std::u32string again = decodeText(recodeText(data, page, to), to);
    checkSameOrQuestionMark(text, again, detail + " to " + codePageName(to));
  }
}

std::u32string codePointsOf(std::string_view data) {
  std::u32string text;
  for (std::size_t i = 0; i + 3 <= data.size(); i += 3)
    text += static_cast<char32_t>(static_cast<unsigned char>(data[i]) << 16 |
                                  static_cast<unsigned char>(data[i + 1]) << 8 |
                                  static_cast<unsigned char>(data[i + 2]));
  return text;
}

void checkWrite(const std::u32string& text, CodePage page) {
  std::string detail = codePageName(page);
  std::u32string back = decodeText(encodeText(text, page), page);
  checkSameOrQuestionMark(text, back, detail);
  if (page == CodePage::Utf8)
    for (std::size_t i = 0; i < text.size(); ++i)
      FUZZ_CHECK(back[i] == text[i] || !isScalar(text[i]), detail);
}

}  // namespace

TAVIMOR_FUZZ_TARGET(code_pages) {
  for (CodePage page : kPages) checkRead(data, page);
  std::u32string text = codePointsOf(data);
  for (CodePage page : kPages) checkWrite(text, page);
  for (std::optional<CodePage> page : {codePageNamed(data), codePageOfKludge(data)})
    if (page) FUZZ_CHECK(codePageNamed(codePageName(*page)) == page, fuzz::printable(data));
}
