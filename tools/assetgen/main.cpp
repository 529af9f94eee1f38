// assetgen: makes the game's generated assets, the same bytes on every run, so they
// need no recording, drawing program or licence:
//   assetgen [--assets DIR] [audio] [sprites] [tileset] [icons]
// DIR defaults to "assets"; with no kind named, all of them are written.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/assetgen/audio.h"
#include "tools/assetgen/icons.h"
#include "tools/assetgen/sprites.h"

int main(int argc, char** argv) {
  std::filesystem::path assets = "assets";
  bool audio = false, sprites = false, tileset = false, icons = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (a == "audio") {
      audio = true;
    } else if (a == "sprites") {
      sprites = true;
    } else if (a == "tileset") {
      tileset = true;
    } else if (a == "icons") {
      icons = true;
    } else {
      std::fprintf(stderr, "usage: assetgen [--assets DIR] [audio] [sprites] [tileset] [icons]\n");
      return 2;
    }
  }
  if (!audio && !sprites && !tileset && !icons) audio = sprites = tileset = icons = true;
  bool ok = true;
  if (audio) ok = WriteAudio(assets / "Audio") && ok;
  if (sprites) ok = WriteSprites(assets) && ok;
  if (tileset) ok = WriteTileset(assets) && ok;
  if (icons) ok = WriteIcons(assets) && ok;
  return ok ? 0 : 1;
}
