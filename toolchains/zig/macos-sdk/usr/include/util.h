/* What the benchmark takes from macOS's <util.h>, which Zig's macOS headers
   leave out: openpty and forkpty, as util(3) declares them; libSystem has
   them. */
#ifndef SQUARE_STUB_UTIL_H
#define SQUARE_STUB_UTIL_H

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#ifdef __cplusplus
extern "C" {
#endif

int openpty(int* amaster, int* aslave, char* name, struct termios* termp, struct winsize* winp);
pid_t forkpty(int* amaster, char* name, struct termios* termp, struct winsize* winp);

#ifdef __cplusplus
}
#endif

#endif
