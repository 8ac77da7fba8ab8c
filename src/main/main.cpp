// Program entry: the real platform (files, terminal, clock) and one run.
#include "main/startup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/posix_file_system.h"
#include "platform/tty_terminal.h"

int main() {
  tavimor::PosixFileSystem fs;
  tavimor::TtyTerminal terminal;
  tavimor::SystemClock clock;
  tavimor::Console console;
  tavimor::Platform platform{fs, terminal, terminal, clock, console};
  return tavimor::runProgram(platform);
}
