// The game's pictures, drawn from shapes: the sprite atlas (board layers, quiet
// markers, paint splash, celebration bursts, UI buttons and icons, the tutorial's
// hand), the background pictures and the level files' tileset image.
#pragma once

#include <filesystem>

// Writes Sprites/sprites.png with Sprites/sprites.json (name -> pixel rectangle),
// Sprites/background_1.png to background_3.png under `assets`.
bool WriteSprites(const std::filesystem::path& assets);
// Writes the tileset the level files name (Levels/tessary_tiles.png, 6 tiles of 64 px:
// floor, start point, end point, grid, colour grid, plus grid).
bool WriteTileset(const std::filesystem::path& assets);
