// A listings site in the benchmark's own process: a thread on 127.0.0.1
// answers each request at once from replies held in memory (HTTP/1.0, with
// Content-Length, then the close), so a refresh from it costs what the
// client and the scrape cost, and nothing of a server's own work.
#pragma once

#include <stdint.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace speed {

class LoopbackSite {
 public:
  // `bodies`: request path -> body; any other path gets a 404.
  explicit LoopbackSite(const std::map<std::string, std::string>& bodies);
  ~LoopbackSite();  // stops the thread and closes the socket

  // False when the socket could not be set up.
  bool Start();
  uint16_t port() const { return port_; }
  // Requests answered so far.
  long answered() const { return answered_.load(); }

 private:
  void Serve();
  void Answer(int connection);

  std::map<std::string, std::string> replies_;  // path -> header and body
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<long> answered_{0};
  std::thread thread_;
};

}  // namespace speed
