// HTTP through libcurl, one transfer at a time on a worker thread of its own.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/core/worker.h"
#include "platform/net/http.h"

namespace platform {
namespace {

// Lives on Perform's stack and reaches the callbacks through their user pointer; they run only
// inside curl_easy_perform, so it outlives them. stopping must be set before the transfer, since
// OnProgress reads it unchecked.
struct Transfer {
  HttpResponse response;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
};

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;  // non-zero ends the transfer
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never exceeds the limit. Taking fewer bytes than offered
  // makes libcurl fail the transfer, and tooLarge lets Perform name the cause.
  if (t->response.body.size() + n > kMaxHttpBody) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  t->response.body.append(data, n);
  return n;
}

// Stores "Content-Type: text/html" under content-type, with the spaces and line end around the
// value removed. A repeated name keeps its last value, also across redirects.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string line(data, n);
  const size_t colon = line.find(':');
  // Status lines and the blank line at the end have no colon. They still return n, as less would
  // end the transfer.
  if (colon == std::string::npos) return n;
  std::string name = line.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string value = line.substr(colon + 1);
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
  value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
  t->response.headers[name] = value;
  return n;
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& stopping) {
  Transfer t;
  t.stopping = &stopping;
  CURL* curl = curl_easy_init();
  if (!curl) {
    t.response.error = "the HTTP client could not start";
    return t.response;
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // 1.5 seconds becomes 1500. The minimum is 1 ms because libcurl reads 0 as no timeout.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, request.timeoutSeconds * 1000)));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  // libcurl calls the progress function only when this is 0, and stopping a running transfer
  // depends on it.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Only a failed transfer lands here, and its partial body is dropped. An answer such as 404 is a
  // completed transfer and returns with its status and body.
  if (code != CURLE_OK) {
    t.response.status = 0;
    t.response.body.clear();
    t.response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    t.response.error = t.tooLarge ? "the answer is larger than allowed" : curl_easy_strerror(code);
    return t.response;
  }
  t.response.status = static_cast<int>(status);
  return t.response;
}

class CurlHttp final : public Http {
 public:
  CurlHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }
  ~CurlHttp() override { Stop(); }

  // Starts the worker on first use and again after a Stop. done runs on the worker's thread, and
  // is not called for a request that Stop cut short or dropped.
  void Get(HttpRequest request, std::function<void(HttpResponse)> done) override {
    std::lock_guard lock(_mutex);
    if (!_worker) {
      // Each worker gets a flag of its own, so a new Get cannot revive jobs of a stopped one.
      _stopping = std::make_shared<std::atomic<bool>>(false);
      _worker = MakeWorker("http");
    }
    _worker->Post([request = std::move(request), done = std::move(done), stopping = _stopping] {
      HttpResponse response = Perform(request, *stopping);
      if (!stopping->load()) done(std::move(response));
    });
  }

  void Stop() override {
    std::unique_ptr<Worker> worker;
    {
      std::lock_guard lock(_mutex);
      if (_stopping) _stopping->store(true);
      worker = std::move(_worker);
    }
    // Done outside the lock: a callback still running may call Get, which needs the mutex, while
    // this waits for it.
    worker.reset();  // drops what has not begun, waits for the transfer it ended
  }

 private:
  std::mutex _mutex;
  std::shared_ptr<std::atomic<bool>> _stopping;
  std::unique_ptr<Worker> _worker;
};

}  // namespace

std::shared_ptr<Http> MakeDefaultHttp() { return std::make_shared<CurlHttp>(); }

}  // namespace platform
