// Reads and writes the plain PNGs that the page's build and its tests meet (the game's
// pictures, chromium's screenshots), without a library.
import zlib from "node:zlib";

export const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = {0: 1, 2: 3, 6: 4};  // colour type -> channels

// {width, height, channels, pixels} of an 8-bit grey, RGB or RGBA PNG without
// interlacing, pixels row by row from the top; null for bytes of any other form.
export function readPng(buffer) {
  if (!buffer.subarray(0, 8).equals(SIGNATURE)) return null;
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at + 8 <= buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9];
      if (depth !== 8 || !CHANNELS[colour] || body[12] !== 0) return null;
      channels = CHANNELS[colour];
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  if (!channels) return null;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    if (filter > 4) throw new Error(`bad PNG filter ${filter}`);
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      pixels[y * stride + x] = (line[x] + predict(filter, pixels, stride, channels, x, y)) & 255;
    }
  }
  return {width, height, channels, pixels};
}

// readPng for a picture that must be one of its forms.
export function decodePng(buffer) {
  const png = readPng(buffer);
  if (!png) throw new Error("not an 8-bit grey, RGB or RGBA PNG without interlacing");
  return png;
}

// What filter `filter` predicts for byte x of row y from the bytes before it.
function predict(filter, pixels, stride, channels, x, y) {
  if (filter === 0) return 0;
  const a = x >= channels ? pixels[y * stride + x - channels] : 0;
  const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
  if (filter === 1) return a;
  if (filter === 2) return b;
  if (filter === 3) return (a + b) >> 1;
  const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// One chunk: length, type, body and the CRC of type and body.
export function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

// An 8-bit RGB PNG of {width, height, channels (3 or 4), pixels} (alpha dropped), its
// rows unfiltered; `deflate` goes to zlib.
export function encodePng({width, height, channels, pixels}, deflate = {}) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 3; c++) raw[y * (width * 3 + 1) + 1 + x * 3 + c] = pixels[(y * width + x) * channels + c];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;  // RGB
  return Buffer.concat([SIGNATURE, chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(raw, deflate)),
                        chunk("IEND", Buffer.alloc(0))]);
}
