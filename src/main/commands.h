// The commands for scripts: a request, the list and the replies without the
// screen, on the same request, locks, checks and files as the screen.
#pragma once

#include <ostream>
#include <string>

#include "main/command_line.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/part_reader.h"

namespace tavimor {

/// Exit statuses of the commands besides 0, 2 (bad command line or AKA), 20
/// (configuration) and the run-time errors' numbers.
inline constexpr int kTagNotInList = 30;  // a tag the uplink's list does not have
inline constexpr int kAlreadySo = 31;     // an area linked already (order) or not linked (cancel)
inline constexpr int kRefused = 32;       // a request refused: a lock held, the list changed

/// How long a command that writes waits for another request before it reads
/// anything: a cron job needs no loop of its own to try again.
inline constexpr int kCommandWaitSeconds = 300;

/// Runs line's command on the configuration configFile, printing what it did
/// (with --dry-run: what it would write) on out and what went wrong on err;
/// returns the exit status. Nothing is written unless the status is 0, and
/// nothing at all with --dry-run. parts reads the tosser's message bases for
/// "list --traffic". environment gives the variables the configuration is
/// found by and the locale (none set when not given).
int runCommand(FileSystem& fs, PartReader& parts, Clock& clock, const CommandLine& line,
               const std::string& configFile, std::ostream& out, std::ostream& err,
               const Environment& environment = {});

}  // namespace tavimor
