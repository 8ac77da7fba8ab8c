// The console on the real terminal: each cell in its colours and glyph, and
// only the cells that changed sent again.
#include "platform/code_pages.h"
#include "platform/terminal_glyphs.h"
#include "platform/tty_guard.h"
#include "platform/tty_state.h"

namespace tavimor {

namespace {

// How the terminal shows a character: itself, a line-drawing character, or '?'.
struct Glyph {
  wchar_t ch;
  attr_t attrs;
};

Glyph glyphOf(char32_t c, int cells) {
  if (localeShows(c, cells)) return Glyph{static_cast<wchar_t>(c), A_NORMAL};
  if (char acs = lineDrawingOf(c)) {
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

// A wide character draws its right half too; a right half is drawn with its
// character.
void TtyTerminal::Impl::drawCell(int index, const Cell& cell) {
  if (cell.ch == kRightHalf) return;
  CellStyle style = cellStyle(cell.fg, cell.bg, colours);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  int y = index / shown.width(), x = index % shown.width();
  int cells = cell.ch == U' ' ? 1 : cellWidth(cell.ch);
  Glyph glyph = style.invisible ? Glyph{L' ', A_NORMAL} : glyphOf(cell.ch, cells);
  wchar_t text[2] = {glyph.ch, 0};
  cchar_t cc;
  setcchar(&cc, text, attrs | glyph.attrs, style.pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
  if (cells == 2 && (style.invisible || glyph.ch == L'?')) {  // the right half on its own
    text[0] = L' ';
    setcchar(&cc, text, attrs, style.pair, nullptr);
    mvwadd_wch(stdscr, y, x + 1, &cc);
  }
}

void TtyTerminal::present() {
  Impl& t = *impl_;
  if (!t.screen) return;
  if (tty::takeResize()) t.checkSize();
  if (t.tooSmall) return;
  if (!t.shown.fits(*t.console)) return t.repaintAll();
  if (!t.shown.takeChanges(*t.console)) return;
  for (int index : t.shown.toDraw()) t.drawCell(index, t.shown.at(index));
  wnoutrefresh(stdscr);
  doupdate();
}

void TtyTerminal::Impl::repaintAll() {
  werase(stdscr);
  shown.takeAll(*console);
  for (int index = 0; index < shown.size(); ++index) drawCell(index, shown.at(index));
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace tavimor
