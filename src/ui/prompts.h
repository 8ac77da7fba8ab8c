// The questions on row 23 and the request they can start.
#pragma once

#include <string>
#include <string_view>

#include "request/request.h"
#include "ui/app.h"

namespace tavimor {

/// Shows text centred on row 23, waits for the language's yes or no key (in
/// either case) or ESC, ignoring other keys, restores the pattern and the
/// mode label; returns the key's code.
int askQuestion(App& app, std::string_view text);
/// Shows text centred on row 23, waits for any key, restores the pattern and
/// the mode label.
void showNotice(App& app, std::string_view text);
enum class Answer { Yes, No, Escape };
/// askQuestion, its answer: the language's yes or no key (or the key that
/// answers the same, Y and N for Russian), or ESC.
Answer askForAnswer(App& app, std::string_view text);
/// text with its "%s" replaced by the name of file without its folders, cut to 30.
std::string withFile(std::string_view text, const std::string& file);
/// Says on row 23 that the list error names is missing or cannot be read,
/// until a key is pressed.
void showListUnreadable(App& app, const RuntimeError& error);
/// Ctrl+A: on to the next AKA; false (having said why) when its lists cannot
/// be read, the current AKA and its marks staying as they were.
bool switchAka(App& app);
/// Says on row 23 why a request or a reply's action was refused, until a key
/// is pressed; a list changed on disk is read anew and shown first (the
/// marks made on the old one are gone).
void showRefusal(App& app, const RequestRefused& refused);
/// True (after saying so, and with no changes pending any more) when no entry
/// is marked to order or cancel, so that a request would send nothing.
bool nothingToSend(App& app);
/// Key P: what F10 and J would do now, in a window that scrolls: the
/// netmail's lines, the tosser lines that would be added and taken out, the
/// areas left out and why, the files that would change. Nothing is written.
void showPreview(App& app);
/// F10: "J" runs the request and reloads the current AKA.
void confirmNetmail(App& app);
/// ESC with pending changes: "J" blanks the screen and ends the loop.
void confirmDiscard(App& app);
/// Ctrl+A with pending changes: "J" runs the request, "N" drops the marks;
/// both then move on to the next AKA.
void confirmAkaSwitch(App& app);
/// Runs the request of the marks, then shows the table it ends on and a
/// notice of areas the tosser configuration did not take; no changes are
/// pending afterwards. A refused request shows why and leaves marks and
/// pending changes, except when the uplink list changed on disk: then the
/// current AKA is read anew from it and its marks are gone.
void runRequestSequence(App& app, AfterRequest after);

}  // namespace tavimor
