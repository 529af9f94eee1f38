// HTTP GET for the remote configuration. The linked backend provides the default
// (libcurl on a worker thread natively, the browser's fetch on the web); tests may
// install their own. Only http:// and https:// addresses are fetched.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 10;  // the whole transfer
};

struct HttpResponse {
  int status = 0;                              // HTTP status; 0 when no answer came
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string error;                           // why no answer came; empty when one did
  bool timedOut = false;
};

class Http {
 public:
  virtual ~Http() = default;
  // Starts a GET. `done` runs exactly once and never inside this call: on a worker
  // thread natively, from a browser callback on the web.
  virtual void Get(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
  // Ends the transfers in flight at once and waits until no `done` of an earlier Get
  // runs any more; later Gets work again. Called before the program exits.
  virtual void Stop() {}
};

// Stops the client in use (Http::Stop), if one was made.
void StopHttp();

// The client in use; the backend's until something installs another.
Http& CurrentHttp();
// Installs `http` (none puts the backend's back) and returns the previous one.
std::shared_ptr<Http> SetHttp(std::shared_ptr<Http> http);

// Defined by the linked backend.
std::shared_ptr<Http> MakeDefaultHttp();

// Largest body accepted; a longer answer fails.
inline constexpr std::size_t kMaxHttpBody = 1 << 20;

}  // namespace platform
