// The real terminal: ncursesw output of the console (only changed cells),
// raw key input through the key decoder, resize handling and the hand-back.
#include "platform/tty_terminal.h"

// Without the curses macros (timeout, ...) that clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/tty_guard.h"

namespace tavimor {

namespace {

constexpr int kEscWaitMs = 100;  // a lone ESC is the ESC key after this pause
// DOS colour 0..7 to the ANSI colour of the same name.
constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

/// A terminfo string capability without padding marks, "" when absent.
std::string capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

/// Breaks text into lines of at most width characters at blanks.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> wrapped(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::string& last = wrapped.back();
    if (!last.empty() && static_cast<int>(last.size() + 1 + word.size()) > width)
      wrapped.emplace_back();
    if (!wrapped.back().empty()) wrapped.back() += ' ';
    wrapped.back() += word;
    start = end + 1;
  }
  return wrapped;
}

// The terminal's line-drawing characters (ACS letters) that stand in for the
// box-drawing, shade and block characters of code page 437 and a few signs
// where the terminal's encoding lacks them: a line by the directions it goes,
// double lines as single ones.
struct LineDrawing {
  char32_t c;
  char acs;
};
constexpr LineDrawing kLineDrawing[] = {
    // single lines: ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼
    {0x2500, 'q'},
    {0x2502, 'x'},
    {0x250C, 'l'},
    {0x2510, 'k'},
    {0x2514, 'm'},
    {0x2518, 'j'},
    {0x251C, 't'},
    {0x2524, 'u'},
    {0x252C, 'w'},
    {0x2534, 'v'},
    {0x253C, 'n'},
    // double and mixed lines: ═ ║, then the corners, tees and crosses in threes
    {0x2550, 'q'},
    {0x2551, 'x'},
    {0x2552, 'l'},
    {0x2553, 'l'},
    {0x2554, 'l'},
    {0x2555, 'k'},
    {0x2556, 'k'},
    {0x2557, 'k'},
    {0x2558, 'm'},
    {0x2559, 'm'},
    {0x255A, 'm'},
    {0x255B, 'j'},
    {0x255C, 'j'},
    {0x255D, 'j'},
    {0x255E, 't'},
    {0x255F, 't'},
    {0x2560, 't'},
    {0x2561, 'u'},
    {0x2562, 'u'},
    {0x2563, 'u'},
    {0x2564, 'w'},
    {0x2565, 'w'},
    {0x2566, 'w'},
    {0x2567, 'v'},
    {0x2568, 'v'},
    {0x2569, 'v'},
    {0x256A, 'n'},
    {0x256B, 'n'},
    {0x256C, 'n'},
    // blocks as the block, shades as the checker board, the square as the bullet
    {0x2580, '0'},
    {0x2584, '0'},
    {0x2588, '0'},
    {0x258C, '0'},
    {0x2590, '0'},
    {0x2591, 'a'},
    {0x2592, 'a'},
    {0x2593, 'a'},
    {0x25A0, '~'},
    // signs: £ ° ± · π ← ↑ → ↓ ∙ ≤ ≥
    {0x00A3, '}'},
    {0x00B0, 'f'},
    {0x00B1, 'g'},
    {0x00B7, '~'},
    {0x03C0, '{'},
    {0x2190, ','},
    {0x2191, '-'},
    {0x2192, '+'},
    {0x2193, '.'},
    {0x2219, '~'},
    {0x2264, 'y'},
    {0x2265, 'z'},
};

char acsOf(char32_t c) {
  for (const LineDrawing& l : kLineDrawing)
    if (l.c == c) return l.acs;
  return 0;
}

// How the terminal shows a character: itself, a line-drawing character, or '?'.
struct Glyph {
  wchar_t ch;
  attr_t attrs;
};

// Whether the terminal's encoding (the locale's) has c, taking cells cells.
bool showable(char32_t c, int cells) {
  auto wc = static_cast<wchar_t>(c);
  if (::wcwidth(wc) != cells) return false;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wc, &state) != static_cast<std::size_t>(-1);
}

Glyph glyphOf(char32_t c, int cells) {
  if (c < 0x80) return Glyph{static_cast<wchar_t>(c), A_NORMAL};
  if (showable(c, cells)) return Glyph{static_cast<wchar_t>(c), A_NORMAL};
  if (char acs = acsOf(c)) {
    // The terminal's own character: ACS in the alternate character set, or
    // the ASCII that ncurses puts in where the terminal has none.
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    getcchar(NCURSES_WACS(acs), text, &attrs, &pair, nullptr);
    if (text[0] != 0) return Glyph{text[0], attrs & A_ALTCHARSET};
  }
  return Glyph{L'?', A_NORMAL};
}

}  // namespace

struct TtyTerminal::Impl {
  bool termInfo = false;  // setupterm found TERM's entry for stdout
  std::string civis, cnorm, sgr0;
  bool cursorHidden = false;

  SCREEN* screen = nullptr;
  const Console* console = nullptr;
  std::vector<Cell> shown;   // what the terminal shows of the console, row by row
  int shownWidth = 0;        // the console's width when shown was drawn
  TerminalSize seenSize;     // the terminal's size as last seen
  bool sizeChanged = false;  // since the last key, the terminal has another size
  bool tooSmall = false;
  // keyWaiting left an unfinished sequence (a lone ESC so far) in the decoder.
  bool heldAtLastLook = false;
  bool colours = false;
  bool sixteen = false;  // 16 foreground colours without bold

  KeyDecoder decoder;

  void startCurses();
  void setUpColours();
  void addTerminfoKeys();
  void drawCell(int index, const Cell& cell);
  void repaintAll();
  void showTooSmall(int width, int height);
  void checkSize();
  void wait(int timeoutMs);
  [[noreturn]] void hangUp();
};

TtyTerminal::TtyTerminal() : impl_(std::make_unique<Impl>()) {
  int error = 0;
  if (::isatty(STDOUT_FILENO) && setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
    impl_->termInfo = true;
    impl_->civis = capability("civis");
    impl_->cnorm = capability("cnorm");
    impl_->sgr0 = capability("sgr0");
  }
  std::string screenReset =
      impl_->termInfo ? impl_->sgr0 + capability("rmcup") + impl_->cnorm : std::string();
  tty::installGuards(impl_->sgr0 + impl_->cnorm, screenReset);
  if (impl_->termInfo) del_curterm(cur_term);  // the full screen loads its own entry
}

TtyTerminal::~TtyTerminal() {
  endScreen();
  if (impl_->cursorHidden) restoreCursor();
}

void TtyTerminal::hideCursor() {
  impl_->cursorHidden = true;
  if (impl_->screen) {
    curs_set(0);
    return;
  }
  tty::setTaken(tty::Taken::kCursor);
  if (impl_->termInfo) writeOut(impl_->civis);
}

void TtyTerminal::restoreCursor() {
  impl_->cursorHidden = false;
  if (impl_->screen) return;  // the cursor stays hidden on the full screen
  if (impl_->termInfo) writeOut(impl_->cnorm);
  tty::setTaken(tty::Taken::kNothing);
}

void TtyTerminal::printLine(std::string_view line) { writeOut(cp437ToUtf8(line) + "\n"); }

void TtyTerminal::beginScreen(const Console& console) {
  if (impl_->screen) return;
  impl_->console = &console;
  impl_->startCurses();
  tty::takeResize();
  impl_->checkSize();
}

void TtyTerminal::Impl::startCurses() {
  std::setlocale(LC_CTYPE, "");
  std::fflush(stdout);
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "tavimor: cannot use the terminal type \"%s\"\n", term ? term : "");
    std::exit(1);  // the exit hook shows the cursor again
  }
  set_term(screen);
  tty::setTaken(tty::Taken::kScreen);
  raw();
  noecho();
  nonl();
  typeahead(-1);  // never break off an update because keys are waiting
  curs_set(0);
  leaveok(stdscr, TRUE);
  setUpColours();
  addTerminfoKeys();
}

void TtyTerminal::Impl::setUpColours() {
  colours = has_colors() && start_color() == OK;
  if (!colours) return;
  sixteen = COLORS >= 16 && COLOR_PAIRS > 128;
  int foregrounds = sixteen ? 16 : 8;
  for (int fg = 0; fg < foregrounds; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      int pair = 1 + fg * 8 + bg;
      if (pair >= COLOR_PAIRS) continue;
      init_pair(static_cast<short>(pair), static_cast<short>(kAnsi[fg & 7] + (fg & 8)), kAnsi[bg]);
    }
  }
}

void TtyTerminal::Impl::addTerminfoKeys() {
  static constexpr struct {
    const char* name;
    int scanCode;
  } kKeys[] = {
      {"kcuu1", kKeyUp},  {"kcud1", kKeyDown}, {"kcub1", kKeyLeft},     {"kcuf1", kKeyRight},
      {"kLFT", kKeyLeft}, {"kRIT", kKeyRight}, {"khome", kKeyHome},     {"kend", kKeyEnd},
      {"kpp", kKeyPgUp},  {"knp", kKeyPgDn},   {"kich1", kKeyIns},      {"kdch1", kKeyDel},
      {"kf1", kKeyF1},    {"kf10", kKeyF10},   {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn},
  };
  for (const auto& key : kKeys) decoder.addSequence(capability(key.name), key.scanCode);
}

// One console cell in the DOS colours: the colour pair of the ANSI colours,
// or with fewer than 16 colours bold for 8..15. A wide character draws its
// right half too; a right half is drawn with its character.
void TtyTerminal::Impl::drawCell(int index, const Cell& cell) {
  if (cell.ch == kRightHalf) return;
  attr_t attrs = A_NORMAL;
  int pair = 0;
  bool invisible = false;
  if (!colours) {
    if (cell.fg >= 8) attrs |= A_BOLD;
    if (cell.bg != 0) attrs |= A_REVERSE;
  } else if (sixteen) {
    pair = 1 + cell.fg * 8 + cell.bg;
  } else {
    pair = 1 + (cell.fg & 7) * 8 + cell.bg;
    if (cell.fg >= 8) attrs |= A_BOLD;
    if (pair >= COLOR_PAIRS) {  // no pair left: the text is invisible anyway
      pair = 1 + cell.bg;
      invisible = true;
    }
  }
  int y = index / shownWidth, x = index % shownWidth;
  int cells = cell.ch == U' ' ? 1 : cellWidth(cell.ch);
  Glyph glyph = invisible ? Glyph{L' ', A_NORMAL} : glyphOf(cell.ch, cells);
  wchar_t text[2] = {glyph.ch, 0};
  cchar_t cc;
  setcchar(&cc, text, attrs | glyph.attrs, static_cast<short>(pair), nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
  if (cells == 2 && (invisible || glyph.ch == L'?')) {  // the right half on its own
    text[0] = L' ';
    setcchar(&cc, text, attrs, static_cast<short>(pair), nullptr);
    mvwadd_wch(stdscr, y, x + 1, &cc);
  }
}

void TtyTerminal::present() {
  Impl& t = *impl_;
  if (!t.screen) return;
  if (tty::takeResize()) t.checkSize();
  if (t.tooSmall) return;
  const Console& console = *t.console;
  if (console.width() != t.shownWidth ||
      t.shown.size() != static_cast<std::size_t>(console.width() * console.height()))
    return t.repaintAll();
  bool changed = false;
  for (std::size_t i = 0; i < t.shown.size(); ++i) {
    int index = static_cast<int>(i);
    const Cell& cell = console.cell(index % t.shownWidth + 1, index / t.shownWidth + 1);
    if (cell == t.shown[i]) continue;
    t.shown[i] = cell;
    changed = true;
    // A right half that changed belongs to a character that changed before it.
    if (cell.ch != kRightHalf) t.drawCell(index, cell);
    if (cell.ch == kRightHalf && index % t.shownWidth > 0) t.drawCell(index - 1, t.shown[i - 1]);
  }
  if (!changed) return;
  wnoutrefresh(stdscr);
  doupdate();
}

void TtyTerminal::Impl::repaintAll() {
  werase(stdscr);
  shownWidth = console->width();
  shown.assign(static_cast<std::size_t>(console->width() * console->height()), Cell{});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    int index = static_cast<int>(i);
    shown[i] = console->cell(index % shownWidth + 1, index / shownWidth + 1);
    drawCell(index, shown[i]);
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TtyTerminal::Impl::showTooSmall(int width, int height) {
  std::string text =
      "The terminal is too small: tavimor needs 80 columns and 25 rows, this one has " +
      std::to_string(width) + "x" + std::to_string(height) + ". Please enlarge it.";
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  int row = 0;
  for (const std::string& line : wrapWords(text, width)) {
    if (row >= height) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), width);
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

// Takes the terminal's present size; below 80x25 the message stands in for
// the console until it is large enough again, then everything is redrawn.
void TtyTerminal::Impl::checkSize() {
  winsize size{};
  int height = LINES, width = COLS;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    height = size.ws_row;
    width = size.ws_col;
  }
  resizeterm(height, width);
  if (width != seenSize.width || height != seenSize.height) sizeChanged = true;
  seenSize = TerminalSize{width, height};
  tooSmall = width < Console::kWidth || height < Console::kHeight;
  if (tooSmall) {
    showTooSmall(width, height);
  } else {
    repaintAll();
  }
}

void TtyTerminal::endScreen() {
  Impl& t = *impl_;
  if (!t.screen) return;
  wattrset(stdscr, A_NORMAL);
  curs_set(1);
  endwin();
  delscreen(t.screen);
  t.screen = nullptr;
  t.cursorHidden = false;
  if (t.termInfo) writeOut(t.sgr0 + t.cnorm);  // after endwin's switch back to the main screen
  tty::setTaken(tty::Taken::kNothing);
  tty::restoreNow();  // the input mode
}

void TtyTerminal::suspend() {
  Impl& t = *impl_;
  if (!t.screen) return tty::stopProcess();
  wattrset(stdscr, A_NORMAL);
  curs_set(1);
  endwin();
  if (t.termInfo) writeOut(t.sgr0 + t.cnorm);
  tty::setTaken(tty::Taken::kNothing);
  tty::restoreNow();
  tty::stopProcess();
  // Continued: the terminal is ours again, whatever the shell did with it.
  tty::setTaken(tty::Taken::kScreen);
  reset_prog_mode();
  curs_set(0);
  tty::takeResize();
  t.checkSize();
}

TerminalSize TtyTerminal::size() const {
  if (impl_->screen) return impl_->seenSize;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return TerminalSize{size.ws_col, size.ws_row};
  return TerminalSize{};
}

int TtyTerminal::readKey() {
  Impl& t = *impl_;
  for (;;) {
    if (tty::takeStop()) return kKeyCtrlZ;
    if (std::exchange(t.sizeChanged, false) && !t.tooSmall) return kKeyResized;
    while (t.decoder.hasKey()) {
      t.heldAtLastLook = false;
      int key = t.decoder.takeKey();
      if (key == KeyDecoder::kCtrlBreak) throw CtrlBreak();
      if (!t.tooSmall) return key;  // keys typed blind on the message are dropped
    }
    t.wait(t.decoder.incomplete() ? kEscWaitMs : -1);
  }
}

bool TtyTerminal::keyWaiting() {
  Impl& t = *impl_;
  // A lone ESC is told from the start of a sequence by the pause after it:
  // one still held since the last look (a request's wait looks once a
  // second) is the ESC key.
  if (!t.decoder.hasKey()) t.wait(0);
  if (!t.decoder.hasKey() && t.heldAtLastLook && t.decoder.incomplete()) t.decoder.timeout();
  t.heldAtLastLook = !t.decoder.hasKey() && t.decoder.incomplete();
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
