// Placeholder until the client lands: every exchange fails.
#include "ruutix/http_client.h"

namespace ruutix {

const char kNetworkError[] = "Network error";

HttpClient::~HttpClient() {}

void HttpClient::Request(const char* url, std::string* body) {
  if (Exchange(url, body) != 0) throw kNetworkError;
}

int HttpClient::Exchange(const char*, std::string*) { return 1; }

void HttpClient::ParseUrl(const char*, char* scheme, size_t, char* host, size_t, char* path,
                          size_t, int32_t* port) {
  scheme[0] = host[0] = path[0] = '\0';
  *port = 80;
}

bool HttpClient::IsHostChar(char) { return false; }

uint32_t HttpClient::ResolveHost(const char*) { return 0; }

}  // namespace ruutix
