#include "platform/keyboard.h"

namespace tavimor {

int readKeyCode(Keyboard& keyboard) {
  int code = keyboard.readKey();
  if (keyboard.keyWaiting()) code = keyboard.readKey();
  return code;
}

}  // namespace tavimor
