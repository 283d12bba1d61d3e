/* replay FILE: writes FILE to standard output and exits.  The least that a
   program must do to put the same bytes on a terminal or into a pipe; the
   benchmark runs it beside the programs as their baseline. */
#include <fcntl.h>
#include <unistd.h>

static char bytes[1 << 20];

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  size_t size = 0;
  ssize_t n;
  while (size < sizeof bytes && (n = read(fd, bytes + size, sizeof bytes - size)) > 0) size += (size_t)n;
  close(fd);
  for (size_t done = 0; done < size; done += (size_t)n) {
    n = write(STDOUT_FILENO, bytes + done, size - done);
    if (n <= 0) return 1;
  }
  return 0;
}
