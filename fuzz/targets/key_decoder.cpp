// Fuzz target: the key decoder. The first byte stands for "no further byte
// came in time" wherever it occurs in the rest, which is fed as terminal
// input. Only the documented codes come out: key bytes 1 to 255, Ctrl+Break,
// the extended keys the decoder knows, and character keys of characters code
// page 437 lacks (no control, no surrogate).
#include "platform/key_decoder.h"

#include <set>

#include "fuzz_target.h"
#include "platform/code_pages.h"
#include "platform/keyboard.h"

namespace {

const std::set<int> kExtendedKeys = {tavimor::kKeyF1,       tavimor::kKeyF10,     tavimor::kKeyHome,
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
  for (int key : keys) {
    if (tavimor::isExtendedKey(key)) {
      FUZZ_CHECK(kExtendedKeys.count(key) != 0, "unknown extended key " + std::to_string(key));
    } else if (tavimor::isCharacterKey(key)) {
      char32_t c = tavimor::keyCharacter(key);
      FUZZ_CHECK(c >= 0xA0 && (c < 0xD800 || c > 0xDFFF) && tavimor::unicodeToCp437(c) < 128,
                 "character key " + std::to_string(key));
    } else {
      FUZZ_CHECK(key == KeyDecoder::kCtrlBreak || (key >= 1 && key <= 255), std::to_string(key));
    }
  }
}
