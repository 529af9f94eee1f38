// The web page's home-screen icons: a few floor tiles, some painted, and the block.
// Drawn to the edges, with the picture inside the middle 80%, so launchers may cut
// them to any shape ("maskable").
#pragma once

#include <filesystem>

// Writes Icons/icon-192.png and Icons/icon-512.png under `assets`.
bool WriteIcons(const std::filesystem::path& assets);
