#pragma once
// openpty() and forkpty() from where the system declares them: <pty.h>
// on Linux, <libutil.h> on FreeBSD, <util.h> on macOS and the other BSDs.
// The qx415_pty target links the library they live in.

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<libutil.h>)
#include <libutil.h>
#else
#include <util.h>
#endif
