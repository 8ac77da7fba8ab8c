// The real terminal's setup and hand-back: terminfo strings, the cursor, lines
// before the full screen, ncursesw started with its colours and ended.
#include "platform/tty_terminal.h"

#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/code_pages.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminfo_strings.h"
#include "platform/tty_guard.h"
#include "platform/tty_state.h"

namespace tavimor {

namespace {

// A terminal the screen cannot use is a mistake of the command's setting,
// told as a bad command line is.
constexpr int kUnusableTerminalExit = 2;

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string termName() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

[[noreturn]] void refuseTerminal(const std::string& message) {
  std::fprintf(stderr, "tavimor: %s\n", message.c_str());
  std::exit(kUnusableTerminalExit);  // the exit hook shows the cursor again
}

[[noreturn]] void refuseUnknownTerminal() {
  refuseTerminal("cannot use the terminal type \"" + termName() + "\"");
}

}  // namespace

std::string tty::capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return withoutPadding(s);
}

TtyTerminal::TtyTerminal() : impl_(std::make_unique<Impl>()) {
  int error = 0;
  bool onTerminal = ::isatty(STDOUT_FILENO);
  if (onTerminal && setupterm(nullptr, STDOUT_FILENO, &error) == OK) {
    impl_->termInfo = true;
    impl_->civis = tty::capability("civis");
    impl_->cnorm = tty::capability("cnorm");
    impl_->sgr0 = tty::capability("sgr0");
    impl_->addressesCursor = !tty::capability("cup").empty();
  }
  impl_->unknownTerm = onTerminal && !impl_->termInfo;
  std::string screenReset =
      impl_->termInfo ? impl_->sgr0 + tty::capability("rmcup") + impl_->cnorm : std::string();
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

// Messages go where errors go, so that a redirected standard output keeps
// nothing but a command's results.
void TtyTerminal::printLine(std::string_view line) {
  std::string text = cp437ToUtf8(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void TtyTerminal::setTooSmallText(std::u32string_view text) { impl_->tooSmallText = text; }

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
  // Told before newterm, which would keep what it made of the terminal.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    refuseTerminal("the screen needs a terminal (the commands run without one)");
  }
  if (unknownTerm) refuseUnknownTerminal();
  if (termInfo && !addressesCursor)
    refuseTerminal("the terminal type \"" + termName() + "\" cannot address the cursor");
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) refuseUnknownTerminal();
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
  if (std::optional<std::array<char32_t, 128>> high = localeHighBytes())
    decoder.useSingleByteEncoding(*high);
}

void TtyTerminal::Impl::setUpColours() {
  bool has = has_colors() && start_color() == OK;
  colours = colourSupport(has, has ? COLORS : 0, has ? COLOR_PAIRS : 0);
  for (const ColourPair& pair : colourPairs(colours)) init_pair(pair.number, pair.fg, pair.bg);
}

void TtyTerminal::endScreen() {
  Impl& t = *impl_;
  if (!t.screen) return;
  t.leaveCurses();
  delscreen(t.screen);
  t.screen = nullptr;
  t.cursorHidden = false;
  t.handBack();
}

void TtyTerminal::Impl::leaveCurses() {
  wattrset(stdscr, A_NORMAL);
  curs_set(1);
  endwin();
}

void TtyTerminal::Impl::handBack() {
  if (termInfo) writeOut(sgr0 + cnorm);  // after endwin's switch back to the main screen
  tty::setTaken(tty::Taken::kNothing);
  tty::restoreNow();  // the input mode
}

}  // namespace tavimor
