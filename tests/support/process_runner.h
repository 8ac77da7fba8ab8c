// Running a real program from a test: found on PATH, run in a folder with a
// small environment, its output in a log file, killed when it runs too long.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tavimor::test {

/// The path of an executable called name on PATH (or in /usr/bin); "" when there is none.
std::string findProgram(const std::string& name);

struct RunResult {
  bool timedOut = false;
  int exitStatus = -1;  // -1 when killed or ended by a signal
  int signal = 0;       // the signal that ended it; 0: none
};

/// Runs program with args in workDir (PATH, HOME = workDir, LANG=C, TZ=UTC,
/// and extraEnv's "NAME=value" entries), stdin from /dev/null, stdout and
/// stderr appended to logFile; after timeout it gets Ctrl+C (SIGINT) and two
/// seconds later is killed.
RunResult runBounded(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, const std::string& logFile,
                     std::chrono::milliseconds timeout,
                     const std::vector<std::string>& extraEnv = {});

}  // namespace tavimor::test
