// End-to-end: the command line of the real binary: a configuration in another
// folder, help, version and bad options with their streams, exit statuses and
// an untouched terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pty_run.h"
#include "support/test_support.h"

namespace tavimor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstAreaRow = 10;  // list row 4 plus the six robot commands
constexpr int kLightRed = 12;      // the name under the cursor bar
constexpr const char* kDown = "\x1b[B";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

/// A run with standard output and error on pipes of their own, standard input
/// and the controlling terminal on a pseudo-terminal.
struct PipedRun {
  int status = -1;
  std::string out, err;
  std::string terminalBytes;  // what reached the terminal
  bool modesKept = false;     // the terminal's modes as before the run
};

void drain(int fd, std::string& into, bool& open) {
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) open = false;
}

void startChild(int slave, int outFd, int errFd, const std::string& dir, std::vector<char*>& argv) {
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  ::dup2(slave, 0);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

PipedRun runPiped(const std::string& dir, const std::vector<std::string>& args) {
  PipedRun run;
  int master = -1, slave = -1, outPipe[2], errPipe[2];
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(outPipe) != 0 ||
      ::pipe(errPipe) != 0)
    return run;
  termios before{}, after{};
  ::tcgetattr(slave, &before);
  std::string program = programPath();
  std::vector<char*> argv{program.data()};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) startChild(slave, outPipe[1], errPipe[1], dir, argv);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  bool outOpen = true, errOpen = true;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((outOpen || errOpen) && std::chrono::steady_clock::now() < end) {
    pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                     {errOpen ? errPipe[0] : -1, POLLIN, 0}};
    if (::poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents) drain(outPipe[0], run.out, outOpen);
    if (fds[1].revents) drain(errPipe[0], run.err, errOpen);
  }
  if (outOpen || errOpen) ::kill(pid, SIGKILL);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  ::tcgetattr(slave, &after);
  run.modesKept = sameModes(before, after);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
    run.terminalBytes.append(buffer, static_cast<std::size_t>(n));
  for (int fd : {master, slave, outPipe[0], errPipe[0]}) ::close(fd);
  return run;
}

std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(CommandLineE2e, HelpVersionAndBadOptionsLeaveTheTerminalAlone) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;  // standard output begins with this
    std::string errStart;  // standard error begins with this
  };
  const std::string usage = "Usage: tavimor [-c FILE] [-h] [-V] [COMMAND [ARGS]]\n";
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--version"}, 0, "tavimor " TAVIMOR_VERSION "\n", ""},
      {{"-V"}, 0, "tavimor " TAVIMOR_VERSION "\n", ""},
      {{"-x"}, 2, "", "tavimor: unknown option '-x'\n" + usage},
      {{"--config"}, 2, "", "tavimor: option '--config' needs a file name\n" + usage},
      {{"-c"}, 2, "", "tavimor: option '-c' needs a file name\n" + usage},
      {{"tavimor.cfg"}, 2, "", "tavimor: unknown command 'tavimor.cfg'\n" + usage},
      {{"\x1b[?1049h"}, 2, "", "tavimor: unknown command '?[?1049h'\n" + usage},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    PipedRun run = runPiped(dir.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_EQ(run.out.empty(), c.outStart.empty());
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(run.err.empty(), c.errStart.empty());
    EXPECT_EQ(run.out.find('\x1b') + run.err.find('\x1b'), 2 * std::string::npos);
    EXPECT_EQ(run.terminalBytes, "");
    EXPECT_TRUE(run.modesKept);
  }
}

// On a terminal the same texts arrive as plain lines: no cursor, mode or
// screen switch, the cursor still visible.
TEST(CommandLineE2e, HelpOnTheTerminalIsPlainText) {
  test::TempDir dir;
  PtyRun run(dir.path(), 25, 80, "xterm-256color", {"--help"});
  EXPECT_EQ(run.waitExit(), 0);
  EXPECT_EQ(run.output().find('\x1b'), std::string::npos);
  EXPECT_EQ(trimmed(run.row(1)), "Usage: tavimor [-c FILE] [-h] [-V] [COMMAND [ARGS]]");
  EXPECT_TRUE(run.cursorVisible());
  EXPECT_FALSE(run.altScreen());
}

class ConfigOptionE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.file("node"), fs::copy_options::recursive);
    dir_.mkdir("elsewhere");
  }
  test::TempDir dir_;
};

// Relative paths of the configuration (lists, netmail folder, Squish
// configuration, message bases, counter file) are taken from its folder.
TEST_F(ConfigOptionE2e, RunsInTheFolderOfTheConfiguration) {
  const std::string counterBefore = readAll(dir_.file("node/AREASQ.DAT"));
  PtyRun run(dir_.file("elsewhere"), 25, 80, "xterm-256color", {"-c", "../node/tavimor.cfg"});
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  EXPECT_EQ(run.text(9, 20, 2), "2:2400/100.5");
  // The first area that carries no mark is ordered and the request confirmed.
  int row = kFirstAreaRow;
  while (row <= 21 && run.charAt(2, row) != U' ') ++row;
  ASSERT_LE(row, 21) << run.screen();
  std::string name = trimmed(run.text(3, 42, row));
  for (int y = 5; y <= row; ++y) {
    run.send(kDown);
    ASSERT_TRUE(run.waitUntil([&] { return run.fgAt(3, y) == kLightRed; })) << run.screen();
  }
  run.send("+");
  ASSERT_TRUE(run.waitUntil([&] { return run.charAt(2, row) == U'+'; })) << run.screen();
  run.send(kF10);
  ASSERT_TRUE(run.waitForText("NetMail erstellen J/N")) << run.screen();
  run.send("J");
  ASSERT_TRUE(run.waitUntil([&] { return run.charAt(2, row) == U'*'; })) << run.screen();
  run.send(kEsc);
  EXPECT_EQ(run.waitExit(), 0);

  int netmails = 0;
  for (const auto& e : fs::directory_iterator(dir_.file("node/netmail")))
    netmails += e.path().extension() == ".msg";
  EXPECT_EQ(netmails, 1);
  EXPECT_NE(readAll(dir_.file("node/squish.cfg")).find("EchoArea " + name), std::string::npos);
  EXPECT_NE(readAll(dir_.file("node/AREASQ.DAT")), counterBefore);
  EXPECT_TRUE(fs::is_empty(dir_.file("elsewhere")));
}

TEST_F(ConfigOptionE2e, LongFormsAndAnAbsolutePath) {
  fs::rename(dir_.file("node/tavimor.cfg"), dir_.file("node/point.cfg"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--config", dir_.file("node/point.cfg")},
        std::vector<std::string>{"--config=" + dir_.file("node/point.cfg")}}) {
    SCOPED_TRACE(args.back());
    PtyRun run(dir_.file("elsewhere"), 25, 80, "xterm-256color", args);
    ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
    run.send(kEsc);
    EXPECT_EQ(run.waitExit(), 0);
  }
}

// A file that is missing, a folder, or in a folder that does not exist: the
// answer of a missing tavimor.cfg.
TEST_F(ConfigOptionE2e, MissingFileGetsTheMessageOfAMissingConfiguration) {
  for (const char* file : {"../node/none.cfg", "../node", "../none/tavimor.cfg", "tavimor.cfg"}) {
    SCOPED_TRACE(file);
    PtyRun run(dir_.file("elsewhere"), 25, 80, "xterm-256color", {"-c", file});
    EXPECT_EQ(run.waitExit(), 20);
    EXPECT_EQ(trimmed(run.row(1)), "");
    EXPECT_EQ(trimmed(run.row(2)), "Config File not found");
    EXPECT_EQ(trimmed(run.row(3)), "");
    EXPECT_TRUE(run.cursorVisible());
    EXPECT_FALSE(run.altScreen());
  }
}

}  // namespace
}  // namespace tavimor::e2e
