// The help window: the keys and what they do, framed in yellow on blue.
#include "ui/help.h"

#include "ui/key_layout.h"
#include "ui/key_reading.h"
#include "ui/window.h"

namespace tavimor {
void showHelp(App& app) {
  Console& console = app.console;
  openWindow(console, "");
  for (const PlacedText& t : helpTexts(texts(app)))
    console.writeAt(t.column, t.row, t.text, t.isKey ? kWhite : kYellow, kBlue);
  awaitKey(app);
}

}  // namespace tavimor
