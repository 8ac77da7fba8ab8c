// The interactive phase: frame, then the main loop.
#include "ui/run_screen.h"

#include "ui/main_loop.h"
#include "ui/replies_screen.h"
#include "ui/screen_frame.h"

namespace tavimor {

void runScreen(App& app) {
  drawScreenFrame(app);
  refreshReplies(app);
  runMainLoop(app);
}

}  // namespace tavimor
