// Signal handlers and the exit hook that hand the terminal back. Everything a
// handler touches is prepared beforehand in static storage, and the handlers
// only use async-signal-safe calls (tcsetattr, write, _exit).
#include "platform/tty_guard.h"

#include "platform/termination.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tavimor::tty {

namespace {

// Keeps the saved input mode and two reset strings in globals, where restoreNow finds them on a
// signal, at exit or when the program calls it. installGuards fills them before it installs the
// handlers, and setTaken then selects the string that applies. SIGWINCH and SIGTSTP only set a
// flag and wake a pipe; the program collects them later through takeResize and takeStop.
constexpr std::size_t kResetCapacity = 512;

struct ResetString {
  char bytes[kResetCapacity];
  std::size_t length;
};

ResetString gCursorReset{};
ResetString gScreenReset{};
termios gSavedMode{};
volatile sig_atomic_t gHaveSavedMode = 0;
volatile sig_atomic_t gTaken = static_cast<int>(Taken::kNothing);
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gStopAsked = 0;
int gResizePipe[2] = {-1, -1};
bool gInstalled = false;

void writeAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

void store(ResetString& target, const std::string& text) {
  // Text past 512 bytes is dropped; the length is kept because no terminating zero is copied.
  target.length = text.size() < kResetCapacity ? text.size() : kResetCapacity;
  std::memcpy(target.bytes, text.data(), target.length);
}

// How the screen ends on a signal: the terminal handed back; SIGINT shows
// "^C" and ends with 255, the others with 128 + signal.
int screenLastWords(int sig) {
  // Restoring comes first so that "^C" follows the reset string instead of landing on the full
  // screen. SIGTERM (15) returns 143.
  restoreNow();
  if (sig == SIGINT) writeAll(STDOUT_FILENO, "^C\n", 3);
  return sig == SIGINT ? 255 : 128 + sig;
}

extern "C" void onResize(int sig) {
  // The write below may change errno, which the interrupted code may be about to test.
  int savedErrno = errno;
  if (sig == SIGTSTP)
    gStopAsked = 1;
  else
    gResized = 1;
  if (gResizePipe[1] >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(gResizePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

void restoreAtExit() {
  if (gTaken != static_cast<int>(Taken::kNothing)) restoreNow();
  gTaken = static_cast<int>(Taken::kNothing);
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = sig == SIGWINCH || sig == SIGTSTP ? SA_RESTART : 0;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void installGuards(const std::string& cursorReset, const std::string& screenReset) {
  store(gCursorReset, cursorReset);
  store(gScreenReset, screenReset);
  // A later call only replaces the strings: reading the mode again could save one the program has
  // since changed.
  if (gInstalled) return;
  gInstalled = true;
  if (::isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &gSavedMode) == 0) gHaveSavedMode = 1;
  if (::pipe2(gResizePipe, O_NONBLOCK | O_CLOEXEC) != 0) gResizePipe[0] = gResizePipe[1] = -1;
  installTerminationHandlers(screenLastWords);
  handle(SIGWINCH, onResize);
  handle(SIGTSTP, onResize);
  std::atexit(restoreAtExit);
}

void setTaken(Taken taken) { gTaken = static_cast<int>(taken); }

int resizeFd() { return gResizePipe[0]; }

bool takeResize() {
  // Drained before the flag is read: the other way round, a signal in between could lose its byte
  // while its flag stayed set, and no poll would wake for it. A SIGTSTP byte goes too, but
  // takeStop has its own flag.
  if (gResizePipe[0] >= 0) {
    char buffer[64];
    while (::read(gResizePipe[0], buffer, sizeof buffer) > 0) {
    }
  }
  bool resized = gResized != 0;
  gResized = 0;
  return resized;
}

bool takeStop() {
  bool asked = gStopAsked != 0;
  gStopAsked = 0;
  return asked;
}

void stopProcess() {
  struct sigaction byDefault {
  }, ours{};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  // With onResize still in place the signal would only be noted, so the default action is set for
  // the stop and the handler put back afterwards.
  sigaction(SIGTSTP, &byDefault, &ours);
  // The whole process group stops, as a shell's job does.
  ::kill(0, SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  gStopAsked = 0;
}

// With kNothing only the input mode is set, which is what handBack needs after it has written the
// resets itself.
void restoreNow() {
  if (gHaveSavedMode) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedMode);
  if (gTaken == static_cast<int>(Taken::kScreen)) {
    writeAll(STDOUT_FILENO, gScreenReset.bytes, gScreenReset.length);
  } else if (gTaken == static_cast<int>(Taken::kCursor)) {
    writeAll(STDOUT_FILENO, gCursorReset.bytes, gCursorReset.length);
  }
}

}  // namespace tavimor::tty
