// The scripted keyboard of the tests.
#include "support/fakes.h"

#include <map>

#include "platform/code_pages.h"

namespace tavimor {

// Turns key scripts into key codes and hands them to the program press by press. parseKeys
// translates a script; type queues one press for each key, while typeAhead puts all its keys into
// a single press. readKey takes keys off the front press, and a press read to its end stays queued
// until the next readKey or keyWaiting drops it. presses_ and ahead_ must therefore grow and
// shrink together, and started_ belongs to the front press alone.
std::vector<int> parseKeys(std::string_view keys) {
  static const std::map<std::string, int> named = {
      {"up", kKeyUp},
      {"down", kKeyDown},
      {"left", kKeyLeft},
      {"right", kKeyRight},
      {"pgup", kKeyPgUp},
      {"pgdn", kKeyPgDn},
      {"home", kKeyHome},
      {"end", kKeyEnd},
      {"ctrl-pgup", kKeyCtrlPgUp},
      {"ctrl-pgdn", kKeyCtrlPgDn},
      {"ins", kKeyIns},
      {"del", kKeyDel},
      {"f1", kKeyF1},
      {"f10", kKeyF10},
      {"esc", kKeyEsc},
      {"enter", kKeyEnter},
      {"backspace", kKeyBackspace},
      {"ctrl-a", kKeyCtrlA},
      {"ctrl-z", kKeyCtrlZ},
  };
  std::vector<int> presses;
  std::u32string text = decodeText(keys, CodePage::Utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'<') {
      std::size_t close = text.find(U'>', i);
      if (close != std::u32string::npos) {
        // A name not in the table is no error: the '<' and what follows are typed as they stand,
        // so "<x>" gives three presses.
        auto it = named.find(encodeText(text.substr(i + 1, close - i - 1), CodePage::Cp437));
        if (it != named.end()) {
          presses.push_back(it->second);
          i = close;
          continue;
        }
      }
    }
    // As the terminal's key decoder gives a character: its code-page-437 byte,
    // else its character key.
    int code = unicodeToCp437(text[i]);
    presses.push_back(code >= 0 ? code : characterKey(text[i]));
  }
  return presses;
}

void ScriptedKeyboard::type(std::string_view keys) {
  for (int key : parseKeys(keys)) press(key);
}

void ScriptedKeyboard::press(int key) {
  presses_.push_back({key});
  ahead_.push_back(false);
}

void ScriptedKeyboard::typeAhead(std::string_view keys) {
  std::vector<int> keysAhead = parseKeys(keys);
  presses_.emplace_back(keysAhead.begin(), keysAhead.end());
  ahead_.push_back(true);
}

void ScriptedKeyboard::dropReadPress() {
  if (presses_.empty() || !presses_.front().empty()) return;
  presses_.pop_front();
  ahead_.pop_front();
  // The next press has not arrived yet, so readKey must call onWait for it again.
  started_ = false;
}

int ScriptedKeyboard::readKey() {
  dropReadPress();
  if (presses_.empty()) throw KeyboardDry();
  if (!started_) {
    started_ = true;  // a new key press arrives now
    if (onWait) onWait();
  }
  int key = presses_.front().front();
  presses_.front().pop_front();
  return key;
}

bool ScriptedKeyboard::keyWaiting() {
  dropReadPress();
  // A press from type counts as waiting only once readKey has begun it; one typed ahead counts as
  // soon as it is at the front.
  return !presses_.empty() && (started_ || ahead_.front());
}

bool ScriptedKeyboard::empty() const {
  for (const auto& p : presses_)
    if (!p.empty()) return false;
  return true;
}

}  // namespace tavimor
