// The whole program at work on a large node, timed from outside: a node with
// N uplink areas, N/2 own areas and an N-line Squish configuration is laid out
// in a temporary folder, the real binary runs in a pseudo-terminal, and the
// figures are compared with what mawk and grep take over the same files.
//
//   process_bench [-n AREAS] [-r RUNS] [-p TAVIMOR] [-g DIR]
//
// With -g the node is only laid out in DIR (to run a profiler on), nothing is timed.
//
// Prints the medians of RUNS runs: start-up to the first full frame, the
// request (20 orders, 20 cancels, confirmed) until the screen is back, and the
// program's peak resident memory with the list loaded and after the request.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_run.h"

namespace {

namespace fs = std::filesystem;
using tavimor::e2e::PtyRun;
using Clock = std::chrono::steady_clock;

constexpr int kMarked = 20;              // areas ordered, and areas cancelled
constexpr int kFirstAreaRow = 4 + 6;     // after the six commands of AreaFix mode
constexpr int kLightRed = 12;            // the cursor bar's colour
constexpr double kTimeoutSeconds = 120;  // a run that takes longer has failed
constexpr const char* kDown = "\x1b[B";
constexpr const char* kF10 = "\x1b[21~";
// Squish numbers its bases in 16 bits: the own areas past this many keep
// theirs under other names, so that the ordered areas find numbers free.
constexpr long kNumberedBases = 60000;

const char* const kWords[] = {"FIDO", "LINUX", "RU", "GER", "HAM", "DOS", "TECH", "CHAT"};

// The area at index i; even indexes are the own areas.
std::string areaName(long i) {
  char name[32];
  std::snprintf(name, sizeof name, "%s.AREA%07ld", kWords[i % 8], i);
  return name;
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The node: configuration, uplink list, own list, Squish configuration, and
// the tags of the areas the request cancels (the comparison's pattern file).
void layOutNode(const fs::path& dir, long areas) {
  fs::create_directories(dir / "netmail");
  fs::create_directories(dir / "msgbase");
  writeFile(dir / "tavimor.cfg",
            "ANZAKA 1\nSYSOPNAME Bench Sysop\nNETMAIL netmail\nSQUISHPATH squish.cfg\n"
            "MSGBASE msgbase\nORIGADDR 2:2400/100.5\nDESTADDR 2:2400/100\nPASSWORD secret\n"
            "AREAFIXLIST areas.lst\nMYECHOLIST mine.lst\n");
  std::string list = "; Echo areas available at 2:2400/100 (areafix %LIST)\r\n";
  std::string own = "; Areas this point already carries\r\n";
  std::string squish = "; Squish area configuration\r\nNetArea NETMAIL ./msgbase/netmail -$\r\n";
  std::string cancelled;
  char line[160];
  for (long i = 0; i < areas; ++i) {
    std::string name = areaName(i);
    std::snprintf(line, sizeof line, " %-24s Discussion area number %ld of the bench node\r\n",
                  name.c_str(), i);
    list += line;
    if (i % 2 == 1) continue;
    own += name + " \r\n";
    long base = i / 2 + 1;
    std::snprintf(line, sizeof line, "EchoArea %-20s ./msgbase/%s%06ld -$ 2:2400/100\r\n",
                  name.c_str(), base <= kNumberedBases ? "AR" : "BS", base);
    squish += line;
    if (i < 2 * kMarked) cancelled += name + "\n";
  }
  for (long i = 2 + (areas + 1) / 2; i < areas; ++i) {  // areas of other uplinks
    std::snprintf(line, sizeof line, "EchoArea OTHER.%07ld ./msgbase/OT%06ld -$ 2:2400/200\r\n", i,
                  i);
    squish += line;
  }
  writeFile(dir / "areas.lst", list);
  writeFile(dir / "mine.lst", own);
  writeFile(dir / "squish.cfg", squish);
  writeFile(dir / "cancelled.tags", cancelled);
  writeFile(dir / "AREASQ.DAT", std::to_string(std::min(areas / 2, kNumberedBases) + 1));
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Row of the cursor bar, 0 when none is drawn.
int barRow(const PtyRun& run) {
  for (int y = 4; y <= 21; ++y)
    if (run.fgAt(3, y) == kLightRed) return y;
  return 0;
}

bool firstFrameShown(const PtyRun& run, const std::string& lastOnPage) {
  return barRow(run) == 4 && run.screen().find(lastOnPage) != std::string::npos;
}

struct ProgramRun {
  double firstFrameMs = 0;
  double requestMs = 0;
  long loadedRssKiB = 0;
  long afterRequestRssKiB = 0;
};

void require(bool ok, const PtyRun& run, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + "; the screen:\n" + run.screen());
}

// Start-up, then leave at once: the time to the first frame and the memory of
// the loaded list.
void timeStartUp(const fs::path& node, ProgramRun& result) {
  PtyRun run(node.string());
  require(run.waitUntil([&] { return firstFrameShown(run, areaName(10)); }, kTimeoutSeconds), run,
          "no first frame");
  result.firstFrameMs = msBetween(run.startedAt(), run.lastOutputAt());
  run.send("\x1b");
  require(run.waitExit(kTimeoutSeconds) == 0, run, "no normal end");
  result.loadedRssKiB = run.peakRssKiB();
}

// Marks the first 40 areas (own areas cancelled, the others ordered), asks for
// the netmail and times the confirmation until the list is shown anew from its
// top (the own list still names the cancelled areas, so they come back as '*').
void timeRequest(const fs::path& node, ProgramRun& result) {
  PtyRun run(node.string());
  require(run.waitUntil([&] { return firstFrameShown(run, areaName(10)); }, kTimeoutSeconds), run,
          "no first frame");
  // A key typed while another waits replaces it, so each goes on its own.
  auto type = [&run](std::string_view key) {
    std::size_t before = run.bytesWritten();
    run.send(key);
    require(run.waitUntil([&] { return run.bytesWritten() > before; }, kTimeoutSeconds), run,
            "a key went unanswered");
    run.settle(20);
  };
  for (int i = 0; i < 6; ++i) type(kDown);
  for (int i = 0; i < 2 * kMarked; ++i) {
    type(i % 2 == 0 ? "-" : "+");
    type(kDown);
  }
  run.send(kF10);
  require(run.waitForText("NetMail erstellen J/N", kTimeoutSeconds), run, "no question");
  Clock::time_point confirmed = Clock::now();
  run.send("J");
  require(run.waitUntil(
              [&] {
                return barRow(run) == 4 && run.charAt(2, kFirstAreaRow) == U'*' &&
                       run.charAt(2, kFirstAreaRow + 1) == U'*';
              },
              kTimeoutSeconds),
          run, "the list did not come back after the request");
  result.requestMs = msBetween(confirmed, run.lastOutputAt());
  run.send("\x1b");
  require(run.waitExit(kTimeoutSeconds) == 0, run, "no normal end");
  result.afterRequestRssKiB = run.peakRssKiB();
}

// Runs a command with its output to the file out; its wall time in ms. Not
// /dev/null: GNU grep notices it and stops at the first line it would print.
double timeCommand(const std::vector<std::string>& args, const fs::path& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout)) ::_exit(126);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  double ms = msBetween(start, Clock::now());
  // grep -v exits 1 when every line was taken out; only a failure counts.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
    throw std::runtime_error("command failed: " + args[0]);
  return ms;
}

// A fresh copy of the node, on disk before the program starts, as a node's
// files are: the program's own syncs then wait for its own writes only.
void copyNode(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
  ::sync();
}

}  // namespace

int main(int argc, char** argv) {
  long areas = 100000;
  int runs = 5;
  const char* layOutOnly = nullptr;
  for (int opt; (opt = ::getopt(argc, argv, "n:r:p:g:")) != -1;) {
    if (opt == 'n')
      areas = std::atol(optarg);
    else if (opt == 'r')
      runs = std::atoi(optarg);
    else if (opt == 'p')
      ::setenv("TAVIMOR_E2E_BINARY", fs::absolute(optarg).c_str(), 1);  // run in the node
    else if (opt == 'g')
      layOutOnly = optarg;
    else
      return 2;
  }
  if (areas < 2 * kMarked + 20 || runs < 1) {
    std::fprintf(stderr, "usage: %s [-n AREAS >= 60] [-r RUNS] [-p TAVIMOR] [-g DIR]\n", argv[0]);
    return 2;
  }
  if (layOutOnly) {
    layOutNode(layOutOnly, areas);
    return 0;
  }
  char pattern[] = "/tmp/tavbenchXXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  fs::path root = pattern, node = root / "node", work = root / "run";
  try {
    layOutNode(node, areas);
    std::vector<double> frame, request, awk, grep, loaded, after;
    for (int r = 0; r < runs; ++r) {
      ProgramRun p;
      copyNode(node, work);
      timeStartUp(work, p);
      copyNode(node, work);
      timeRequest(work, p);
      frame.push_back(p.firstFrameMs);
      request.push_back(p.requestMs);
      loaded.push_back(p.loadedRssKiB / 1024.0);
      after.push_back(p.afterRequestRssKiB / 1024.0);
      awk.push_back(
          timeCommand({"mawk", "{print $1}", (node / "areas.lst").string()}, root / "awk.out"));
      grep.push_back(timeCommand(
          {"grep", "-vFwf", (node / "cancelled.tags").string(), (node / "squish.cfg").string()},
          root / "grep.out"));
    }
    double listMiB = fs::file_size(node / "areas.lst") / 1048576.0;
    std::printf("areas %ld (list %.1f MiB), medians of %d runs\n", areas, listMiB, runs);
    std::printf("  first frame      %8.1f ms   mawk '{print $1}' %8.1f ms   ratio %.2f\n",
                median(frame), median(awk), median(frame) / median(awk));
    std::printf("  request          %8.1f ms   grep -vFwf        %8.1f ms   ratio %.2f\n",
                median(request), median(grep), median(request) / median(grep));
    std::printf("  peak RSS loaded  %8.1f MiB\n", median(loaded));
    std::printf("  peak RSS request %8.1f MiB\n", median(after));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "process_bench: %s\n", e.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
