/*
 * Serves a fixed set of pages over HTTP on the loopback address from one background thread. The
 * replies are built in full before the thread starts and only read afterwards, so serving a page
 * costs a lookup and a send. Connections are answered one at a time, and each is closed after its
 * reply.
 */
#include "bench/speed/loopback_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace speed {

namespace {

// The thread ends by itself after this long, should the benchmark hang.
const auto kLifetime = std::chrono::minutes(10);
const size_t kRequestLimit = 8192;

std::string Reply(const char* status, const std::string& body) {
  return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: text/html; charset=iso-8859-1" +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

}  // namespace

LoopbackSite::LoopbackSite(const std::map<std::string, std::string>& bodies) {
  for (const auto& entry : bodies) replies_[entry.first] = Reply("200 OK", entry.second);
}

LoopbackSite::~LoopbackSite() {
  // The flag must be set before the join, or the thread would serve until its lifetime ends. The
  // listener is closed last because the thread still polls it until then.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

bool LoopbackSite::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return false;
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread(&LoopbackSite::Serve, this);
  return true;
}

void LoopbackSite::Serve() {
  auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    pollfd entry = {listener_, POLLIN, 0};
    // The 100 ms timeout bounds how long an idle thread takes to notice that it should stop.
    if (poll(&entry, 1, 100) != 1) continue;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void LoopbackSite::Answer(int connection) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos &&
         request.find("\n\n") == std::string::npos) {
    pollfd entry = {connection, POLLIN, 0};
    // A client that stays silent for five seconds is dropped without a reply, so it can't hold up
    // the others for good.
    if (poll(&entry, 1, 5000) != 1) return;
    ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
    if (request.size() > kRequestLimit) return;
  }
  // "GET <path> HTTP/1.x"
  size_t from = request.find(' ');
  // For "GET /a.html HTTP/1.0" the spaces are at 3 and 11, which gives the 7 characters of
  // "/a.html". A request line without two spaces leads to an empty path.
  size_t to = from == std::string::npos ? from : request.find(' ', from + 1);
  std::string path = to == std::string::npos ? "" : request.substr(from + 1, to - from - 1);
  auto found = replies_.find(path);
  static const std::string missing = Reply("404 Not Found", "<html>404</html>\n");
  const std::string& reply = found == replies_.end() ? missing : found->second;
  size_t sent = 0;
  while (sent < reply.size()) {
    // A send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
  shutdown(connection, SHUT_WR);
  // Until the peer has closed too, so that no reset cuts the reply short.
  pollfd entry = {connection, POLLIN, 0};
  while (poll(&entry, 1, 1000) == 1 && recv(connection, buffer, sizeof buffer, 0) > 0) {
  }
  // Reached only when the whole reply was sent, with a 404 counted too.
  ++answered_;
}

}  // namespace speed
