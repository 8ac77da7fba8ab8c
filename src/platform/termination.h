// What the process does when it is told to end (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGALRM): the lock files it made are removed, the
// terminal is handed back, and the process ends as the signal says. A part of
// the work that must not be cut in two (the second phase of a commit) defers
// the end until it is done.
#pragma once

#include <cstddef>
#include <string>

namespace tavimor {

/// Says how the process ends on sig once its files are removed: the screen
/// hands the terminal back and gives the exit status; nullptr: the signal's
/// own default action ends it. Must be async-signal-safe.
using LastWords = int (*)(int sig);

/// Installs the handlers; lastWords as above. Safe to call again (the latest
/// lastWords counts).
void installTerminationHandlers(LastWords lastWords = nullptr);

/// While one lives, a signal that ends the process waits; the last one to go
/// ends the process as the signal would have.
class TerminationDeferred {
 public:
  TerminationDeferred();
  ~TerminationDeferred();
  TerminationDeferred(const TerminationDeferred&) = delete;
  TerminationDeferred& operator=(const TerminationDeferred&) = delete;
};

/// This process's id.
long processId();

/// A host file removed when a signal ends the process, until the object goes.
class RemovedOnTermination {
 public:
  explicit RemovedOnTermination(const std::string& hostPath);
  ~RemovedOnTermination();
  RemovedOnTermination(const RemovedOnTermination&) = delete;
  RemovedOnTermination& operator=(const RemovedOnTermination&) = delete;

 private:
  int slot_;  // -1: no room was left, the file stays
};

}  // namespace tavimor
