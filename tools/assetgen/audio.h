// The synthesised sound effects: the same bytes on every run, so the clips need no
// recording and no licence.
#pragma once

#include <filesystem>

// Writes button_click.wav, flip_sfx_final.wav and finish_level_sfx.wav into `folder`.
bool WriteAudio(const std::filesystem::path& folder);
