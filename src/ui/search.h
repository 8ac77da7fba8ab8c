// The incremental area search on row 23.
#pragma once

#include <string_view>

#include "platform/code_pages.h"
#include "ui/app.h"
#include "ui/list_view.h"

namespace tavimor {

/// Opens the search field; each character typed but the blank extends the text
/// and Backspace takes its last one off, and the view moves to the first entry
/// whose name contains the text, or the field says that none does. Returns
/// the key that closed the field: Enter, or ESC on an empty text.
int searchArea(App& app);
/// The first entry (1-based) that text is found in; 0 when none. text is
/// Unicode, as the keys give it. A text of ASCII alone is looked for in the
/// names, byte for byte, as typed (the field types letters upper case). A
/// text with a character beyond ASCII is looked for letter case aside
/// (foldCase) in the names and the descriptions, both read in page.
int findEntry(const EntryTable& table, std::u32string_view text, CodePage page);
/// The view that shows a match at entry i of n in a list window of rows
/// rows: on the first page, on the last page, or else on the middle row (row
/// 9 of 18).
View placeMatch(int i, int n, int rows = kPageRows);

}  // namespace tavimor
