// The help window: the keys and what they do, framed in yellow on blue, and
// what the colour of silent areas says.
#include "ui/help.h"

#include <cstdio>

#include "ui/key_layout.h"
#include "ui/key_reading.h"
#include "ui/traffic_view.h"
#include "ui/window.h"

namespace tavimor {
namespace {

// A word in the colour of silent areas, and what that colour says.
void drawLegend(App& app) {
  const TrafficTexts& t = texts(app).traffic;
  const Settings& s = app.session.settings;
  char legend[100];
  std::snprintf(legend, sizeof legend, t.legend, daysOf(s.SILENTDAYS), daysOf(s.WAITDAYS));
  LegendPlace at = legendPlace();
  app.console.writeAt(at.sampleColumn, at.row, t.legendSample, kSilentColour, kBlue);
  app.console.writeAt(at.textColumn, at.row, legend, kYellow, kBlue);
}

}  // namespace

void showHelp(App& app) {
  Console& console = app.console;
  openWindow(console, "");
  for (const PlacedText& t : helpTexts(texts(app)))
    console.writeAt(t.column, t.row, t.text, t.isKey ? kWhite : kYellow, kBlue);
  drawLegend(app);
  awaitKey(app);
}

}  // namespace tavimor
