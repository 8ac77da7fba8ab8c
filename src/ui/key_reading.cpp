// Reading keys, and the steps around each key the screen waits for.
#include "ui/key_reading.h"

#include <utility>

#include "platform/keyboard.h"
#include "ui/replies_screen.h"
#include "ui/traffic_view.h"

namespace tavimor {
namespace {

// What a request wrote stays on row 24 until the key after it.
void endSummary(App& app) {
  if (std::exchange(app.summaryShown, false)) drawRepliesLine(app);
}

// The terminal shows the whole console again when the program goes on.
void suspendProgram(App& app) { app.terminal.suspend(); }

}  // namespace

int readKey(App& app) {
  return app.keyBack ? *std::exchange(app.keyBack, std::nullopt) : app.keyboard.readKey();
}

int awaitKey(App& app, Resizes resizes) {
  app.terminal.present();
  takePendingTable(app);
  for (;;) {
    int code = readKey(app);
    if (code == kKeyResized && resizes == Resizes::Skipped) continue;
    endSummary(app);
    if (code != kKeyCtrlZ) return code;
    suspendProgram(app);
  }
}

int awaitListKey(App& app) {
  app.terminal.present();
  takePendingTable(app);
  fillInTraffic(app);
  return awaitKey(app, Resizes::Read);
}

}  // namespace tavimor
