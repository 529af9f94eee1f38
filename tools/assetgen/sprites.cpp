/*
 * Draws the game's sprites, backgrounds and editor tiles from distance shapes and saves them as
 * PNG files, with a JSON index for the sprites. WriteSprites first collects the pictures with
 * their names, then Pack gives them places in one atlas, and the same places drive both the
 * copying and the index. The backgrounds go to files of their own. WriteTileset works apart from
 * the atlas and reuses only the marker drawings. Scattered shapes take their numbers from a Dice
 * with a fixed seed, so changing the number or order of its calls changes the picture.
 */
#include "tools/assetgen/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/raster.h"

namespace {

using glm::vec2;
using glm::vec4;
using Raster::Image;
using Raster::Rgb;

constexpr float kPi = 3.14159265358979f;
const vec4 kWhite{1.0f};
const vec4 kInk = Rgb(92, 96, 120);  // the soft dark of outlines

struct Sprite {
  std::vector<std::string> names;  // the first and any others that share the picture
  Image image;
  int border = 0;  // pixels kept unstretched at each edge (drawn in nine slices); 0: stretched
};

// A fixed pseudo-random sequence, so every run draws the same pictures.
struct Dice {
  unsigned state;
  // The product wraps around, which the sequence relies on. The upper 24 bits fit a float exactly,
  // so the result is at least 0 and always below 1.
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

vec2 Centre(const Image& im) { return {im.width / 2.0f, im.height / 2.0f}; }
// Image y grows downwards, so the sine is negated and angles run counter-clockwise on screen, as
// in Raster::Arc: an angle of kPi / 2 gives (0, -radius), straight up.
vec2 Polar(float radius, float angle) { return {radius * std::cos(angle), -radius * std::sin(angle)}; }

// A soft drop shadow under a shape, then the shape.
void WithShadow(Image& im, const Raster::Sdf& shape, const vec4& color, float blur = 4.0f) {
  // Sampling the shape 3 pixels higher moves its shadow 3 pixels down. It must be filled first, or
  // it would darken the shape.
  im.Fill([&](vec2 p) { return shape(p - vec2(0.0f, 3.0f)); }, Rgb(60, 60, 90, 0.18f), blur);
  im.Fill(shape, color);
}

// --- The board ---

// Both tile sprites cover a whole cell and leave its middle clear, so the face's own
// colour is what a player compares there.
Image TileSocket() {  // an unpainted tile: a faint inset outline, so cells can be counted
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, c, vec2(54), 12)) - 1.5f; }, vec4(1, 1, 1, 0.16f));
  return im;
}

Image TileRaised() {  // a painted tile: a bevelled face, lit from the top left, and an inset frame
  Image im(128, 128);
  const vec2 c = Centre(im);
  // Taking the larger of one distance and the negative of another cuts the second shape out of the
  // first, leaving a frame 10 pixels wide.
  const auto band = [&](vec2 p) { return std::max(Raster::RoundBox(p, c, vec2(62), 10), -Raster::RoundBox(p, c, vec2(52), 6)); };
  // Light along the top and left edges, shade along the bottom and right.
  im.Fill([&](vec2 p) { return std::max(band(p), (p.x - c.x) + (p.y - c.y)); }, vec4(1, 1, 1, 0.50f));
  // The larger of two distances keeps what lies in both shapes. The sum is negative above the
  // falling diagonal's opposite, towards the top left, so the two fills split the frame between
  // them along the line from bottom left to top right.
  im.Fill([&](vec2 p) { return std::max(band(p), -((p.x - c.x) + (p.y - c.y))); }, vec4(0, 0, 0, 0.28f));
  im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, c, vec2(38), 8)) - 2.5f; }, vec4(1, 1, 1, 0.55f));
  return im;
}

// The level editor's marker tiles (the tileset); the game draws no markers.
const vec4 kQuiet = Rgb(120, 124, 150, 0.16f);

Image EndPoint() {
  Image im(128, 128);
  im.Fill([&](vec2 p) { return Raster::Ring(p, Centre(im), 26, 3); }, kQuiet);
  return im;
}

Image GridMarker() {
  Image im(128, 128);
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      // The dots are 20 pixels apart with a radius of 4, so these separate fills don't overlap and
      // the translucent colour stays even.
      im.Fill([&](vec2 p) { return Raster::Circle(p, Centre(im) + vec2(i * 20.0f, j * 20.0f), 4); }, kQuiet);
    }
  }
  return im;
}

Image ColorGridMarker() {
  Image im(128, 128);
  im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, Centre(im), vec2(22), 6)) - 2.5f; }, kQuiet);
  return im;
}

Image PlusGridMarker() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  // Both bars go into one fill. Two fills would lay the translucent colour twice where they cross
  // and leave a darker square.
  im.Fill([&](vec2 p) {
    return Raster::Union(Raster::Capsule(p, c - vec2(18, 0), c + vec2(18, 0), 3.5f),
                         Raster::Capsule(p, c - vec2(0, 18), c + vec2(0, 18), 3.5f));
  },
          kQuiet);
  return im;
}

Image PaintSplash() {  // white, so the skin's colour tints it
  Image im(256, 256);
  const vec2 c = Centre(im);
  Dice dice{7u};
  std::vector<std::pair<vec2, float>> blobs = {{c, 62.0f}};
  // Nine directions, each shifted by up to 0.5 radians, get a small drop further out and a larger
  // one at 0.7 of its distance. The larger one begins at most 70 - 18 = 52 pixels from the centre,
  // so it joins the middle circle of radius 62; the outer drops end by 100 + 24 = 124, inside the
  // image.
  for (int i = 0; i < 9; ++i) {
    const float a = i * 2 * kPi / 9 + dice.Next() * 0.5f;
    const float r = 60 + dice.Next() * 40;
    blobs.push_back({c + Polar(r, a), 10 + dice.Next() * 14});
    blobs.push_back({c + Polar(r * 0.7f, a + 0.1f), 18 + dice.Next() * 10});
  }
  im.Fill([&](vec2 p) {
    // A distance larger than any in the image, so the first Union replaces it.
    float d = 1e9f;
    for (const auto& [at, r] : blobs) d = Raster::Union(d, Raster::Circle(p, at, r));
    return d;
  },
          kWhite);
  return im;
}

// The celebration: rays of dots in the cube colours, softened to pastels.
Image Burst() {
  static const vec4 kColors[] = {Rgb(110, 207, 198), Rgb(135, 198, 68), Rgb(229, 73, 74), Rgb(212, 162, 43),
                                 Rgb(159, 121, 227), Rgb(222, 204, 58), Rgb(86, 129, 236), Rgb(205, 55, 159)};
  Image im(256, 256);
  const vec2 c = Centre(im);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 2 * kPi / 12;
    // There are twelve rays and eight colours, so the last four rays repeat the first four
    // colours.
    const vec4 color = glm::mix(kColors[i % 8], kWhite, 0.15f);
    im.Fill([&](vec2 p) { return Raster::Capsule(p, c + Polar(52, a), c + Polar(88, a), 3.5f); }, color);
    im.Fill([&](vec2 p) { return Raster::Circle(p, c + Polar(106, a), 5.5f); }, color);
    // Half of the 30 degree step places these dots midway between two rays.
    im.Fill([&](vec2 p) { return Raster::Circle(p, c + Polar(72, a + kPi / 12), 3); }, vec4(glm::vec3(color), 0.8f));
  }
  return im;
}

Image Star() {
  Image im(128, 128);
  std::vector<vec2> pts;
  // Even points are the tips at radius 56, odd ones the notches at 24, and the first tip points
  // straight up.
  for (int i = 0; i < 10; ++i) pts.push_back(Centre(im) + Polar(i % 2 ? 24.0f : 56.0f, kPi / 2 + i * kPi / 5));
  // A star is not convex: fill it as five triangles and a pentagon.
  std::vector<vec2> inner;
  for (int i = 1; i < 10; i += 2) inner.push_back(pts[static_cast<std::size_t>(i)]);
  im.Fill([&](vec2 p) {
    float d = Raster::Polygon(p, inner);
    for (int i = 0; i < 10; i += 2) {
      // A tip forms a triangle with the notches on both sides; adding 9 modulo 10 steps back by
      // one, so tip 0 takes notch 9.
      d = Raster::Union(d, Raster::Polygon(p, {pts[static_cast<std::size_t>((i + 9) % 10)], pts[static_cast<std::size_t>(i)],
                                               pts[static_cast<std::size_t>(i + 1)]}));
    }
    // Growing the shape by 2 pixels rounds the tips and also hides the seams: where a triangle
    // meets the pentagon both distances are 0, which alone would give only half coverage.
    return d - 2.0f;
  },
          kWhite);
  return im;
}

Image Glow() {
  Image im(128, 128);
  im.Paint([](vec2 uv) {
    // The distance is 1 at the middle of an edge and about 1.41 in the corners, where the clamp
    // keeps the alpha at 0. Halfway out, squaring gives an alpha of 0.25.
    const float d = glm::length(uv - vec2(0.5f)) * 2.0f;
    return vec4(1, 1, 1, std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 2.0f));
  });
  return im;
}

// --- The UI ---

// The HUD's buttons: white under ink icons and captions, with a soft teal rim.
// "ui/button" is plain white, for screens that tint it themselves.
const vec4 kRim = Rgb(120, 196, 186, 0.55f);

Image RoundButton() {
  Image im(160, 160);
  // The centre is raised by 2 to leave room for the shadow: the circle ends at row 148, and its
  // shadow, 3 lower with a 4.5 pixel fade, at 155.5 of 160.
  WithShadow(im, [&](vec2 p) { return Raster::Circle(p, Centre(im) - vec2(0, 2), 70); }, kWhite);
  im.Fill([&](vec2 p) { return std::fabs(Raster::Circle(p, Centre(im) - vec2(0, 2), 65)) - 2.5f; }, kRim);
  return im;
}

Image Pill(bool rim) {
  Image im(320, 120);
  const vec2 c = Centre(im) - vec2(0, 3);
  // The radius equals the half height, so the ends are half circles.
  WithShadow(im, [&](vec2 p) { return Raster::RoundBox(p, c, vec2(150, 50), 50); }, kWhite);
  if (rim) im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, c, vec2(145, 45), 45)) - 2.5f; }, kRim);
  return im;
}

Image Panel() {
  Image im(320, 240);
  WithShadow(im, [&](vec2 p) { return Raster::RoundBox(p, Centre(im) - vec2(0, 3), vec2(150, 110), 32); }, kWhite, 6);
  return im;
}

Image IconRestart() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  // The arc sweeps 1.62 kPi, about 292 degrees, and leaves a gap of about 68.
  const float from = 1.2f, to = from + 1.62f * kPi;
  im.Fill([&](vec2 p) { return Raster::Arc(p, c, 34, 7, from, to); }, kWhite);
  const vec2 tip = c + Polar(34, from);
  const vec2 along = glm::normalize(Polar(1, from - kPi / 2));  // the way the arrow points
  const vec2 across = Polar(1, from);
  im.Fill([&](vec2 p) {
    return Raster::Polygon(p, {tip + across * 17.0f, tip - across * 17.0f, tip - along * 20.0f}) - 1.5f;
  },
          kWhite);
  return im;
}

// A hooked arrow going back: an arc over the top with its head at the left, pointing down.
Image IconUndo() {
  Image im(128, 128);
  const vec2 c = Centre(im) + vec2(4, -6);
  const float from = -0.45f, to = kPi;
  im.Fill([&](vec2 p) { return Raster::Arc(p, c, 30, 7, from, to); }, kWhite);
  // Here to is kPi, so the tip lies at (38, 58) and along points straight down. The head's base
  // runs from x = 21 to 55 and its point is at (38, 78), before the 1.5 pixels of rounding.
  const vec2 tip = c + Polar(30, to);
  const vec2 along = glm::normalize(Polar(1, to + kPi / 2));  // the way the arrow points
  const vec2 across = Polar(1, to);
  im.Fill([&](vec2 p) {
    return Raster::Polygon(p, {tip + across * 17.0f, tip - across * 17.0f, tip + along * 20.0f}) - 1.5f;
  },
          kWhite);
  return im;
}

Image IconSettings() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) {
    float d = Raster::Circle(p, c, 30);
    for (int i = 0; i < 8; ++i) {
      const float a = i * kPi / 4;
      // The teeth start at radius 28, inside the body's 30, so they join it without a gap, and end
      // at 40 + 7.5 = 47.5.
      d = Raster::Union(d, Raster::Capsule(p, c + Polar(28, a), c + Polar(40, a), 7.5f));
    }
    // The hole has to be part of the shape: Fill lays colour over what is there and can't clear
    // pixels afterwards.
    return Raster::Cut(d, Raster::Circle(p, c, 12));
  },
          kWhite);
  return im;
}

Image IconClose() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) {
    return Raster::Union(Raster::Capsule(p, c + vec2(-26, -26), c + vec2(26, 26), 8),
                         Raster::Capsule(p, c + vec2(-26, 26), c + vec2(26, -26), 8));
  },
          kWhite);
  return im;
}

Image IconVideo() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, c, vec2(46, 34), 12)) - 5.0f; }, kWhite);
  im.Fill([&](vec2 p) { return Raster::Polygon(p, {c + vec2(-12, -18), c + vec2(-12, 18), c + vec2(20, 0)}) - 2.0f; },
          kWhite);
  return im;
}

// Returned as a distance, so that IconSound draws the same body for both states. The box and the
// cone overlap by 4 pixels, and the 2 pixels of rounding apply to the cone alone.
float Speaker(vec2 p, vec2 c) {
  return Raster::Union(Raster::RoundBox(p, c + vec2(-30, 0), vec2(10, 13), 3),
                       Raster::Polygon(p, {c + vec2(-24, -12), c + vec2(-24, 12), c + vec2(-2, 30), c + vec2(-2, -30)}) -
                           2.0f);
}

Image IconSound(bool on) {
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) { return Speaker(p, c); }, kWhite);
  if (on) {
    // The angles lie evenly about 0, so the waves open to the right; Arc wraps the negative start
    // itself.
    im.Fill([&](vec2 p) { return Raster::Arc(p, c + vec2(-4, 0), 20, 4, -0.8f, 0.8f); }, kWhite);
    im.Fill([&](vec2 p) { return Raster::Arc(p, c + vec2(-4, 0), 36, 4, -0.85f, 0.85f); }, kWhite);
  } else {
    im.Fill([&](vec2 p) {
      return Raster::Union(Raster::Capsule(p, c + vec2(12, -14), c + vec2(38, 14), 5),
                           Raster::Capsule(p, c + vec2(12, 14), c + vec2(38, -14), 5));
    },
            kWhite);
  }
  return im;
}

Image IconVibrate(bool on) {
  Image im(128, 128);
  const vec2 c = Centre(im);
  im.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, c, vec2(18, 32), 7)) - 4.5f; }, kWhite);
  if (on) {
    // The sign mirrors the pair of bars to the left and right of the outline.
    for (float side : {-1.0f, 1.0f}) {
      im.Fill([&](vec2 p) {
        return Raster::Union(Raster::Capsule(p, c + vec2(side * 32, -14), c + vec2(side * 32, 14), 4),
                             Raster::Capsule(p, c + vec2(side * 44, -8), c + vec2(side * 44, 8), 4));
      },
              kWhite);
    }
  } else {
    im.Fill([&](vec2 p) { return Raster::Capsule(p, c + vec2(-38, 38), c + vec2(38, -38), 5); }, kWhite);
  }
  return im;
}

Image Toggle(bool on) {
  Image im(200, 110);
  const vec2 c = Centre(im);
  const vec4 track = on ? Rgb(126, 206, 186) : Rgb(200, 202, 214);
  WithShadow(im, [&](vec2 p) { return Raster::RoundBox(p, c, vec2(88, 42), 42); }, track);
  // The knob reaches 44 + 34 = 78 of the track's half length of 88, and 34 of its half height of
  // 42, so some track shows all around it.
  const vec2 knob = c + vec2(on ? 44.0f : -44.0f, 0.0f);
  WithShadow(im, [&](vec2 p) { return Raster::Circle(p, knob, 34); }, kWhite, 3);
  return im;
}

Image Hand() {  // the tutorial's pointing hand: white with a soft dark outline
  Image im(160, 200);
  // One distance for the whole hand, in image pixels, lets the shadow, the outline and the fill
  // below share it without seams between the fingers.
  auto shape = [](vec2 p) {
    float d = Raster::Capsule(p, {78, 30}, {78, 100}, 15);                      // index finger
    d = Raster::Union(d, Raster::RoundBox(p, {88, 142}, vec2(40, 38), 22));     // palm
    d = Raster::Union(d, Raster::Capsule(p, {104, 96}, {104, 118}, 13));        // middle finger
    d = Raster::Union(d, Raster::Capsule(p, {124, 104}, {124, 124}, 12));       // ring finger
    d = Raster::Union(d, Raster::Capsule(p, {50, 132}, {36, 112}, 13));         // thumb
    return d;
  };
  im.Fill([&](vec2 p) { return shape(p - vec2(0, 4)); }, Rgb(60, 60, 90, 0.2f), 5);
  // Grown by 5 pixels and filled before the white, so a dark rim of that width stays visible.
  im.Fill([&](vec2 p) { return shape(p) - 5.0f; }, kInk);
  im.Fill(shape, kWhite);
  im.Fill([&](vec2 p) { return Raster::Capsule(p, {72, 40}, {72, 60}, 4); }, vec4(1, 1, 1, 0.0f));
  return im;
}

Image Spinner() {
  Image im(128, 128);
  const vec2 c = Centre(im);
  for (int i = 0; i < 12; ++i) {
    // The angle decreases from straight up, so the strokes run clockwise while their alpha falls
    // from 1 to 1 - 11/13, about 0.15.
    const float a = kPi / 2 - i * 2 * kPi / 12;
    im.Fill([&](vec2 p) { return Raster::Capsule(p, c + Polar(28, a), c + Polar(48, a), 6); },
            vec4(1, 1, 1, 1.0f - i / 13.0f));
  }
  return im;
}

Image HandTrail() {  // a soft streak, clear at its tail (left), brightest at the hand (right)
  Image im(220, 28);
  im.Paint([](vec2 uv) {
    // This is 1 on the middle row and falls to 0 at the upper and lower edges; the squared uv.x
    // then fades the streak towards its tail.
    const float across = 1.0f - std::pow(std::fabs(uv.y - 0.5f) * 2.0f, 2.0f);
    return vec4(1, 1, 1, std::clamp(across, 0.0f, 1.0f) * uv.x * uv.x);
  });
  return im;
}

Image Plain() {  // one colour; the image tints it
  Image im(8, 8);
  im.Paint([](vec2) { return vec4(1.0f); });
  return im;
}

Image ToggleTrack() {
  Image im(200, 100);
  im.Fill([&](vec2 p) { return Raster::RoundBox(p, Centre(im), vec2(96, 46), 46); }, kWhite);
  return im;
}

// A digit in seven rounded strokes, in the box [at, at + size].
float Digit(vec2 p, int digit, vec2 at, vec2 size, float stroke) {
  // Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left),
  // f (top left), g (middle), as bits 0 to 6.
  static constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const vec2 tl = at, tr = at + vec2(size.x, 0), ml = at + vec2(0, size.y / 2), mr = at + vec2(size.x, size.y / 2);
  const vec2 bl = at + vec2(0, size.y), br = at + size;
  // The rows must stay in the order of the segment bits, since bit s selects ends[s].
  const vec2 ends[7][2] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}};
  float d = 1e9f;
  for (int s = 0; s < 7; ++s) {
    if (kSegments[digit] & (1 << s)) d = Raster::Union(d, Raster::Capsule(p, ends[s][0], ends[s][1], stroke));
  }
  // The flag of the 1: in a box of 32 by 52 it runs about 14 pixels left and 9 down from the top
  // right corner.
  if (digit == 1) d = Raster::Union(d, Raster::Capsule(p, tr, tr + vec2(-size.x * 0.45f, size.y * 0.18f), stroke));
  return d;
}

Image HintNumber(int n) {  // a white badge with the number in ink
  Image im(128, 128);
  const vec2 c = Centre(im);
  WithShadow(im, [&](vec2 p) { return Raster::Circle(p, c, 50); }, kWhite, 3);
  // The strokes of a 1 stand on the box's right edge, which this moves from 16 to 4 pixels right
  // of the centre, while the flag reaches about 10 to the left.
  const float dx = n == 1 ? 12.0f : 0.0f;  // a lone stroke sits in the middle
  // Digit draws a single figure and uses n as a table index, so n must stay between 0 and 9.
  im.Fill([&](vec2 p) { return Digit(p, n, c + vec2(-16 - dx, -26), vec2(32, 52), 6); }, kInk);
  return im;
}

// --- Backgrounds ---

Image Background(vec4 top, vec4 bottom, unsigned seed) {
  Image im(180, 320);
  im.Paint([&](vec2 uv) { return glm::mix(top, bottom, uv.y); });
  Dice dice{seed};
  for (int i = 0; i < 7; ++i) {
    // Braces fix the order of the two calls, x before y; as arguments in parentheses they could
    // run in either order and give another picture.
    const vec2 at{dice.Next() * 180.0f, dice.Next() * 320.0f};
    const float r = 18 + dice.Next() * 40;
    // Circles may cross the border, as Fill visits only pixels of the image. The feather of 10
    // blurs their edges.
    im.Fill([&](vec2 p) { return Raster::Circle(p, at, r); }, vec4(1, 1, 1, 0.10f + dice.Next() * 0.08f), 10);
  }
  return im;
}

// --- Packing ---

struct Placed {
  // An index into the vector given to Pack, valid only while that vector keeps its order.
  std::size_t sprite;
  int x, y, w, h;
};

// Shelves, tallest first; 4 pixels of air between sprites keep filtering apart.
std::vector<Placed> Pack(std::vector<Sprite>& sprites, int width, int& height) {
  constexpr int kPad = 4;
  std::vector<std::size_t> order(sprites.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted, not the sprites. The stable sort keeps sprites of equal height in the
  // order they were added, so the layout doesn't depend on the library's sort.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sprites[a].image.height > sprites[b].image.height; });
  std::vector<Placed> out;
  int x = kPad, y = kPad, shelf = 0;
  for (std::size_t i : order) {
    const Image& im = sprites[i].image;
    // Starts a new shelf when the sprite and its padding don't fit. At width 1024, sprites 256,
    // 256, 320 and 160 wide leave x at 1012, so another of 160 goes to the next shelf. A sprite
    // wider than the row less its padding would not fit on a new shelf either.
    if (x + im.width + kPad > width) {
      x = kPad;
      // The shelf's height belongs to its first sprite, as the tallest come first.
      y += shelf + kPad;
      shelf = 0;
    }
    out.push_back({i, x, y, im.width, im.height});
    x += im.width + kPad;
    shelf = std::max(shelf, im.height);
  }
  // The height becomes the smallest power of two that holds the shelves and the last padding: 980
  // rows give 1024.
  height = 1;
  while (height < y + shelf + kPad) height *= 2;
  return out;
}

// Reports the outcome and passes it on, so callers can join it to their own result.
bool Written(const std::filesystem::path& path, bool ok) {
  if (ok) {
    std::printf("%s\n", path.string().c_str());
  } else {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
  }
  return ok;
}

}  // namespace

bool WriteSprites(const std::filesystem::path& assets) {
  std::vector<Sprite> sprites;
  auto add = [&](std::vector<std::string> names, Image im, int border = 0) {
    sprites.push_back({std::move(names), std::move(im), border});
  };
  // The board.
  add({"tile_socket"}, TileSocket());
  add({"tile_raised"}, TileRaised());
  add({"paint_splash"}, PaintSplash());
  for (int n = 1; n <= 9; ++n) add({"hint/number_" + std::to_string(n)}, HintNumber(n));
  // Effects.
  add({"fx/firework", "fx/burst"}, Burst());
  add({"fx/star"}, Star());
  add({"fx/glow"}, Glow());
  // The UI.
  add({"ui/button"}, Pill(false), 54);
  add({"ui/button_next", "ui/button_replay", "ui/button_pill"}, Pill(true), 54);
  add({"ui/button_round"}, RoundButton());
  add({"ui/panel"}, Panel(), 40);
  add({"ui/shield", "ui/panel_dim", "ui/plain"}, Plain());
  add({"ui/toggle_track"}, ToggleTrack(), 48);
  add({"ui/button_close", "ui/icon_close"}, IconClose());
  add({"ui/icon_restart"}, IconRestart());
  add({"ui/icon_undo"}, IconUndo());
  add({"ui/icon_settings"}, IconSettings());
  add({"ui/icon_video"}, IconVideo());
  add({"ui/icon_sound_on"}, IconSound(true));
  add({"ui/icon_sound_off"}, IconSound(false));
  add({"ui/icon_vibration_on"}, IconVibrate(true));
  add({"ui/icon_vibration_off"}, IconVibrate(false));
  add({"ui/toggle_on"}, Toggle(true));
  add({"ui/toggle_off"}, Toggle(false));
  add({"ui/hand"}, Hand());
  add({"ui/hand_trail"}, HandTrail());
  add({"ui/spinner"}, Spinner());

  constexpr int kWidth = 1024;
  int height = 0;
  // Places refer to sprites by index, so nothing may be added or reordered from here on.
  const std::vector<Placed> placed = Pack(sprites, kWidth, height);
  Image atlas(kWidth, height);
  nlohmann::json rects = nlohmann::json::object();
  for (const Placed& p : placed) {
    const Sprite& s = sprites[p.sprite];
    atlas.Blit(s.image, p.x, p.y);
    nlohmann::json rect = {{"x", p.x}, {"y", p.y}, {"w", p.w}, {"h", p.h}};
    // Left out when 0, so an entry without a border means the sprite is stretched whole.
    if (s.border > 0) rect["border"] = s.border;
    // Each name also without its folder ("ui/hand" is "hand" too).
    for (const std::string& name : s.names) {
      rects[name] = rect;
      const std::size_t slash = name.find('/');
      // The hint names keep their folder and get no short form. Two names with the same short form
      // would share one key, and the later one in packing order would win.
      if (slash != std::string::npos && name.compare(0, 5, "hint/") != 0) rects[name.substr(slash + 1)] = rect;
    }
  }
  const auto folder = assets / "Sprites";
  // WritePng also creates the folder, so it has to come before the JSON file, whose stream doesn't
  // create folders.
  bool ok = Written(folder / "sprites.png", atlas.WritePng(folder / "sprites.png"));
  const nlohmann::json doc = {{"image", "sprites.png"}, {"width", kWidth}, {"height", height}, {"sprites", rects}};
  {
    std::ofstream f(folder / "sprites.json");
    f << doc.dump(1) << "\n";
    ok = Written(folder / "sprites.json", static_cast<bool>(f)) && ok;
  }
  const Image backgrounds[] = {
      Background(Rgb(236, 228, 247), Rgb(222, 240, 240), 11u),  // lavender to mint
      Background(Rgb(250, 234, 222), Rgb(246, 242, 226), 12u),  // peach to cream
      Background(Rgb(222, 236, 250), Rgb(238, 230, 246), 13u),  // sky to lilac
  };
  for (int i = 0; i < 3; ++i) {
    const auto path = folder / ("background_" + std::to_string(i + 1) + ".png");
    // The write stands before ok in the condition, so an earlier failure doesn't skip the
    // remaining files.
    ok = Written(path, backgrounds[i].WritePng(path)) && ok;
  }
  return ok;
}

bool WriteTileset(const std::filesystem::path& assets) {
  constexpr int kTile = 64;
  Image sheet(6 * kTile, kTile);
  // Draws one floor tile on its own image and copies it to its slot in the strip.
  auto floor = [&](int index, vec4 color, bool start = false) {
    Image t(kTile, kTile);
    t.Fill([&](vec2 p) { return Raster::RoundBox(p, Centre(t), vec2(29), 7); }, color);
    t.Fill([&](vec2 p) { return std::fabs(Raster::RoundBox(p, Centre(t), vec2(27), 6)) - 1.0f; }, vec4(1, 1, 1, 0.5f));
    if (start) t.Fill([&](vec2 p) { return Raster::RoundBox(p, Centre(t), vec2(18), 5); }, Rgb(110, 207, 198));
    sheet.Blit(t, index * kTile, 0);
  };
  const vec4 floorColor = Rgb(236, 236, 242);
  floor(0, floorColor);
  floor(1, floorColor, true);  // where the block starts
  // The markers, drawn darker than in play so the editor shows them.
  const Image markers[] = {EndPoint(), GridMarker(), ColorGridMarker(), PlusGridMarker()};
  for (int i = 0; i < 4; ++i) {
    // The floor must come before the marker, because Blit replaces the slot's pixels.
    floor(2 + i, floorColor);
    const Image& m = markers[i];
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        vec4 src = m.at(x * 2 + 1, y * 2 + 1);  // the 128 px marker at half size
        // The markers' alpha of 0.16 becomes 0.64, and the limit keeps it from passing 1.
        src.a = std::min(1.0f, src.a * 4.0f);
        vec4& dst = sheet.at((2 + i) * kTile + x, y);
        // The marker's colour is taken as opaque and mixed in by its alpha, so the floor below
        // stays opaque.
        dst = glm::mix(dst, vec4(glm::vec3(src), 1.0f), src.a);
      }
    }
  }
  const auto path = assets / "Levels" / "tessary_tiles.png";
  return Written(path, sheet.WritePng(path));
}
