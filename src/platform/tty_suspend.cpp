// Ctrl+Z on the real terminal: the terminal handed back, the process stopped,
// and once continued the terminal taken again and the console shown whole.
#include "platform/tty_guard.h"
#include "platform/tty_state.h"

namespace tavimor {

void TtyTerminal::suspend() {
  Impl& t = *impl_;
  if (!t.screen) return tty::stopProcess();
  t.leaveCurses();
  t.handBack();
  tty::stopProcess();
  // Continued: the terminal is ours again, whatever the shell did with it.
  tty::setTaken(tty::Taken::kScreen);
  reset_prog_mode();
  curs_set(0);
  tty::takeResize();
  t.checkSize();
}

}  // namespace tavimor
