// The termination handlers. What a handler touches is laid out beforehand in
// static storage, and it only makes async-signal-safe calls (unlink, signal,
// raise, _exit).
#include "platform/termination.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace tavimor {

namespace {

// Ends the process on one of these signals after unlinking the files listed in a fixed table of
// slots. Objects claim and free the slots in normal code, and the handler reads a path only where
// the slot's ready flag is set. While a deferring object lives, the handler just notes the signal,
// and the last such object to go carries out the ending.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM};
constexpr std::size_t kSlots = 8;
constexpr std::size_t kPathCapacity = 4096;

struct Slot {
  std::atomic<bool> claimed{false};  // taken by an object
  std::atomic<bool> ready{false};    // its path is written
  char path[kPathCapacity];
};

Slot gSlots[kSlots];
std::atomic<int> gDeferred{0};
std::atomic<int> gPendingSignal{0};
std::atomic<LastWords> gLastWords{nullptr};

void removeRegisteredFiles() {
  for (Slot& slot : gSlots)
    if (slot.ready.load()) ::unlink(slot.path);
}

[[noreturn]] void endNow(int sig) {
  removeRegisteredFiles();
  if (LastWords lastWords = gLastWords.load()) ::_exit(lastWords(sig));
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  ::_exit(128 + sig);
}

extern "C" void onEndingSignal(int sig) {
  if (gDeferred.load() > 0) {
    // Only the latest signal is kept: SIGINT followed by SIGTERM ends as SIGTERM.
    gPendingSignal.store(sig);
    return;
  }
  endNow(sig);
}

}  // namespace

void installTerminationHandlers(LastWords lastWords) {
  gLastWords.store(lastWords);
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  // All six are blocked while the handler runs, so a second one cannot interrupt the cleanup
  // halfway.
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
}

long processId() { return static_cast<long>(::getpid()); }

TerminationDeferred::TerminationDeferred() { gDeferred.fetch_add(1); }

TerminationDeferred::~TerminationDeferred() {
  // fetch_sub gives the count before the decrement, so 1 means this was the last one.
  if (gDeferred.fetch_sub(1) != 1) return;
  if (int sig = gPendingSignal.exchange(0)) endNow(sig);
}

RemovedOnTermination::RemovedOnTermination(const std::string& hostPath) : slot_(-1) {
  if (hostPath.size() >= kPathCapacity) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = gSlots[i];
    bool free = false;
    if (!slot.claimed.compare_exchange_strong(free, true)) continue;
    // Copied while ready is still false, so a signal arriving midway skips the half-written path.
    std::memcpy(slot.path, hostPath.c_str(), hostPath.size() + 1);
    slot.ready.store(true);
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedOnTermination::~RemovedOnTermination() {
  if (slot_ < 0) return;
  // Ready is cleared first, so the slot is not offered for reuse while its old path still counts.
  gSlots[slot_].ready.store(false);
  gSlots[slot_].claimed.store(false);
}

}  // namespace tavimor
