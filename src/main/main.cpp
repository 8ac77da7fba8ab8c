// Program entry: the command line first, then the real platform (files, terminal, clock) and one
// run.
#include <clocale>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "main/commands.h"
#include "main/launch.h"
#include "main/startup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/part_reader.h"
#include "platform/posix_file_system.h"
#include "platform/termination.h"
#include "platform/tty_terminal.h"

int main(int argc, char* argv[]) {
  tavimor::returnFreedMemory();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  tavimor::Launch launch = tavimor::launch(args, std::cout, std::cerr);
  if (launch.exitStatus) return *launch.exitStatus;
  tavimor::PosixFileSystem fs;
  // A signal that ends the program removes the lock files it made; the
  // screen hands the terminal back as well (its guards add that).
  tavimor::installTerminationHandlers();
  std::unique_ptr<tavimor::PartReader> parts = tavimor::hostPartReader(fs);
  if (!launch.line.command.empty()) {
    // What the commands print is written in the locale's encoding.
    std::setlocale(LC_CTYPE, "");
    tavimor::SystemClock clock;
    return tavimor::runCommand(fs, *parts, clock, launch.line, launch.configName, std::cout,
                               std::cerr, tavimor::processEnvironment);
  }
  tavimor::TtyTerminal terminal;
  tavimor::SystemClock clock;
  tavimor::Console console;
  tavimor::Platform platform{
      fs, *parts, terminal, terminal, clock, console, tavimor::processEnvironment};
  return tavimor::runProgram(platform, launch.configName, launch.line.configFile);
}
