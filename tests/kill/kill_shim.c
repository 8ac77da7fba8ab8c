/* A test library preloaded into the real program (LD_PRELOAD): it stops the
 * program, or makes a rename fail, at a chosen step of a commit's second
 * phase, so that a test can see what every such stop leaves. The second
 * phase begins when a journal takes its name (a rename to .../tavimor.jnl);
 * from then on every rename, link, unlink, positioned write, sync and cut of
 * a file is a step.
 *   TAVIMOR_KILL_LOG=FILE    each step is appended to FILE ("rename PATH")
 *   TAVIMOR_KILL_AT=N        the program is killed (SIGKILL) before step N
 *   TAVIMOR_FAIL_RENAME=TEXT a rename to a path holding TEXT fails (EPERM)
 * Nothing here is part of the program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int secondPhase;
static long steps;

static void logStep(const char* kind, const char* path) {
  const char* log = getenv("TAVIMOR_KILL_LOG");
  if (!log) return;
  int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[4200];
  int n = snprintf(line, sizeof line, "%s %s\n", kind, path ? path : "");
  if (n > 0) (void)!write(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
  close(fd);
}

static void pathOfFd(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, size - 1);
  path[n > 0 ? n : 0] = '\0';
}

/* Counts a step of the second phase; kills the program before the chosen one. */
static void step(const char* kind, const char* path) {
  if (!secondPhase) return;
  ++steps;
  const char* at = getenv("TAVIMOR_KILL_AT");
  if (at && atol(at) == steps) raise(SIGKILL);
  logStep(kind, path);
}

static void stepOnFd(const char* kind, int fd) {
  if (!secondPhase) return;
  char path[4096];
  pathOfFd(fd, path, sizeof path);
  step(kind, path);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

int rename(const char* from, const char* to) {
  const char* fail = getenv("TAVIMOR_FAIL_RENAME");
  if (fail && strstr(to, fail)) {
    errno = EPERM;
    return -1;
  }
  step("rename", to);
  int done = REAL("rename", int (*)(const char*, const char*))(from, to);
  size_t length = strlen(to);
  if (done == 0 && length >= 12 && strcmp(to + length - 12, "/tavimor.jnl") == 0) secondPhase = 1;
  return done;
}

int link(const char* from, const char* to) {
  step("link", to);
  return REAL("link", int (*)(const char*, const char*))(from, to);
}

int unlink(const char* path) {
  step("unlink", path);
  int done = REAL("unlink", int (*)(const char*))(path);
  size_t length = strlen(path);
  if (done == 0 && length >= 12 && strcmp(path + length - 12, "/tavimor.jnl") == 0) secondPhase = 0;
  return done;
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  stepOnFd("pwrite", fd);
  return REAL("pwrite", ssize_t (*)(int, const void*, size_t, off_t))(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
  stepOnFd("pwrite", fd);
  return REAL("pwrite64", ssize_t (*)(int, const void*, size_t, off_t))(fd, bytes, count, offset);
}

int fsync(int fd) {
  stepOnFd("fsync", fd);
  return REAL("fsync", int (*)(int))(fd);
}

int ftruncate(int fd, off_t size) {
  stepOnFd("ftruncate", fd);
  return REAL("ftruncate", int (*)(int, off_t))(fd, size);
}

int ftruncate64(int fd, off_t size) {
  stepOnFd("ftruncate", fd);
  return REAL("ftruncate64", int (*)(int, off_t))(fd, size);
}
