// Prints the real-time signals of the C library it is built with ("35 64"
// with musl, "34 64" with glibc), nothing where there are none (macOS).
#include <csignal>
#include <cstdio>

int main() {
#ifdef SIGRTMIN
  std::printf("%d %d", SIGRTMIN, SIGRTMAX);
#endif
}
