/* Preloaded ahead of libfaketime in the shifted-clock test runs: sleeps
 * on the monotonic clock go straight to the kernel. With the monotonic
 * clock left real (FAKETIME_DONT_FAKE_MONOTONIC), libfaketime still turns
 * an absolute monotonic deadline into a faked one, and Python's time.sleep
 * and subprocess waits, which sleep until such a deadline, fail with
 * EINVAL. Other clocks go on to libfaketime. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

typedef int (*clock_nanosleep_fn)(clockid_t, int, const struct timespec*, struct timespec*);

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remain) {
  if (clock == CLOCK_MONOTONIC) {
    /* The system call answers -1 with errno; the function answers the error. */
    return syscall(SYS_clock_nanosleep, clock, flags, request, remain) == 0 ? 0 : errno;
  }
  static clock_nanosleep_fn next;
  if (!next) next = (clock_nanosleep_fn)dlsym(RTLD_NEXT, "clock_nanosleep");
  return next ? next(clock, flags, request, remain) : ENOSYS;
}
