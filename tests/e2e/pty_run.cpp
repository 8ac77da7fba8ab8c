// The pseudo-terminal run: forkpty, the program's output fed into libvterm,
// its screen read back cell by cell.
#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace tavimor::e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuietMs = 100;  // a pause in the output that ends a frame

// Fractions of a second count down to the millisecond: 2.5 gives 2500 ms from now on the steady
// clock, which a change of the system time cannot move.
Clock::time_point deadline(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
}

// Never negative: poll takes a negative timeout as "wait for ever", so a deadline already past
// must come out as 0.
int msUntil(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// ANSI colour index back to the DOS colour of the same name.
int dosColour(const VTermColor& colour, bool foreground) {
  // -1 stands for the terminal's default colour, -2 below for one outside the 16 indexed colours,
  // so neither can equal a DOS colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return -2;
  // ANSI and DOS swap red with blue and yellow with cyan; bit 3, the bright half, is carried over.
  // ANSI 9 (bright red): 9 & 7 = 1 gives 4, plus 8 makes 12.
  static constexpr int kDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDos[colour.indexed.idx & 7] + (colour.indexed.idx & 8);
}

}  // namespace

// A text of blanks only becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A variable that is set but empty counts as not set.
std::string programPath() {
  const char* override = std::getenv("TAVIMOR_E2E_BINARY");
  return override && *override ? override : TAVIMOR_BINARY;
}

// The cell's code point as UTF-8, so that tests can search for plain string literals: U+00E4 takes
// the two-byte branch and gives C3 A4.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

PtyRun::PtyRun(const std::string& dir, int rows, int columns, const std::string& term,
               const std::vector<std::string>& args, const std::string& programToRun,
               const std::string& locale)
    : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(
      vt_,
      [](const char* s, size_t len, void* user) {  // answers to queries go back
        [[maybe_unused]] ssize_t n = ::write(static_cast<PtyRun*>(user)->master_, s, len);
      },
      this);
  screen_ = vterm_obtain_screen(vt_);
  state_ = vterm_obtain_state(vt_);
  // Static because libvterm keeps the pointer, not a copy, for as long as the screen lives. The
  // one slot filled is the change of a terminal property.
  static const VTermScreenCallbacks callbacks = {
      nullptr,
      nullptr,
      nullptr,
      [](VTermProp prop, VTermValue* value, void* user) { return onTermProp(prop, value, user); },
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without a second buffer libvterm refuses the switch to the alternate screen, and altScreen_
  // would never become true.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // execv wants writable char pointers, hence the copy. The argument list is built before the
  // fork, so the child only has to use it.
  std::string program = programToRun;
  std::vector<char*> argv{program.data()};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  startedAt_ = lastOutputAt_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // 126 and 127 are the shell's statuses for a program that could not be started; waitExit hands
    // them on like the program's own.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", term.c_str(), 1);
    ::setenv("LC_ALL", locale.c_str(), 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// An empty status_ means the child has not been reaped, so pid_ is still its own. The blocking
// reap after the kill leaves no zombie behind.
PtyRun::~PtyRun() {
  if (!status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

// Returning 1 accepts the change; libvterm stores a property's new value only then.
int PtyRun::onTermProp(int prop, void* value, void* user) {
  auto* self = static_cast<PtyRun*>(user);
  auto* v = static_cast<VTermValue*>(value);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = v->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = v->boolean != 0;
  return 1;
}

// When the pseudo-terminal takes no more input, the output is pumped before the next try: a
// program blocked on writing its screen would otherwise never get to read its keys. On other
// errors the rest of the bytes is dropped.
void PtyRun::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pump(10);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The function gets each chunk as it was read, so a character may be split between two calls. Only
// the emulator sees its result; output_ keeps the raw bytes.
void PtyRun::recodeOutput(std::function<std::string(std::string_view)> recode) {
  recode_ = std::move(recode);
}

// Once the child is reaped its pid may belong to another process, so nothing is sent.
void PtyRun::signal(int sig) {
  if (!status_) ::kill(pid_, sig);
}

void PtyRun::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes first: the ioctl after it makes the kernel send SIGWINCH, and the redraw
  // that follows must meet the new size.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Takes what the program wrote within timeoutMs; false when nothing came.
bool PtyRun::pump(int timeoutMs) {
  // After the end of the output only the exit status can still be missing, so there is no wait
  // here.
  if (eof_) {
    reap(false);
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0) {
    reap(false);
    return false;
  }
  bool any = false;
  char buffer[4096];
  // The master is non-blocking, so this reads until EAGAIN says that it is drained for now.
  for (;;) {
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      lastOutputAt_ = Clock::now();
      std::string_view chunk(buffer, static_cast<std::size_t>(n));
      output_.append(chunk);
      std::string shown = recode_ ? recode_(chunk) : std::string(chunk);
      vterm_input_write(vt_, shown.data(), shown.size());
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) eof_ = true;  // EIO: the program is gone
    break;
  }
  reap(false);
  return any;
}

// Takes the exit status once; later calls return at once. wait4 also gives the peak memory, in KiB
// on Linux. A death by signal is reported as the shell does: SIGKILL gives 128 + 9 = 137.
void PtyRun::reap(bool block) {
  if (status_ || pid_ <= 0) return;
  int raw = 0;
  rusage usage{};
  if (::wait4(pid_, &raw, block ? 0 : WNOHANG, &usage) != pid_) return;
  peakRssKiB_ = usage.ru_maxrss;
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The condition must still hold once the output has paused, so that a frame
// caught half written does not count.
bool PtyRun::waitUntil(const std::function<bool()>& done, double seconds) {
  auto end = deadline(seconds);
  for (;;) {
    if (done()) {
      // At least 0.1 s, even when the condition came true right at the deadline; with no time left
      // settle would return without looking for a pause.
      settle(kQuietMs, std::max(0.1, msUntil(end) / 1000.0));
      if (done()) return true;
    }
    // Gives up early only when the program is reaped and its output read to the end, since the
    // last bytes may still bring the text.
    if (Clock::now() >= end || (eof_ && status_)) return false;
    pump(std::min(msUntil(end), 50));
  }
}

bool PtyRun::waitForText(std::string_view text, double seconds) {
  return waitUntil([&] { return screen().find(text) != std::string::npos; }, seconds);
}

// Returns at the first stretch of quietMs without output; a program that never pauses is left
// after the given seconds.
void PtyRun::settle(int quietMs, double seconds) {
  auto end = deadline(seconds);
  while (Clock::now() < end && !(eof_ && status_)) {
    if (!pump(std::min(quietMs, msUntil(end)))) return;
  }
}

std::optional<int> PtyRun::waitExit(double seconds) {
  auto end = deadline(seconds);
  while (!(status_ && eof_) && Clock::now() < end) pump(std::min(msUntil(end), 50));
  // The deadline can pass with the program gone but the terminal not yet at its end.
  if (status_ && !eof_) pump(0);  // what is left in the pseudo-terminal
  if (!status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
    // A program that had to be killed gives no value, not 137, so a hang is told apart from an
    // exit.
    return std::nullopt;
  }
  return status_;
}

// Columns and rows count from 1, as in the terminal's own cursor addressing; libvterm counts from
// 0. A place off the screen gives 0, as does an empty cell.
char32_t PtyRun::charAt(int x, int y) const {
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell)) return 0;
  return cell.chars[0];
}

// Both ends are included, and empty cells become blanks so that columns keep their places: 8 to 73
// gives 66 cells.
std::string PtyRun::text(int x1, int x2, int y) const {
  std::string out;
  for (int x = x1; x <= x2; ++x) {
    char32_t cp = charAt(x, y);
    out += utf8(cp == 0 ? U' ' : cp);
  }
  return out;
}

std::string PtyRun::row(int y) const { return text(1, columns_, y); }

std::string PtyRun::screen() const {
  std::string out;
  // The newline after each row means that a text folded over two rows is not found by waitForText.
  for (int y = 1; y <= rows_; ++y) out += row(y) + "\n";
  return out;
}

// The colour as it was set: reverse video is not applied here, so ask reverseAt as well.
int PtyRun::fgAt(int x, int y) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  return dosColour(cell.fg, true);
}

int PtyRun::bgAt(int x, int y) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  return dosColour(cell.bg, false);
}

bool PtyRun::boldAt(int x, int y) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  return cell.attrs.bold != 0;
}

bool PtyRun::reverseAt(int x, int y) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  return cell.attrs.reverse != 0;
}

// Looks at the pen, the attributes the next character would get, not at a cell. A colour chosen by
// index does not count as reset, even if it looks like the default.
bool PtyRun::penReset() const {
  VTermValue value;
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK,
                         VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
    vterm_state_get_penattr(state_, attr, &value);
    if (value.number != 0) return false;
  }
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

void useNetmailFolder(const std::string& dir) {
  // Appends to the configuration; the leading line end closes a last line that has none.
  std::ofstream(dir + "/tavimor.cfg", std::ios::app)
      << "\r\nNETMAIL netmail\r\nNETMAILTYPE MSG\r\n";
}

}  // namespace tavimor::e2e
