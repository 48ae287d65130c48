/* Preloaded ahead of libfaketime in the shifted-clock test runs: sleeps
 * on the monotonic clock go straight to the kernel. With the monotonic
 * clock left real (FAKETIME_DONT_FAKE_MONOTONIC), libfaketime still turns
 * an absolute monotonic deadline into a faked one, and Python's time.sleep
 * and subprocess waits, which sleep until such a deadline, fail with
 * EINVAL. Other clocks go on to libfaketime. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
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

/* Condition variables on the monotonic clock (Python's interpreter lock
 * among them) wait in the C library itself: libfaketime's timed wait turns
 * their real monotonic deadline into a faked one and fails, which aborts
 * Python ("take_gil: PyCOND_WAIT(gil->cond) failed") as soon as two of its
 * threads run. The C library keeps a condition variable's clock in bit 1
 * of its __wrefs field (0: the real-time clock, 1: the monotonic one).
 * Waits on the real-time clock go on to libfaketime. */
typedef int (*cond_timedwait_fn)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);

enum { kCondClockMonotonicMask = 2 };

int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                           const struct timespec* deadline) {
  static cond_timedwait_fn in_libc, next;
  if (!in_libc) {
    void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (libc) in_libc = (cond_timedwait_fn)dlvsym(libc, "pthread_cond_timedwait", "GLIBC_2.3.2");
  }
  if (!next) next = (cond_timedwait_fn)dlvsym(RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2");
  if (!next) next = (cond_timedwait_fn)dlsym(RTLD_NEXT, "pthread_cond_timedwait");
  if (in_libc && (cond->__data.__wrefs & kCondClockMonotonicMask)) return in_libc(cond, mutex, deadline);
  return next ? next(cond, mutex, deadline) : ENOSYS;
}
