// The browser functions the web backends call. Every one is written in JavaScript in
// web_glue.cpp, right beside its C++ signature, and nowhere else: this header and that
// file are the whole border between the wasm module and the page's JavaScript.
// Texts cross as UTF-8; a text returned to C++ is malloc'd and freed by the caller.
#pragma once

#include <cstdint>

extern "C" {

// --- Host -------------------------------------------------------------------------
// One log line on the browser console; level as platform::LogLevel (0 debug .. 3 error).
void web_console(int level, const char* text);
// The value of `name` in the page address's query ("?TESSARY_LOG=debug"); null when
// absent.
char* web_query_value(const char* name);
// The same, for an address: resolved against the page's own, and null unless it is on
// the page's own origin (a link must not point the game at another server).
char* web_query_address(const char* name);

// --- localStorage -----------------------------------------------------------------
// Status codes as platform::TextStorage::Status: 0 ok, 1 missing, 2 unavailable, 3 full.
int web_storage_get(const char* key, char** text);
int web_storage_set(const char* key, const char* text);
int web_storage_remove(const char* key);

// --- Web Audio --------------------------------------------------------------------
// Readies Web Audio: the context is made (and resumed) on the page's first touch,
// click or key, as browsers require. 0 when the browser has no Web Audio.
int web_audio_open(void);
// Whether sound is heard now (the context is running).
int web_audio_running(void);
// Hands over a clip's 16-bit interleaved samples once, under `clip`.
void web_audio_clip(int clip, const std::int16_t* samples, int frames, int channels, int frequency);
// The same for an encoded clip, which the page decodes itself, by its name.
void web_audio_clip_named(int clip, const char* name);
// Voices: one sounding copy of a clip. `voice` ids are exact in a double.
void web_audio_start(double voice, int clip, float volume, int loop);
void web_audio_stop(double voice);
void web_audio_pause(double voice, int paused);
void web_audio_volume(double voice, float volume);
void web_audio_loop(double voice, int loop);

// --- Haptics ----------------------------------------------------------------------
// navigator.vibrate where the browser has it.
void web_vibrate(int milliseconds);

// --- Page -------------------------------------------------------------------------
// Where the canvas's top-left corner is in the window, CSS pixels.
void web_canvas_origin(double* left, double* top);
// The safe area's insets (CSS env(safe-area-inset-*)), CSS pixels.
void web_safe_insets(double* left, double* bottom, double* right, double* top);
// The first frame is drawn: the loading indicator goes.
void web_page_ready(void);
// Calls tessary_frame on each of the browser's animation frames, until web_frames_stop.
// (Emscripten's main loop would do the same, but brings its whole browser library.)
void web_frames_start(void);
void web_frames_stop(void);
// The game cannot run or go on: the loading indicator's place says so instead.
void web_page_failed(const char* text);
// Holds the browser's Back (1) or lets it go (0): while held, the page keeps a history
// entry of its own on top; a Back that takes it off calls tessary_browser_back and
// puts it back.
void web_history_hold(int hold);
// A named point on the page's performance timeline (performance.mark).
void web_mark(const char* name);
// performance.measure(name) from a mark to now.
void web_measure(const char* name, const char* fromMark);
// Defines window.tessary, the test hook (see apps/web/README.md), over
// tessary_test_query.
void web_install_test_hook(void);
}
