// PNG reading and writing without a library, for the 8-bit grey, RGB and RGBA pictures
// the game's tools write and chromium's screenshots are. make_page.mjs writes each
// picture again with zlib's best compression and a filter chosen per row, which the
// tools' own encoder does not do (a third smaller, and the pixels are the same); the
// browser test reads screenshots.
import zlib from "node:zlib";

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = {0: 1, 2: 3, 6: 4};  // colour type -> channels

// {width, height, channels, pixels}: pixels row by row from the top.
export function decodePng(buffer) {
  if (!buffer.subarray(0, 8).equals(SIGNATURE)) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], color = body[9];
      if (depth !== 8 || !CHANNELS[color] || body[12] !== 0) throw new Error("unsupported PNG form");
      channels = CHANNELS[color];
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      pixels[y * stride + x] = (line[x] + predict(filter, pixels, stride, channels, x, y)) & 255;
    }
  }
  return {width, height, channels, pixels};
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

let crcTable = null;
function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Int32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let crc = -1;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 255] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// The picture as a PNG: per row the filter whose output is smallest (the sum of the
// bytes read as signed numbers), deflated at zlib's best.
export function encodePng({width, height, channels, pixels}) {
  const stride = width * channels;
  const filtered = Buffer.alloc((stride + 1) * height);
  const trial = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    let best = 0, bestCost = Infinity;
    for (let f = 0; f < 5; f++) {
      let cost = 0;
      for (let x = 0; x < stride; x++) {
        const r = (pixels[y * stride + x] - predict(f, pixels, stride, channels, x, y)) & 255;
        cost += r < 128 ? r : 256 - r;
      }
      if (cost < bestCost) [best, bestCost] = [f, cost];
    }
    for (let x = 0; x < stride; x++) trial[x] = pixels[y * stride + x] - predict(best, pixels, stride, channels, x, y);
    filtered[y * (stride + 1)] = best;
    trial.copy(filtered, y * (stride + 1) + 1);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = {1: 0, 3: 2, 4: 6}[channels];
  return Buffer.concat([SIGNATURE, chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(filtered, {level: 9, memLevel: 9})), chunk("IEND", Buffer.alloc(0))]);
}

// The same picture in fewer bytes when it can be; else the bytes as they are.
export function repackPng(bytes) {
  let packed;
  try {
    packed = encodePng(decodePng(bytes));
  } catch {
    return bytes;  // a form this reader does not know: kept as made
  }
  return packed.length < bytes.length ? packed : bytes;
}
