// The key reading rule: a key that is already waiting replaces the one just read.
#include "platform/keyboard.h"

namespace tavimor {

int readKeyCode(Keyboard& keyboard) {
  int code = keyboard.readKey();
  if (keyboard.keyWaiting()) code = keyboard.readKey();
  return code;
}

}  // namespace tavimor
