// The JavaScript side of web_glue.h, each function beside the C++ signature it
// implements. The bodies are turned into one line of text by the preprocessor: every
// statement ends with a semicolon, and strings use double quotes.
#include "platform/backends/web/web_glue.h"

#include <emscripten.h>

// --- Host -------------------------------------------------------------------------

EM_JS(void, web_console, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 3) console.error(line);
  else if (level == 2) console.warn(line);
  else if (level == 1) console.info(line);
  else console.debug(line);
});

EM_JS(char*, web_query_value, (const char* name), {
  var value = null;
  try {
    value = new URLSearchParams(location.search).get(UTF8ToString(name));
  } catch (e) {
  }
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(char*, web_query_address, (const char* name), {
  var value = null;
  try {
    value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value !== null) {
      var address = new URL(value, location.href);
      if (address.origin !== location.origin) {
        console.warn(UTF8ToString(name) + ": only an address on this page's own server is taken");
        return 0;
      }
      value = address.href;
    }
  } catch (e) {
    return 0;
  }
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

// --- localStorage -----------------------------------------------------------------

// Reaching window.localStorage itself throws where storage is switched off.
EM_JS(int, web_storage_get, (const char* key, char** text), {
  var value;
  try {
    value = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return 2;
  }
  if (value === null) return 1;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  HEAP32[text >> 2] = out;
  return 0;
});

EM_JS(int, web_storage_set, (const char* key, const char* text), {
  var storage;
  try {
    storage = window.localStorage;
  } catch (e) {
    return 2;
  }
  try {
    storage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 0;
  } catch (e) {
    return e && e.name === "QuotaExceededError" ? 3 : 2;
  }
});

EM_JS(int, web_storage_remove, (const char* key), {
  try {
    var storage = window.localStorage;
    var name = UTF8ToString(key);
    if (storage.getItem(name) === null) return 1;
    storage.removeItem(name);
    return 0;
  } catch (e) {
    return 2;
  }
});

// --- Web Audio --------------------------------------------------------------------
// Module.tessaryAudio holds the context, the clips as AudioBuffers by id (and the names
// of the clips the page decodes), and the
// sounding voices. A voice remembers where in its clip it is, so a pause can stop its
// node and a resume start a new one there (a buffer source cannot pause).

// The context is made on the first touch, click or key: browsers start it only from a
// player's gesture, and making it earlier would only slow the page's start.
EM_JS(int, web_audio_open, (void), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var audio = {context : null, clips : new Map(), pending : new Map(), named : new Map(), voices : new Map()};
  Module.tessaryAudio = audio;
  var unlock = function() {
    if (!audio.context) {
      audio.context = new Context();
      audio.pending.forEach(function(make, clip) { audio.clips.set(clip, make()); });
      audio.pending.clear();
    }
    if (audio.context.state !== "running") audio.context.resume();
  };
  ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"].forEach(function(type) {
    window.addEventListener(type, unlock, {capture : true, passive : true});
  });
  return 1;
});

EM_JS(int, web_audio_running, (void), {
  var audio = Module.tessaryAudio;
  return audio && audio.context && audio.context.state === "running" ? 1 : 0;
});

// Before the context exists the samples are kept as they came, and become a buffer
// when it is made.
EM_JS(void, web_audio_clip, (int clip, const std::int16_t* samples, int frames, int channels, int frequency), {
  var audio = Module.tessaryAudio;
  if (!audio) return;
  var pcm = HEAP16.slice(samples >> 1, (samples >> 1) + frames * channels);
  var make = function() {
    var buffer = audio.context.createBuffer(channels, Math.max(frames, 1), frequency);
    for (var c = 0; c < channels; c++) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; i++) out[i] = pcm[i * channels + c] / 32768;
    }
    return buffer;
  };
  if (audio.context) audio.clips.set(clip, make());
  else audio.pending.set(clip, make);
});

// An encoded clip: the page decodes it (index.html puts it in Module.tessaryClips by
// name once decoded); a voice asked for before that is left out.
EM_JS(void, web_audio_clip_named, (int clip, const char* name), {
  var audio = Module.tessaryAudio;
  if (audio) audio.named.set(clip, UTF8ToString(name));
});

EM_JS(void, web_audio_start, (double voice, int clip, float volume, int loop), {
  var audio = Module.tessaryAudio;
  if (audio && audio.context && !audio.clips.has(clip) && audio.named.has(clip)) {
    var decoded = Module.tessaryClips && Module.tessaryClips.get(audio.named.get(clip));
    if (decoded) audio.clips.set(clip, decoded);
  }
  if (!audio || !audio.clips.has(clip)) return;
  var v = {buffer : audio.clips.get(clip), gain : audio.context.createGain(), node : null, offset : 0,
           startedAt : 0, loop : !!loop};
  v.gain.gain.value = volume;
  v.gain.connect(audio.context.destination);
  v.play = function() {
    var node = audio.context.createBufferSource();
    node.buffer = v.buffer;
    node.loop = v.loop;
    node.connect(v.gain);
    node.onended = function() {
      if (v.node === node && !v.loop) {
        v.gain.disconnect();
        audio.voices.delete(voice);
      }
    };
    v.startedAt = audio.context.currentTime;
    node.start(0, v.offset % v.buffer.duration);
    v.node = node;
  };
  v.play();
  audio.voices.set(voice, v);
});

EM_JS(void, web_audio_stop, (double voice), {
  var audio = Module.tessaryAudio;
  var v = audio && audio.voices.get(voice);
  if (!v) return;
  if (v.node) {
    v.node.onended = null;
    v.node.stop();
  }
  v.gain.disconnect();
  audio.voices.delete(voice);
});

EM_JS(void, web_audio_pause, (double voice, int paused), {
  var audio = Module.tessaryAudio;
  var v = audio && audio.voices.get(voice);
  if (!v) return;
  if (paused && v.node) {
    v.offset += audio.context.currentTime - v.startedAt;
    v.node.onended = null;
    v.node.stop();
    v.node = null;
  } else if (!paused && !v.node) {
    v.play();
  }
});

EM_JS(void, web_audio_volume, (double voice, float volume), {
  var audio = Module.tessaryAudio;
  var v = audio && audio.voices.get(voice);
  if (v) v.gain.gain.value = volume;
});

EM_JS(void, web_audio_loop, (double voice, int loop), {
  var audio = Module.tessaryAudio;
  var v = audio && audio.voices.get(voice);
  if (!v) return;
  v.loop = !!loop;
  if (v.node) v.node.loop = v.loop;
});

// --- Haptics ----------------------------------------------------------------------

EM_JS(void, web_vibrate, (int milliseconds), {
  try {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (e) {
  }
});

// --- Page -------------------------------------------------------------------------

EM_JS(void, web_canvas_origin, (double* left, double* top), {
  var canvas = document.getElementById("canvas");
  var rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
  HEAPF64[left >> 3] = rect.left;
  HEAPF64[top >> 3] = rect.top;
});

EM_JS(void, web_frames_start, (void), {
  var frames = {stopped : false};
  Module.tessaryFrames = frames;
  var run = function() {
    if (frames.stopped) return;
    _tessary_frame();
    if (!frames.stopped) requestAnimationFrame(run);
  };
  requestAnimationFrame(run);
});

EM_JS(void, web_frames_stop, (void), {
  if (Module.tessaryFrames) Module.tessaryFrames.stopped = true;
});

EM_JS(void, web_page_ready, (void), {
  var loading = document.getElementById("loading");
  if (loading) loading.hidden = true;
});

EM_JS(void, web_page_failed, (const char* text), {
  var loading = document.getElementById("loading");
  if (!loading) return;
  loading.hidden = false;
  loading.classList.add("failed");
  document.getElementById("loading-text").textContent = UTF8ToString(text);
});

// A browser may pass over an entry added before the player first touched the page,
// until they do; so the entry is also put back from a touch, click or key whenever it
// is missing.
EM_JS(void, web_history_hold, (int hold), {
  var back = Module.tessaryBack;
  if (!back) {
    back = {held : false};
    Module.tessaryBack = back;
    var onTop = function() { return !!(history.state && history.state.tessaryBack); };
    back.arm = function() {
      if (!back.held || onTop()) return;
      try {
        history.pushState({tessaryBack : true}, "");
      } catch (e) {
      }
    };
    window.addEventListener("popstate", function() {
      if (!back.held || onTop()) return;
      _tessary_browser_back();
      back.arm();
    });
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
      window.addEventListener(type, back.arm, {capture : true, passive : true});
    });
  }
  back.held = !!hold;
  back.arm();
});

EM_JS(void, web_mark, (const char* name), { performance.mark(UTF8ToString(name)); });

EM_JS(void, web_measure, (const char* name, const char* fromMark), {
  try {
    performance.measure(UTF8ToString(name), UTF8ToString(fromMark));
  } catch (e) {
  }
});

EM_JS(void, web_install_test_hook, (void), {
  var query = function(text) {
    var top = stackSave();
    var answer = UTF8ToString(_tessary_test_query(allocateUTF8OnStack(text)));
    stackRestore(top);
    return JSON.parse(answer);
  };
  window.tessary = {
    state : function() { return query("state"); },
    find : function(name) { return query("find " + name); },
    trace : function(on) { return query(on ? "trace on" : "trace off"); }
  };
});

EM_JS(void, web_safe_insets, (double* left, double* bottom, double* right, double* top), {
  // A hidden probe padded by the insets reports them through its computed style.
  var probe = document.getElementById("tessary-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "tessary-safe-area";
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  HEAPF64[left >> 3] = parseFloat(style.paddingLeft) || 0;
  HEAPF64[bottom >> 3] = parseFloat(style.paddingBottom) || 0;
  HEAPF64[right >> 3] = parseFloat(style.paddingRight) || 0;
  HEAPF64[top >> 3] = parseFloat(style.paddingTop) || 0;
});
