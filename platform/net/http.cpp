/*
 * Holds the one shared HTTP client behind a mutex, making the backend's default on first use.
 */
#include "platform/net/http.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<Http>& Installed() {
  static auto* http = new std::shared_ptr<Http>();  // made on first use, kept to the end
  return *http;
}

}  // namespace

Http& CurrentHttp() {
  std::lock_guard lock(Mutex());
  if (!Installed()) Installed() = MakeDefaultHttp();
  return *Installed();
}

void StopHttp() {
  std::shared_ptr<Http> http;
  {
    std::lock_guard lock(Mutex());
    http = Installed();
  }
  // Called with the lock released, so a callback that uses CurrentHttp while Stop waits for it
  // cannot deadlock on this mutex.
  if (http) http->Stop();
}

std::shared_ptr<Http> SetHttp(std::shared_ptr<Http> http) {
  std::lock_guard lock(Mutex());
  std::shared_ptr<Http> previous = Installed();
  Installed() = std::move(http);
  return previous;
}

}  // namespace platform
