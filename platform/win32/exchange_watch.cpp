#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/win32/exchange_watch.h"

#include <psapi.h>
#include <string.h>

#include "platform/monotonic_clock.h"

namespace platform {
namespace {

const DWORD kPollMs = 20;
// Socket handles are small multiples of four; the request's is among the
// first few hundred in practice.
const UINT_PTR kLastHandle = 0x10000;

typedef BOOL(WINAPI* MemoryInfoFn)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);

// The process's working set in bytes; 0 where the system cannot tell
// (kernel32 has the call from Windows 7 on, so it is looked up, not imported).
size_t WorkingSet() {
  static const MemoryInfoFn memory_info = reinterpret_cast<MemoryInfoFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "K32GetProcessMemoryInfo")));
  if (!memory_info) return 0;
  PROCESS_MEMORY_COUNTERS counters;
  counters.cb = sizeof counters;
  if (!memory_info(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.WorkingSetSize;
}

bool SameAddress(const SOCKADDR_STORAGE& wanted, const sockaddr_storage& got, int length) {
  return length > 0 && static_cast<size_t>(length) <= sizeof got &&
         memcmp(&wanted, &got, static_cast<size_t>(length)) == 0;
}

// Shuts the socket whose two ends are the request's connection; false while
// the request has none yet.
bool ShutConnection(HINTERNET request) {
  WINHTTP_CONNECTION_INFO info;
  ZeroMemory(&info, sizeof info);
  info.cbSize = sizeof info;
  DWORD size = sizeof info;
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_CONNECTION_INFO, &info, &size)) return false;
  for (UINT_PTR value = 4; value < kLastHandle; value += 4) {
    SOCKET s = static_cast<SOCKET>(value);
    sockaddr_storage local, remote;
    int local_length = sizeof local, remote_length = sizeof remote;
    ZeroMemory(&local, sizeof local);
    ZeroMemory(&remote, sizeof remote);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &local_length) != 0) continue;
    if (!SameAddress(info.LocalAddress, local, local_length)) continue;
    if (getpeername(s, reinterpret_cast<sockaddr*>(&remote), &remote_length) != 0) continue;
    if (!SameAddress(info.RemoteAddress, remote, remote_length)) continue;
    shutdown(s, SD_BOTH);  // the blocked receive ends; WinHTTP closes the socket
    return true;
  }
  return true;  // gone meanwhile
}

}  // namespace

ExchangeWatch::ExchangeWatch(HINTERNET request, uint32_t deadline_ms, size_t max_growth)
    : request_(request),
      deadline_ms_(deadline_ms),
      max_growth_(max_growth),
      base_size_(WorkingSet()),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (stop_) thread_ = CreateThread(nullptr, 0, &ExchangeWatch::Run, this, 0, nullptr);
}

ExchangeWatch::~ExchangeWatch() {
  if (thread_) {
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (stop_) CloseHandle(stop_);
}

bool ExchangeWatch::Due() const {
  if (static_cast<int32_t>(MonotonicMs() - deadline_ms_) >= 0) return true;
  size_t now = WorkingSet();
  return base_size_ > 0 && now > base_size_ && now - base_size_ > max_growth_;
}

DWORD WINAPI ExchangeWatch::Run(void* self) {
  ExchangeWatch* watch = static_cast<ExchangeWatch*>(self);
  while (WaitForSingleObject(watch->stop_, kPollMs) == WAIT_TIMEOUT) {
    if (!watch->Fired() && !watch->Due()) continue;
    InterlockedExchange(&watch->fired_, 1);
    if (ShutConnection(watch->request_)) break;
  }
  return 0;
}

}  // namespace platform
