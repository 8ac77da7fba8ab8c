// End-to-end: the command line of the real binary: a configuration in another
// folder, help, version and bad options with their streams, exit statuses and
// an untouched terminal; the commands for scripts next to the screen.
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
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "netmail/netmail_base.h"
#include "platform/posix_file_system.h"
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

// The screen without a terminal (input from a file or a pipe, output to a
// pipe): it says it needs one and ends with status 2, having written nothing.
TEST(CommandLineE2e, TheScreenWithoutATerminalSaysItNeedsOne) {
  test::TempDir dir;
  std::filesystem::copy(TAVIMOR_EXAMPLES_DIR "/node", dir.file("node"),
                        std::filesystem::copy_options::recursive);
  for (const char* input : {"/dev/null", "pipe"}) {
    SCOPED_TRACE(input);
    int out[2], err[2], in[2];
    ASSERT_EQ(::pipe(out) | ::pipe(err) | ::pipe(in), 0);
    std::string program = programPath();
    pid_t pid = ::fork();
    if (pid == 0) {
      int inFd = std::string(input) == "pipe" ? in[0] : ::open("/dev/null", O_RDONLY);
      ::dup2(inFd, 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::setsid();
      if (::chdir(dir.file("node").c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int fd : {out[1], err[1], in[0]}) ::close(fd);
    ASSERT_EQ(::write(in[1], "\n", 1), 1);  // echo | tavimor
    ::close(in[1]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    std::string said(4096, '\0');
    ssize_t n = ::read(err[0], said.data(), said.size());
    said.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (int fd : {out[0], err[0]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(said, "tavimor: the screen needs a terminal (the commands run without one)\n");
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

// On the screen: the first area that carries no mark is ordered (name gets
// its tag), the request confirmed and the program left.
void orderFirstUnmarked(PtyRun& run, std::string& name) {
  int row = kFirstAreaRow;
  while (row <= 21 && run.charAt(2, row) != U' ') ++row;
  ASSERT_LE(row, 21) << run.screen();
  name = trimmed(run.text(3, 42, row));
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
}

class ConfigOptionE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.file("node"), fs::copy_options::recursive);
    useNetmailFolder(dir_.file("node"));
    dir_.mkdir("elsewhere");
  }
  test::TempDir dir_;
};

// Relative paths of the configuration (lists, netmail folder, Squish
// configuration, message bases, counter file) are taken from its folder.
TEST_F(ConfigOptionE2e, RunsInTheFolderOfTheConfiguration) {
  const std::string counterBefore = test::fileBytes(dir_.file("node/AREASQ.DAT"));
  PtyRun run(dir_.file("elsewhere"), 25, 80, "xterm-256color", {"-c", "../node/tavimor.cfg"});
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  EXPECT_EQ(run.text(9, 20, 2), "2:2400/100.5");
  std::string name;
  orderFirstUnmarked(run, name);

  int netmails = 0;
  for (const auto& e : fs::directory_iterator(dir_.file("node/netmail")))
    netmails += e.path().extension() == ".msg";
  EXPECT_EQ(netmails, 1);
  EXPECT_NE(test::fileBytes(dir_.file("node/squish.cfg")).find("EchoArea " + name),
            std::string::npos);
  EXPECT_NE(test::fileBytes(dir_.file("node/AREASQ.DAT")), counterBefore);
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
// answer of a missing tavimor.cfg, naming the file as -c gave it.
TEST_F(ConfigOptionE2e, MissingFileGetsTheMessageOfAMissingConfiguration) {
  for (const char* file : {"../node/none.cfg", "../node", "../none/tavimor.cfg", "tavimor.cfg"}) {
    SCOPED_TRACE(file);
    PtyRun run(dir_.file("elsewhere"), 25, 80, "xterm-256color", {"-c", file});
    EXPECT_EQ(run.waitExit(), 20);
    EXPECT_EQ(trimmed(run.row(1)), "");
    EXPECT_EQ(trimmed(run.row(2)), std::string("Config File not found: ") + file);
    EXPECT_EQ(trimmed(run.row(3)), "");
    EXPECT_TRUE(run.cursorVisible());
    EXPECT_FALSE(run.altScreen());
  }
}

// Every file under root by its path relative to root.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).string()] = test::fileBytes(e.path());
  return files;
}

// A file of the node in root with the request's date and MSGID serial
// blanked out (a netmail's header date and MSGID line, the record's "request"
// and "msgid" lines) and root itself named "NODE".
std::string withoutDateAndSerial(const std::string& name, std::string content,
                                 const std::string& root) {
  if (name.ends_with(".msg") && content.size() > 164) content.replace(144, 20, 20, '#');
  for (std::size_t at = content.find(root); at != std::string::npos; at = content.find(root, at))
    content.replace(at, root.size(), "NODE");
  for (const char* key : {"\x01MSGID: ", "request ", "msgid "}) {
    for (std::size_t at = content.find(key); at != std::string::npos;
         at = content.find(key, at + 1)) {
      std::size_t end = content.find_first_of("\r\n", at);
      std::size_t cut = std::string(key) == "request " ? at + 8 : content.rfind(' ', end) + 1;
      content.replace(cut, end - cut, "#");
    }
  }
  return content;
}

class CommandsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* node : {"screen", "script"}) {
      fs::copy(TAVIMOR_EXAMPLES_DIR "/node", dir_.file(node), fs::copy_options::recursive);
      useNetmailFolder(dir_.file(node));
    }
  }
  test::TempDir dir_;
};

// The same order made on the screen and with "order" leaves the same files,
// byte for byte but for the date and MSGID serial of the netmail.
TEST_F(CommandsE2e, OrderWritesWhatTheScreenWrites) {
  PtyRun run(dir_.file("screen"));
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  std::string name;
  orderFirstUnmarked(run, name);

  PipedRun script = runPiped(dir_.file("script"), {"order", name});
  EXPECT_EQ(script.status, 0) << script.err;
  EXPECT_EQ(script.err, "");
  EXPECT_NE(script.out.find("sent +" + name + "\n"), std::string::npos) << script.out;
  EXPECT_NE(script.out.find("defined " + name + "\n"), std::string::npos) << script.out;
  EXPECT_EQ(script.terminalBytes, "");

  std::map<std::string, std::string> onScreen = filesUnder(dir_.file("screen"));
  std::map<std::string, std::string> byScript = filesUnder(dir_.file("script"));
  ASSERT_EQ(onScreen.size(), byScript.size());
  for (const auto& [file, content] : onScreen) {
    SCOPED_TRACE(file);
    ASSERT_EQ(byScript.count(file), 1u);
    EXPECT_EQ(withoutDateAndSerial(file, byScript[file], dir_.file("script")),
              withoutDateAndSerial(file, content, dir_.file("screen")));
  }
  EXPECT_NE(onScreen.count("netmail/2.msg"), 0u);
  EXPECT_NE(onScreen["squish.cfg"].find("EchoArea " + name), std::string::npos);
}

// Each refusal has its status and message, and writes nothing.
TEST_F(CommandsE2e, RefusalsHaveTheirStatusAndWriteNothing) {
  const std::string node = dir_.file("script");
  // The request lock's file, which a command that writes takes before it
  // reads anything, is there already on a node where requests ran.
  std::ofstream(node + "/tavimor.lck").flush();
  std::map<std::string, std::string> before = filesUnder(node);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"order", "NO.SUCH.AREA"}, 30, "tavimor: NO.SUCH.AREA is not in areas.lst\n"},
      {{"order", "fidonews"}, 31, "tavimor: FIDONEWS is linked already\n"},
      {{"cancel", "AMIGA"}, 31, "tavimor: AMIGA is not linked\n"},
      {{"order", "-a", "7", "AMIGA"}, 2, "tavimor: no AKA '7' in the configuration\n"},
      {{"order"}, 2, "tavimor: 'order' needs at least one area tag or robot command\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    PipedRun run = runPiped(node, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(filesUnder(node), before);
  }
  PipedRun missing = runPiped(dir_.path(), {"list"});
  EXPECT_EQ(missing.status, 20);
  EXPECT_EQ(missing.err, "Config File not found\n");
  // The screen says it where the commands do, and names a file -c gave.
  PipedRun screen = runPiped(dir_.path(), {"-c", "none.cfg"});
  EXPECT_EQ(screen.status, 20);
  EXPECT_EQ(screen.err, "\nConfig File not found: none.cfg\n");
  EXPECT_EQ(screen.out, "");
}

// --dry-run prints the netmail's lines, the tosser's lines and the files a
// request would change, and writes nothing; -c may follow the command.
TEST_F(CommandsE2e, DryRunPrintsWhatTheRequestWouldWriteAndWritesNothing) {
  const std::string node = dir_.file("script");
  std::map<std::string, std::string> before = filesUnder(node);
  PipedRun run = runPiped(dir_.path(), {"order", "--dry-run", "amiga", "-c", "script/tavimor.cfg"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* line :
       {"netmail netmail/2.msg to AreaFix at 2:2400/100\n", "line +AMIGA\n", "tosser squish.cfg\n",
        "add EchoArea AMIGA ", "file areas.lst\n", "file netmail/2.msg\n", "file ./tavimor.req\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
  EXPECT_EQ(filesUnder(node), before);
  EXPECT_EQ(run.terminalBytes, "");
}

// "list" read back as a script reads it gives what the screen shows.
TEST_F(CommandsE2e, ListReadBackIsTheTableOnTheScreen) {
  const std::string node = dir_.file("script");
  PipedRun list = runPiped(node, {"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  struct Area {
    std::string mark, tag, description;
  };
  std::vector<Area> areas;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    areas.push_back(
        {line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  PtyRun run(node);
  ASSERT_TRUE(run.waitForText("Hilfe")) << run.screen();
  ASSERT_GE(areas.size(), 12u);
  for (int row = kFirstAreaRow; row <= 21; ++row) {
    const Area& a = areas[static_cast<std::size_t>(row - kFirstAreaRow)];
    SCOPED_TRACE(a.tag);
    EXPECT_EQ(trimmed(run.text(2, 2, row)), a.mark);
    EXPECT_EQ(trimmed(run.text(3, 42, row)), a.tag);
    EXPECT_EQ(trimmed(run.text(43, 78, row)), trimmed(a.description.substr(0, 36)));
  }
  run.send(kEsc);
  EXPECT_EQ(run.waitExit(), 0);
}

// A real CrashMail II answer to %QUERY: printed, then taken up with --take.
TEST_F(CommandsE2e, RepliesTakeMarksTheLinkedAreasOfARealAnswer) {
  const std::string corpus = test::corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  const fs::path node = dir_.file("hanna");
  fs::create_directories(node / "netmail");
  std::ofstream(node / "tavimor.cfg")
      << "ANZAKA 1\nSYSOPNAME Hanna Sysop\nNETMAIL netmail\nORIGADDR 2:2400/100.5\n"
         "DESTADDR 2:2400/100\nPASSWORD secret\nAREAFIXLIST areas.lst\n";
  std::ofstream(node / "areas.lst") << "A.ECHO Echo A\r\n*B.ECHO Echo B\r\nC.ECHO Echo C\r\n";
  fs::copy_file(corpus + "/replies/crashmail/query.msg", node / "netmail/4.msg");
  PipedRun shown = runPiped(node.string(), {"replies"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')),
            "reply netmail/4.msg 2026-12-16 16:40 linked-areas");
  EXPECT_NE(shown.out.find("\tarea *A.ECHO"), std::string::npos) << shown.out;
  EXPECT_EQ(test::fileBytes(node / "areas.lst"),
            "A.ECHO Echo A\r\n*B.ECHO Echo B\r\nC.ECHO Echo C\r\n");

  // Anyone can send a netmail with the uplink's address: with no request of
  // ours that asked for linked areas, --take leaves the answer alone (the
  // message names no zone: its sender is told as the message gives it).
  PipedRun forged = runPiped(node.string(), {"replies", "--take"});
  ASSERT_EQ(forged.status, 0) << forged.err;
  EXPECT_NE(forged.out.find("\tnot acted on: answers no request of ours (from Uplink Sysop, "
                            "?:2400/100)\n"),
            std::string::npos)
      << forged.out;
  EXPECT_EQ(test::fileBytes(node / "areas.lst"),
            "A.ECHO Echo A\r\n*B.ECHO Echo B\r\nC.ECHO Echo C\r\n");

  // The request that asked for them, before the answer came.
  std::ofstream(node / "tavimor.req")
      << "request 2026-12-16 16:00:00\r\naka 1 2:2400/100.5\r\nmode AreaFix\r\n"
         "robot AreaFix\r\nuplink 2:2400/100\r\nmessage netmail/2.msg\r\n"
         "msgid 2:2400/100.5 6b22b000\r\nsent %QUERY\r\n\r\n";
  PipedRun taken = runPiped(node.string(), {"replies", "--take"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_NE(taken.out.find("\tmarked in areas.lst: 2 linked, 1 no longer\n\treceived\n"),
            std::string::npos)
      << taken.out;
  EXPECT_NE(test::fileBytes(node / "tavimor.req").find("sent %QUERY\r\nanswered linked "),
            std::string::npos)
      << "the answer is noted: another like it is not taken for it";
  EXPECT_EQ(test::fileBytes(node / "areas.lst"),
            "*A.ECHO Echo A\r\nB.ECHO Echo B\r\n*C.ECHO Echo C\r\n");
  PipedRun after = runPiped(node.string(), {"replies"});
  EXPECT_EQ(after.out, "") << "the reply is received";
}

// A node whose netmail area is the JAM base husky wrote: the robot's two
// replies in it are printed, an order is appended to it, the replies are
// taken up and marked received there, and the base keeps every message.
TEST_F(CommandsE2e, RequestsAndRepliesInAJamNetmailBase) {
  const std::string corpus = test::corpusDir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  const fs::path node = dir_.file("ivan");
  fs::create_directories(node / "fido");
  for (const char* extension : {".jhr", ".jdt", ".jdx"})
    fs::copy_file(corpus + "/netmail-bases/jam/netmail" + std::string(extension),
                  node / ("fido/netmail" + std::string(extension)));
  std::ofstream(node / "tavimor.cfg")
      << "ANZAKA 1\nSYSOPNAME Ivan Petrov\nNETMAIL fido/netmail\nORIGADDR 2:5020/200\n"
         "DESTADDR 2:5020/100\nPASSWORD secret\nAREAFIXLIST areas.lst\n";
  std::ofstream(node / "areas.lst") << "N5020.TECH Tech\r\nR50.SYSOP Sysops\r\n";
  // The requests the robot's replies answer (their REPLY kludges name them).
  std::ofstream(node / "tavimor.req")
      << "request 2026-12-18 05:30:00\r\naka 1 2:5020/200\r\nmode AreaFix\r\n"
         "robot AreaFix\r\nuplink 2:5020/100\r\nmsgid 2:5020/200 24288000\r\nsent %LIST\r\n\r\n"
         "request 2026-12-18 05:31:00\r\naka 1 2:5020/200\r\nmode AreaFix\r\n"
         "robot AreaFix\r\nuplink 2:5020/100\r\nmsgid 2:5020/200 47672000\r\n"
         "sent +R50.SYSOP\r\n\r\n";

  PipedRun shown = runPiped(node.string(), {"replies"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("reply fido/netmail#1 "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("reply fido/netmail#3 "), std::string::npos) << shown.out;

  PipedRun order = runPiped(node.string(), {"order", "R50.SYSOP"});
  ASSERT_EQ(order.status, 0) << order.err;
  EXPECT_NE(order.out.find("netmail fido/netmail#5 to AreaFix at 2:5020/100\n"), std::string::npos)
      << order.out;

  PipedRun taken = runPiped(node.string(), {"replies", "--take"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(runPiped(node.string(), {"replies"}).out, "") << "the replies are received";

  PosixFileSystem files(node.string());
  std::vector<BaseMessage> messages =
      baseMessages(readBaseFiles(files, {"fido/netmail", NetmailKind::Jam}));
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[4].message.toUserName, "AreaFix");
  EXPECT_EQ(messages[4].message.bodyLines.at(0), "+R50.SYSOP");
}

}  // namespace
}  // namespace tavimor::e2e
