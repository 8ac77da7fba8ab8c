// The real terminal's size: asked of the terminal, followed on a resize, and
// the notice in place of the console while it is below 80x25.
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal_glyphs.h"
#include "platform/too_small_notice.h"
#include "platform/tty_state.h"

namespace tavimor {

void TtyTerminal::Impl::showTooSmall(int width, int height) {
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  int row = 0;
  for (const std::u32string& line : tooSmallNotice(tooSmallText, width, height)) {
    std::wstring shown;
    for (char32_t c : line) shown += localeShows(c, 1) ? static_cast<wchar_t>(c) : L'?';
    mvwaddnwstr(stdscr, row++, 0, shown.c_str(), width);
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

// Takes the terminal's present size; below 80x25 the notice stands in for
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

TerminalSize TtyTerminal::size() const {
  if (impl_->screen) return impl_->seenSize;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    return TerminalSize{size.ws_col, size.ws_row};
  return TerminalSize{};
}

}  // namespace tavimor
