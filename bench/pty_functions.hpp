// openpty and forkpty, whose header differs from system to system: <pty.h>
// on Linux, <util.h> on macOS, NetBSD and OpenBSD, <libutil.h> on FreeBSD.
#pragma once

#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<util.h>)
#include <util.h>
#else
#include <libutil.h>
#endif
