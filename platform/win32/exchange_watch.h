// A watch over one WinHTTP request while its caller waits in a blocking
// call (the send and the wait for the reply's headers). WinHTTP's own
// limits are per receive in some implementations (Wine's): a header sent a
// byte a second, or header lines without end, hold the call until the peer
// stops. The watch shuts the request's connection when the deadline passes,
// or when the process has grown by more than `max_growth` bytes meanwhile,
// so the call returns; Fired says it did, whatever the call returned.
#ifndef PLATFORM_WIN32_EXCHANGE_WATCH_H
#define PLATFORM_WIN32_EXCHANGE_WATCH_H

#include <windows.h>
#include <winhttp.h>
#include <stddef.h>
#include <stdint.h>

namespace platform {

class ExchangeWatch {
 public:
  // Watches from now until the destructor; `deadline_ms` is a MonotonicMs reading.
  ExchangeWatch(HINTERNET request, uint32_t deadline_ms, size_t max_growth);
  ~ExchangeWatch();
  ExchangeWatch(const ExchangeWatch&) = delete;
  ExchangeWatch& operator=(const ExchangeWatch&) = delete;

  bool Fired() const { return fired_ != 0; }

 private:
  static DWORD WINAPI Run(void* self);
  bool Due() const;

  HINTERNET request_;
  uint32_t deadline_ms_;
  size_t max_growth_;
  size_t base_size_;
  HANDLE stop_;
  HANDLE thread_ = nullptr;
  volatile LONG fired_ = 0;
};

}  // namespace platform

#endif
