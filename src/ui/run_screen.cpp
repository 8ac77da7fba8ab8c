// The interactive phase: frame, then the main loop.
#include "ui/run_screen.h"

#include "ui/list_view.h"
#include "ui/main_loop.h"
#include "ui/replies_screen.h"
#include "ui/screen_frame.h"

namespace tavimor {

void runScreen(App& app) {
  resetView(app);  // the first page as long as the console has rows for
  drawScreenFrame(app);
  refreshReplies(app);
  runMainLoop(app);
}

}  // namespace tavimor
