// The incremental area search on row 23.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Opens the search field; each letter, digit or "." extends the text and
/// moves the view to the first entry whose name contains it. Ends with
/// lastKey 13 (Enter) or 0 (ESC on an empty text).
void searchArea(App& app);
/// The view that shows a match at entry i of n: on the first page, on the
/// last page, or else on row 9.
View placeMatch(int i, int n);

}  // namespace tavimor
