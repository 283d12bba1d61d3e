/* peak_memory REPORT COMMAND [ARGS...]: runs COMMAND as its child on the same
   standard streams and writes the child's peak resident memory, in KiB, to
   the file REPORT; exits with the child's status.  The kernel counts in a
   process's peak the memory it had before its exec, so the benchmark starts
   each measured program from this small process and not from itself. */
#include <errno.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return 2;
  FILE* report = fopen(argv[1], "w");
  if (!report) return 2;
#ifdef __APPLE__
  const long kib = usage.ru_maxrss / 1024; /* bytes there */
#else
  const long kib = usage.ru_maxrss;
#endif
  fprintf(report, "%ld\n", kib);
  if (fclose(report) != 0) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
