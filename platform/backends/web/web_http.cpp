// HTTP on the web through the browser's fetch. The answer comes back as a browser
// callback between frames. A cross-origin server must expose Retry-After
// (Access-Control-Expose-Headers) for a throttled answer to carry its wait. Compiled
// only by the web build. The JavaScript is here rather than in web_glue.cpp: every
// program that makes the default HTTP (the web build's tests too) links this file,
// and with it the script it calls.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/net/http.h"

namespace {

struct Pending {
  std::function<void(platform::HttpResponse)> done;
};

}  // namespace

// Fetches `url`, giving up after `timeoutMs`, and hands the outcome to
// tessary_http_done with `pending`: the status (0 when no answer came), the body, the
// headers as "name\nvalue\n" pairs (names in lower case) and the reason for no answer,
// each copied into memory the callee frees. An answer larger than `limit` bytes comes
// back as no answer: its transfer is stopped as soon as it passes the limit, before
// any of it is copied into the wasm's memory (which never shrinks).
EM_JS(void, web_http_get, (const char* url, double timeoutMs, double limit, void* pending), {
  var controller = typeof AbortController === "function" ? new AbortController() : null;
  var timedOut = false, settled = false;
  var timer = setTimeout(function() {
    timedOut = true;
    if (controller) controller.abort();
  }, timeoutMs);
  var give = function(status, body, headers, error) {
    if (settled) return;
    settled = true;
    clearTimeout(timer);
    var encoder = new TextEncoder();
    var put = function(bytes) {
      var at = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, at);
      return at;
    };
    var b = body || new Uint8Array(0), h = encoder.encode(headers), e = encoder.encode(error);
    _tessary_http_done(pending, status, put(b), b.length, put(h), h.length, put(e), e.length, timedOut ? 1 : 0);
  };
  var request = {credentials : "same-origin"};
  if (controller) request.signal = controller.signal;
  fetch(UTF8ToString(url), request)
      .then(function(response) {
        var headers = "";
        response.headers.forEach(function(value, name) { headers += name + "\n" + value + "\n"; });
        var tooLarge = function() {
          give(0, null, "", "the answer is larger than allowed");
          if (controller) controller.abort();
        };
        if (Number(response.headers.get("content-length")) > limit) return tooLarge();
        if (!response.body || !response.body.getReader) {
          return response.arrayBuffer().then(function(buffer) {
            if (buffer.byteLength > limit) return tooLarge();
            give(response.status, new Uint8Array(buffer), headers, "");
          });
        }
        var reader = response.body.getReader(), parts = [], length = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            if (part.done) {
              var body = new Uint8Array(length), at = 0;
              parts.forEach(function(p) {
                body.set(p, at);
                at += p.length;
              });
              return give(response.status, body, headers, "");
            }
            length += part.value.length;
            if (length > limit) {
              reader.cancel();
              return tooLarge();
            }
            parts.push(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function(error) {
        give(0, null, "", timedOut ? "timed out" : String((error && error.message) || error || "no answer"));
      });
});

extern "C" EMSCRIPTEN_KEEPALIVE void tessary_http_done(void* pending, int status, char* body, int bodyLength,
                                                       char* headers, int headersLength, char* error,
                                                       int errorLength, int timedOut) {
  std::unique_ptr<Pending> p(static_cast<Pending*>(pending));
  platform::HttpResponse response;
  response.status = status;
  response.body.assign(body, static_cast<std::size_t>(bodyLength));
  const std::string pairs(headers, static_cast<std::size_t>(headersLength));
  for (std::size_t at = 0; at < pairs.size();) {
    const std::size_t nameEnd = pairs.find('\n', at);
    const std::size_t valueEnd = nameEnd == std::string::npos ? nameEnd : pairs.find('\n', nameEnd + 1);
    if (valueEnd == std::string::npos) break;
    response.headers[pairs.substr(at, nameEnd - at)] = pairs.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    at = valueEnd + 1;
  }
  if (status == 0) {
    response.error = errorLength > 0 ? std::string(error, static_cast<std::size_t>(errorLength)) : "no answer";
    response.timedOut = timedOut != 0;
  }
  std::free(body);
  std::free(headers);
  std::free(error);
  p->done(std::move(response));
}

namespace platform {
namespace {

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
    web_http_get(request.url.c_str(), std::max(1.0, request.timeoutSeconds * 1000),
                 static_cast<double>(kMaxHttpBody), new Pending{std::move(done)});
  }
};

}  // namespace

std::shared_ptr<Http> MakeDefaultHttp() { return std::make_shared<BrowserHttp>(); }

}  // namespace platform

#endif  // __EMSCRIPTEN__
