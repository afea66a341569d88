// Runs a program and reports its peak resident memory (getrusage's
// ru_maxrss, in KiB) on descriptor 3, then exits with the program's status.
//
//   zim_peak_rss PROGRAM [ARG...]   (descriptor 3 open for writing)
//
// A child's ru_maxrss counts the memory of the process it was forked from as
// it stood at the fork, so the figure of a child of the benchmark itself
// would be the benchmark's own size. This launcher is linked statically and
// is small, so what it reports is the program's own peak.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zim_peak_rss PROGRAM [ARG...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    close(3);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 2;
  }
  dprintf(3, "%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
