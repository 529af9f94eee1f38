// HTTP on the web through the browser's fetch (Emscripten's fetch API; link the page
// with -sFETCH=1). The answer comes back as a browser callback between frames. A
// cross-origin server must expose Retry-After (Access-Control-Expose-Headers) for a
// throttled answer to carry its wait. Compiled only by the web build.
#ifdef __EMSCRIPTEN__

#include <emscripten/em_js.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/net/http.h"

namespace platform {
namespace {

struct Pending {
  std::function<void(HttpResponse)> done;
};

// Ends the browser's transfer of `id`; its handlers do not run after this.
EM_JS(void, web_fetch_abort, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void OnFinished(emscripten_fetch_t* fetch);

// The body waits in the browser until it is whole and only then is copied into wasm
// memory, which never shrinks: a body that grows past the cap is stopped right there,
// before any of it is copied.
void OnProgress(emscripten_fetch_t* fetch) {
  if (fetch->dataOffset + fetch->numBytes <= kMaxHttpBody && fetch->totalBytes <= kMaxHttpBody) return;
  auto* pending = static_cast<Pending*>(fetch->userData);
  fetch->userData = nullptr;
  web_fetch_abort(fetch->id);
  emscripten_fetch_close(fetch);  // calls OnFinished, which finds no pending answer
  HttpResponse response;
  response.error = "the answer is larger than allowed";
  std::unique_ptr<Pending>(pending)->done(std::move(response));
}

void OnFinished(emscripten_fetch_t* fetch) {
  if (!fetch->userData) return;  // stopped at the cap, or closing: the caller owns it
  std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
  fetch->userData = nullptr;  // closing an unfinished transfer calls this again
  HttpResponse response;
  response.status = fetch->status;
  if (fetch->status == 0) {
    response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    response.timedOut = std::strstr(fetch->statusText, "imeout") != nullptr;
  } else if (fetch->numBytes > kMaxHttpBody) {
    response.status = 0;
    response.error = "the answer is larger than allowed";
  } else {
    response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string raw(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    if (char** headers = emscripten_fetch_unpack_response_headers(raw.c_str())) {
      for (char** h = headers; h[0] && h[1]; h += 2) response.headers[Lower(h[0])] = h[1];
      emscripten_fetch_free_unpacked_response_headers(headers);
    }
  }
  emscripten_fetch_close(fetch);
  pending->done(std::move(response));
}

// Reports a request that never left, as a deferred callback like any answer.
void FailLater(std::function<void(HttpResponse)> done, std::string why) {
  struct Failure {
    std::function<void(HttpResponse)> done;
    std::string why;
  };
  emscripten_set_timeout(
      [](void* data) {
        std::unique_ptr<Failure> f(static_cast<Failure*>(data));
        HttpResponse response;
        response.error = f->why;
        f->done(std::move(response));
      },
      0, new Failure{std::move(done), std::move(why)});
}

class BrowserHttp final : public Http {
 public:
  void Get(HttpRequest request, std::function<void(HttpResponse)> done) override {
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
      FailLater(std::move(done), "only http and https addresses are fetched");
      return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, request.timeoutSeconds * 1000));
    attr.onsuccess = OnFinished;
    attr.onerror = OnFinished;
    attr.onprogress = OnProgress;
    attr.userData = new Pending{std::move(done)};
    emscripten_fetch(&attr, request.url.c_str());
  }
};

}  // namespace

std::shared_ptr<Http> MakeDefaultHttp() { return std::make_shared<BrowserHttp>(); }

}  // namespace platform

#endif  // __EMSCRIPTEN__
