// Keys on the real terminal: bytes read raw from stdin, the sequences of the
// terminal's entry added to the key decoder, resizes and stops noted on the way.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "platform/terminfo_strings.h"
#include "platform/tty_guard.h"
#include "platform/tty_state.h"

namespace tavimor {

namespace {

constexpr int kEscWaitMs = 100;  // a lone ESC is the ESC key after this pause

}  // namespace

void TtyTerminal::Impl::addTerminfoKeys() {
  for (const TerminfoKey& key : terminfoKeys())
    decoder.addSequence(tty::capability(key.capability), key.key);
}

int TtyTerminal::readKey() {
  Impl& t = *impl_;
  for (;;) {
    if (tty::takeStop()) return kKeyCtrlZ;
    if (std::exchange(t.sizeChanged, false) && !t.tooSmall) return kKeyResized;
    while (t.decoder.hasKey()) {
      t.heldSince.reset();
      int key = t.decoder.takeKey();
      if (key == KeyDecoder::kCtrlBreak) throw CtrlBreak();
      if (!t.tooSmall) return key;
      // On the notice only the keys that leave count: the others were typed blind.
      if (key == kKeyEsc || key == 'q' || key == 'Q') throw LeaveAtOnce();
    }
    t.wait(t.decoder.incomplete() ? kEscWaitMs : -1);
  }
}

bool TtyTerminal::keyWaiting() {
  Impl& t = *impl_;
  // A lone ESC is told from the start of a sequence by the pause after it:
  // one held for kEscWaitMs since a look first found it is the ESC key,
  // however often the program looks (a request's wait looks once a second,
  // the screen between the bases it reads far more often).
  if (!t.decoder.hasKey()) t.wait(0);
  auto now = std::chrono::steady_clock::now();
  if (t.decoder.hasKey() || !t.decoder.incomplete()) {
    t.heldSince.reset();
  } else if (!t.heldSince) {
    t.heldSince = now;
  } else if (now - *t.heldSince >= std::chrono::milliseconds(kEscWaitMs)) {
    t.decoder.timeout();
    t.heldSince.reset();
  }
  return t.decoder.hasKey();
}

// Waits up to timeoutMs (-1: no limit) for input or a resize, and takes what
// came; a pause after an unfinished sequence settles it (lone ESC).
void TtyTerminal::Impl::wait(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {tty::resizeFd(), POLLIN, 0}};
  int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) {
    if (errno != EINTR) hangUp();
    return;
  }
  if (ready == 0) {
    if (timeoutMs > 0) decoder.timeout();
    return;
  }
  if (tty::takeResize() && screen) checkSize();
  if (fds[0].revents == 0) return;
  char buffer[256];
  ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    hangUp();
  }
}

// The keyboard is gone (end of input or a read error): no key can ever come,
// so the process ends as on a hang-up.
void TtyTerminal::Impl::hangUp() {
  tty::restoreNow();
  ::_exit(128 + SIGHUP);
}

}  // namespace tavimor
