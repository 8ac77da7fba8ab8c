// Running a real program from a test.
#include "support/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace tavimor::test {

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // The folder /usr/bin is added last, so PATH wins. An empty piece means the current folder:
  // "/a::/b" is searched as "/a", ".", "/b", "/usr/bin".
  std::stringstream dirs(std::string(path ? path : "") + ":/usr/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

RunResult runBounded(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workDir, const std::string& logFile,
                     std::chrono::milliseconds timeout, const std::vector<std::string>& extraEnv) {
  RunResult r;
  pid_t pid = ::fork();
  // A failed fork gives the default result: status -1, no signal, not timed out.
  if (pid < 0) return r;
  if (pid == 0) {
    // The log is opened before chdir, so a relative logFile counts from the caller's folder, but a
    // relative program counts from workDir. Status 126 means this setup failed, 127 that execve
    // did.
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int null = ::open("/dev/null", O_RDONLY);
    if (log < 0 || null < 0 || ::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::dup2(null, 0), ::dup2(log, 1), ::dup2(log, 2);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // env holds a pointer into this string, so it must live until execve.
    std::string home = "HOME=" + workDir;
    std::vector<char*> env = {const_cast<char*>("PATH=/usr/bin:/bin"), home.data(),
                              const_cast<char*>("LANG=C"), const_cast<char*>("TZ=UTC")};
    for (const std::string& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), env.data());
    ::_exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  // waitpid answers 0 while the child runs. With a timeout of 1000 ms, SIGINT goes out after about
  // 1000 ms and SIGKILL after about 3000.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      if (r.timedOut) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // The blocking waitpid has already collected the child, so the loop must not ask for it
        // again.
        break;
      }
      // Ctrl+C first, so that the program can write out what it has to say.
      ::kill(pid, SIGINT);
      r.timedOut = true;
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After a timeout the status stays -1 even if the program exited by itself on SIGINT.
  if (!r.timedOut && WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

}  // namespace tavimor::test
