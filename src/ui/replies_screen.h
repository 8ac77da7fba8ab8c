// The robot's replies on screen: the line on row 24 that says replies are
// waiting, the window that lists them (key R), and what choosing one does.
#pragma once

#include "ui/app.h"

namespace tavimor {

/// Looks for the current AKA's waiting replies again and redraws row 24.
void refreshReplies(App& app);
/// Row 24: "R" and how many replies wait, or the background pattern when none.
void drawRepliesLine(App& app);
/// Key R: the window of waiting replies, newest first; the chosen one is
/// shown or taken over and then marked as received. T shows the text of the
/// reply under the bar.
void openReplies(App& app);
/// The whole text of the reply w (sender, date, subject, the lines without
/// kludges) in a window that scrolls; Enter or ESC closes it.
void showReplyText(App& app, const WaitingReply& w);

}  // namespace tavimor
