// The incremental area search on row 23.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Opens the search field; each character a tag can hold extends the text
/// and moves the view to the first entry whose name contains it, or says that
/// none does. Returns the key that closed the field: Enter, or ESC on an
/// empty text.
int searchArea(App& app);
/// The view that shows a match at entry i of n: on the first page, on the
/// last page, or else on row 9.
View placeMatch(int i, int n);

}  // namespace tavimor
