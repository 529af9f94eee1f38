// fontbake: bakes TrueType faces into a signed-distance glyph atlas and writes it as
// a C++ source file (the atlas as 5-bit texels, the glyph and kerning tables), so the
// game carries its font without shipping the font file. Run by the build:
//   fontbake OUT.cpp REGULAR.ttf BOLD.ttf
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <tuple>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

// Baked size: distance fields stay sharp well above it, so titles need no bigger bake, and
// the atlas rides in the web page's download. The margin and spread are an eighth of it,
// which keeps the text's halo the same width at any baked size.
constexpr float kPixelHeight = 32.0f;
constexpr int kPadding = 4;  // pixels of distance field around each glyph
constexpr float kSpread = 4.0f;
constexpr int kAtlasWidth = 1024;
// The distances the shader reads (the outline, the halo and the smoothing of small
// text) all lie between these; outside them a texel is simply inside or outside. Spread
// over this band alone, 32 steps keep the outline within a tenth of a baked pixel (16
// let large titles' edges wobble), and the atlas rides in the download at 5 bits a texel.
constexpr float kLow = 0.15f, kHigh = 0.85f;
constexpr int kSteps = 31;

// Printable ASCII and the few others the game's texts may use.
std::vector<int> Codepoints() {
  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c : {0xA9, 0xB0, 0xB7, 0xD7, 0xE9, 0x2013, 0x2014, 0x2019, 0x201C, 0x201D, 0x2026, 0x2605}) cps.push_back(c);
  return cps;
}

struct Glyph {
  int cp;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  float advance = 0;
  std::vector<unsigned char> sdf;
  int x = 0, y = 0;
};

struct Face {
  std::string name;
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scale = 0, ascent = 0, descent = 0, lineGap = 0;
  std::vector<Glyph> glyphs;
  std::vector<std::tuple<int, int, float>> kerns;
};

bool Load(Face& f, const char* path) {
  std::ifstream in(path, std::ios::binary);
  f.file.assign(std::istreambuf_iterator<char>(in), {});
  if (f.file.empty() || !stbtt_InitFont(&f.info, f.file.data(), stbtt_GetFontOffsetForIndex(f.file.data(), 0))) {
    std::fprintf(stderr, "fontbake: cannot read %s\n", path);
    return false;
  }
  f.scale = stbtt_ScaleForPixelHeight(&f.info, kPixelHeight);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
  f.ascent = a * f.scale;
  f.descent = d * f.scale;
  f.lineGap = g * f.scale;
  const std::vector<int> cps = Codepoints();
  for (int cp : cps) {
    if (!stbtt_FindGlyphIndex(&f.info, cp)) continue;
    Glyph gl;
    gl.cp = cp;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
    gl.advance = adv * f.scale;
    unsigned char* sdf = stbtt_GetCodepointSDF(&f.info, f.scale, cp, kPadding, 128, 128.0f / kSpread, &gl.w, &gl.h,
                                               &gl.xoff, &gl.yoff);
    if (sdf) {
      gl.sdf.assign(sdf, sdf + gl.w * gl.h);
      stbtt_FreeSDF(sdf, nullptr);
    }
    f.glyphs.push_back(std::move(gl));
  }
  for (int a1 : cps) {
    for (int a2 : cps) {
      const int k = stbtt_GetCodepointKernAdvance(&f.info, a1, a2);
      if (k) f.kerns.emplace_back(a1, a2, k * f.scale);
    }
  }
  return true;
}

void Array(std::FILE* out, const std::vector<unsigned char>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) std::fprintf(out, "%u,%s", bytes[i], i % 24 == 23 ? "\n" : "");
}

void Tables(std::FILE* out, const Face& f, const char* id) {
  std::fprintf(out, "const FontGlyph k%sGlyphs[] = {\n", id);
  for (const Glyph& g : f.glyphs) {
    std::fprintf(out, "  {%d, %d, %d, %d, %d, %d.0f, %d.0f, %.4ff},\n", g.cp, g.x, g.y, g.w, g.h, g.xoff, g.yoff,
                 g.advance);
  }
  std::fprintf(out, "};\nconst FontKern k%sKerns[] = {\n", id);
  for (const auto& [a, b, k] : f.kerns) std::fprintf(out, "  {%d, %d, %.4ff},\n", a, b, k);
  if (f.kerns.empty()) std::fprintf(out, "  {0, 0, 0.0f},\n");
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontbake OUT.cpp REGULAR.ttf BOLD.ttf\n");
    return 2;
  }
  Face faces[2];
  faces[0].name = "DejaVu Sans";
  faces[1].name = "DejaVu Sans Bold";
  if (!Load(faces[0], argv[2]) || !Load(faces[1], argv[3])) return 1;

  // Shelf packing, one pixel apart (the distance fields carry their own margin).
  int x = 0, y = 0, shelf = 0;
  for (Face& f : faces) {
    for (Glyph& g : f.glyphs) {
      if (x + g.w > kAtlasWidth) {
        x = 0;
        y += shelf + 1;
        shelf = 0;
      }
      g.x = x;
      g.y = y;
      x += g.w + 1;
      shelf = std::max(shelf, g.h);
    }
  }
  // Only the rows the glyphs use.
  const int height = y + shelf;
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasWidth * height), 0);
  for (const Face& f : faces) {
    for (const Glyph& g : f.glyphs) {
      for (int r = 0; r < g.h; ++r) {
        std::copy_n(g.sdf.begin() + r * g.w, g.w, atlas.begin() + (g.y + r) * kAtlasWidth + g.x);
      }
    }
  }
  // A texel a byte, 0 to kSteps.
  std::vector<unsigned char> texels(atlas.size());
  for (std::size_t i = 0; i < atlas.size(); ++i) {
    const float d = (atlas[i] / 255.0f - kLow) / (kHigh - kLow);
    texels[i] = static_cast<unsigned char>(std::clamp(static_cast<int>(d * kSteps + 0.5f), 0, kSteps));
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "fontbake: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by tools/fontbake at build time. Do not edit.\n#include \"platform/render/font_data.h\"\n\n");
  std::fprintf(out, "namespace platform {\nnamespace {\n\nconst unsigned char kAtlasTexels[] = {\n");
  Array(out, texels);
  std::fprintf(out, "};\n\n");
  Tables(out, faces[0], "Regular");
  Tables(out, faces[1], "Bold");
  std::fprintf(out, "\n}  // namespace\n\nconst BakedFontSet& BakedFonts() {\n  static const BakedFontSet set{\n");
  std::fprintf(out, "      %.1ff, %.1ff, %d, %d, kAtlasTexels, %.2ff, %.9gf,\n", kPixelHeight, kSpread, kAtlasWidth,
               height, kLow, (kHigh - kLow) / kSteps);
  const char* ids[] = {"Regular", "Bold"};
  for (int i = 0; i < 2; ++i) {
    const Face& f = faces[i];
    std::fprintf(out,
                 "      {\"%s\", %.4ff, %.4ff, %.4ff, k%sGlyphs, sizeof k%sGlyphs / sizeof k%sGlyphs[0], k%sKerns,\n"
                 "       %zu},\n",
                 f.name.c_str(), f.ascent, f.descent, f.lineGap, ids[i], ids[i], ids[i], ids[i], f.kerns.size());
  }
  std::fprintf(out, "  };\n  return set;\n}\n\n}  // namespace platform\n");
  std::fclose(out);
  return 0;
}
