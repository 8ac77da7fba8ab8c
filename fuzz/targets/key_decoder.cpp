// Fuzz target: the key decoder. The first byte stands for "no further byte
// came in time" wherever it occurs in the rest, which is fed as terminal
// input. Only the documented codes come out: key bytes 1 to 255, Ctrl+Break,
// 0 always followed by the scan code of a known key, and character keys of
// characters code page 437 lacks (no control, no surrogate).
#include "platform/key_decoder.h"

#include <set>

#include "fuzz_target.h"
#include "platform/code_pages.h"
#include "platform/keyboard.h"

namespace {

const std::set<int> kScanCodes = {tavimor::kKeyF1,       tavimor::kKeyF10,     tavimor::kKeyHome,
                                  tavimor::kKeyUp,       tavimor::kKeyPgUp,    tavimor::kKeyLeft,
                                  tavimor::kKeyRight,    tavimor::kKeyEnd,     tavimor::kKeyDown,
                                  tavimor::kKeyPgDn,     tavimor::kKeyIns,     tavimor::kKeyDel,
                                  tavimor::kKeyCtrlPgDn, tavimor::kKeyCtrlPgUp};

}  // namespace

TAVIMOR_FUZZ_TARGET(key_decoder) {
  using tavimor::KeyDecoder;
  if (data.empty()) return;
  char pause = data[0];
  KeyDecoder decoder;
  std::vector<int> keys;
  auto take = [&] {
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  };
  for (char c : data.substr(1)) {
    if (c == pause)
      decoder.timeout();
    else
      decoder.feed(static_cast<std::uint8_t>(c));
    take();
  }
  decoder.timeout();
  take();
  FUZZ_CHECK(!decoder.incomplete(), "input still held after the pause");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    int key = keys[i];
    if (key == 0) {
      FUZZ_CHECK(i + 1 < keys.size() && kScanCodes.count(keys[i + 1]) != 0,
                 "0 without a known scan code after it");
      ++i;
    } else {
      if (tavimor::isCharacterKey(key)) {
        char32_t c = tavimor::keyCharacter(key);
        FUZZ_CHECK(c >= 0xA0 && (c < 0xD800 || c > 0xDFFF) && tavimor::unicodeToCp437(c) < 128,
                   "character key " + std::to_string(key));
        continue;
      }
      FUZZ_CHECK(key == KeyDecoder::kCtrlBreak || (key >= 1 && key <= 255), std::to_string(key));
    }
  }
}
