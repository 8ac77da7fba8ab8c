// Process-wide care for the terminal: whatever ends the process (a signal,
// exit) hands the terminal back; terminal resizes are noted for the key wait.
#pragma once

#include <string>

namespace tavimor::tty {

/// How much of the terminal the program has taken, i.e. what a restore undoes.
enum class Taken { kNothing, kCursor, kScreen };

/// Saves the input mode of fd 0 and installs the handlers: a signal that ends
/// the process (see termination.h) restores the terminal (SIGINT shows "^C"
/// and ends with 255, the others with 128 + signal), SIGWINCH is noted; at exit a
/// terminal still taken is restored. cursorReset undoes a hidden cursor,
/// screenReset the full screen. Safe to call again with new strings.
void installGuards(const std::string& cursorReset, const std::string& screenReset);
/// Records what is taken now.
void setTaken(Taken taken);
/// The read end of a pipe that receives a byte on every SIGWINCH (-1 before
/// installGuards).
int resizeFd();
/// True once for every burst of SIGWINCH since the last call.
bool takeResize();
/// True once after a SIGTSTP from outside (Ctrl+Z typed reaches the program as
/// a key): the stop is made where the program waits for a key, never in the
/// middle of its work. The resize pipe is woken as for a resize.
bool takeStop();
/// Stops the process as a SIGTSTP stops it by default (the terminal must be
/// handed back before); returns when it is continued.
void stopProcess();
/// Restores the terminal as the handlers do (async-signal-safe): the saved
/// input mode, then the reset string of what is taken.
void restoreNow();

}  // namespace tavimor::tty
