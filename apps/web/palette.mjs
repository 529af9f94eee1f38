// Rewrites a picture for the page's download with at most 256 colours (their alpha
// with them), as a paletted PNG or as the game's indexed picture
// (platform/render/indexed_picture.h): whatever an RGBA picture holds. A picture of up to 256 colours
// keeps every pixel exact; one with more keeps its commonest colours exact and moves
// the rest (soft edges, mostly) to the nearest of the palette, weighed as the renderer
// draws them, with premultiplied alpha. Same input, same bytes.
import zlib from "node:zlib";

import {SIGNATURE, chunk, encodePng, readPng} from "./png.mjs";

// {width, height, rgba} of an 8-bit RGB or RGBA PNG without interlacing; null for any
// other form (it is then shipped as it is).
export function decodeRgba(buffer) {
  const png = readPng(buffer);
  if (!png || png.channels < 3) return null;
  const {width, height, channels, pixels} = png;
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < pixels.length; i += channels, j += 4) {
    rgba[j] = pixels[i];
    rgba[j + 1] = pixels[i + 1];
    rgba[j + 2] = pixels[i + 2];
    rgba[j + 3] = channels === 4 ? pixels[i + 3] : 255;
  }
  return {width, height, rgba};
}

// A pixel's colour as one number; every clear pixel is the same clear colour, as the
// renderer premultiplies them all to nothing.
const key = (r, g, b, a) => (a === 0 ? 0 : ((r << 24) | (g << 16) | (b << 8) | a) >>> 0);
const channelsOf = (k) => [k >>> 24, (k >>> 16) & 255, (k >>> 8) & 255, k & 255];
// Premultiplied, as drawn.
const drawn = (k) => {
  const [r, g, b, a] = channelsOf(k);
  return [(r * a) / 255, (g * a) / 255, (b * a) / 255, a];
};
const distance = (p, q) => {
  const d0 = p[0] - q[0], d1 = p[1] - q[1], d2 = p[2] - q[2], d3 = p[3] - q[3];
  return d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3;
};

// The palette (colour keys) and each pixel's index into it.
export function quantise(rgba, count = 256) {
  const pixels = rgba.length / 4;
  const keys = new Uint32Array(pixels);
  const weight = new Map();
  for (let i = 0; i < pixels; i++) {
    const k = key(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
    keys[i] = k;
    weight.set(k, (weight.get(k) || 0) + 1);
  }
  // Commonest first; ties by value, so the order never depends on the map's.
  const colours = [...weight.keys()].sort((a, b) => weight.get(b) - weight.get(a) || a - b);
  let palette;
  if (colours.length <= count) {
    palette = colours;
  } else {
    // k-means over the distinct colours, weighed by their pixels, from the commonest;
    // each centre then snaps to its heaviest member, so the colours that make up most of
    // the picture stay exact.
    const points = colours.map(drawn);
    const weights = colours.map((k) => Math.sqrt(weight.get(k)));
    // Seeds: the commonest half, then again and again the colour farthest from every
    // seed so far, so that rare colours (small, soft shapes) have a seed near them.
    const seeds = points.slice(0, count / 2);
    const nearest = points.map((p) => Math.min(...seeds.map((q) => distance(p, q))));
    while (seeds.length < count) {
      let far = 0;
      for (let i = 1; i < points.length; i++) if (nearest[i] > nearest[far]) far = i;
      seeds.push(points[far]);
      for (let i = 0; i < points.length; i++) nearest[i] = Math.min(nearest[i], distance(points[i], points[far]));
    }
    let centres = seeds.map((p) => [...p]);
    const member = new Int32Array(colours.length);
    for (let round = 0; round < 12; round++) {
      const sums = centres.map(() => [0, 0, 0, 0, 0]);
      for (let i = 0; i < points.length; i++) {
        let best = 0, bestD = Infinity;
        for (let c = 0; c < centres.length; c++) {
          const d = distance(points[i], centres[c]);
          if (d < bestD) {
            bestD = d;
            best = c;
          }
        }
        member[i] = best;
        const s = sums[best], w = weights[i];
        for (let j = 0; j < 4; j++) s[j] += points[i][j] * w;
        s[4] += w;
      }
      centres = sums.map((s, c) => (s[4] ? s.slice(0, 4).map((v) => v / s[4]) : centres[c]));
    }
    const heaviest = new Int32Array(centres.length).fill(-1);
    for (let i = 0; i < colours.length; i++) {
      const c = member[i];
      if (heaviest[c] < 0 || weights[i] > weights[heaviest[c]]) heaviest[c] = i;
    }
    palette = [...heaviest].filter((i) => i >= 0).map((i) => colours[i]);
  }
  // Each distinct colour to its nearest palette entry, then every pixel.
  const points = palette.map(drawn);
  const index = new Map();
  for (const k of colours) {
    const p = drawn(k);
    let best = 0, bestD = Infinity;
    for (let c = 0; c < points.length; c++) {
      const d = distance(p, points[c]);
      if (d < bestD) {
        bestD = d;
        best = c;
      }
    }
    index.set(k, best);
  }
  const indices = new Uint8Array(pixels);
  for (let i = 0; i < pixels; i++) indices[i] = index.get(keys[i]);
  return {palette, indices};
}

// An indexed PNG of the palette and indices, at the fewest bits an index needs; of the
// filterings tried, the smallest.
export function encodePaletted(width, height, palette, indices) {
  const depth = palette.length <= 2 ? 1 : palette.length <= 4 ? 2 : palette.length <= 16 ? 4 : 8;
  const stride = Math.ceil((width * depth) / 8);
  const packed = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const bit = x * depth;
      packed[y * stride + (bit >> 3)] |= indices[y * width + x] << (8 - depth - (bit & 7));
    }
  }
  let best = null;
  for (const filter of [0, 1, 2]) {
    const raw = Buffer.alloc((stride + 1) * height);
    for (let y = 0; y < height; y++) {
      raw[y * (stride + 1)] = filter;
      for (let x = 0; x < stride; x++) {
        const v = packed[y * stride + x];
        const left = x > 0 ? packed[y * stride + x - 1] : 0;
        const up = y > 0 ? packed[(y - 1) * stride + x] : 0;
        raw[y * (stride + 1) + 1 + x] = (v - (filter === 1 ? left : filter === 2 ? up : 0)) & 255;
      }
    }
    const z = zlib.deflateSync(raw, {level: 9, memLevel: 9});
    if (!best || z.length < best.length) best = z;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = depth;
  header[9] = 3;  // paletted
  const plte = Buffer.alloc(palette.length * 3);
  const alpha = Buffer.alloc(palette.length);
  palette.forEach((k, i) => {
    const [r, g, b, a] = channelsOf(k);
    plte[3 * i] = r;
    plte[3 * i + 1] = g;
    plte[3 * i + 2] = b;
    alpha[i] = a;
  });
  // Alpha only as far as the last entry that is not opaque.
  let alphas = palette.length;
  while (alphas > 0 && alpha[alphas - 1] === 255) alphas--;
  return Buffer.concat([
    SIGNATURE, chunk("IHDR", header), chunk("PLTE", plte),
    ...(alphas ? [chunk("tRNS", alpha.subarray(0, alphas))] : []),
    chunk("IDAT", best), chunk("IEND", Buffer.alloc(0)),
  ]);
}

// The picture paletted with at most `colours` colours, or the bytes as they were when
// that is no smaller or the picture is of a form this does not read. `exact` tells whether every pixel kept its
// colour (clear pixels count as kept).
export function palettise(bytes, colours = 256) {
  const image = decodeRgba(bytes);
  if (!image) return {bytes, exact: true};
  const {palette, indices} = quantise(image.rgba, colours);
  const out = encodePaletted(image.width, image.height, palette, indices);
  let exact = true;
  for (let i = 0; i < indices.length && exact; i++) {
    const [r, g, b, a] = channelsOf(palette[indices[i]]);
    const s = image.rgba.subarray(4 * i, 4 * i + 4);
    exact = s[3] === 0 ? a === 0 : r === s[0] && g === s[1] && b === s[2] && a === s[3];
  }
  return out.length < bytes.length ? {bytes: out, exact} : {bytes, exact: true};
}

// The picture as the game's indexed picture (platform/render/indexed_picture.h): a
// palette and a byte a pixel, left for the server's compression; null for a picture of
// a form decodeRgba does not read or beyond 65535 pixels a side.
export function indexedPicture(bytes) {
  const image = decodeRgba(bytes);
  if (!image || image.width > 65535 || image.height > 65535) return null;
  const {palette, indices} = quantise(image.rgba);
  const out = Buffer.alloc(10 + palette.length * 4 + indices.length);
  out.write("IPIC", 0, "latin1");
  out.writeUInt16LE(image.width, 4);
  out.writeUInt16LE(image.height, 6);
  out.writeUInt16LE(palette.length, 8);
  palette.forEach((k, i) => Buffer.from(channelsOf(k)).copy(out, 10 + 4 * i));
  Buffer.from(indices.buffer, indices.byteOffset, indices.length).copy(out, 10 + palette.length * 4);
  return out;
}

// A small copy of an RGB or RGBA picture, `width` x `height`, each pixel the mean of the
// pixels it covers, as an RGB PNG: the page's first paint shows the game's backdrop
// from it, scaled up smoothly by the browser before any of the game has arrived.
export function thumbnail(bytes, width, height) {
  const image = decodeRgba(bytes);
  if (!image) return null;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const x0 = Math.floor((x * image.width) / width), x1 = Math.floor(((x + 1) * image.width) / width);
      const y0 = Math.floor((y * image.height) / height), y1 = Math.floor(((y + 1) * image.height) / height);
      const sum = [0, 0, 0];
      for (let v = y0; v < y1; v++) {
        for (let u = x0; u < x1; u++) for (let c = 0; c < 3; c++) sum[c] += image.rgba[4 * (v * image.width + u) + c];
      }
      const n = (x1 - x0) * (y1 - y0);
      for (let c = 0; c < 3; c++) rgb[3 * (y * width + x) + c] = Math.round(sum[c] / n);
    }
  }
  return encodePng({width, height, channels: 3, pixels: rgb}, {level: 9});
}
