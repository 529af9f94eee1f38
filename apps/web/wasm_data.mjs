// The linked wasm's data, repacked for the download. The optimiser splits the data
// into a segment for every stretch between runs of zeros (some 2,600 for the page,
// most of them inside the font atlas), which spares the zeros but costs each segment
// a header of its own; compressed, zeros cost next to nothing and the headers'
// ever-changing offsets do not compress. Segments closer than `maxGap` bytes become
// one, the zeros between them written out.
//   node wasm_data.mjs IN.wasm OUT.wasm   repacks a file (for measuring)

// A LEB128 number of up to 32 bits at `at`, unsigned or signed: [value, next position].
function readLeb(bytes, at, signed) {
  let value = 0, shift = 0, byte;
  do {
    byte = bytes[at++];
    value |= (byte & 0x7f) << shift;
    shift += 7;
  } while (byte & 0x80);
  if (!signed) return [value >>> 0, at];
  if (shift < 32 && (byte & 0x40)) value |= -1 << shift;
  return [value, at];
}
const readU32 = (bytes, at) => readLeb(bytes, at, false);
const readI32 = (bytes, at) => readLeb(bytes, at, true);

// The encoders, exported for the test's hand-made modules.
export function u32(value) {
  const out = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    out.push(byte);
  } while (value);
  return Buffer.from(out);
}

export function i32(value) {
  const out = [];
  for (;;) {
    const byte = value & 0x7f;
    value >>= 7;
    if ((value === 0 && !(byte & 0x40)) || (value === -1 && (byte & 0x40))) {
      out.push(byte);
      return Buffer.from(out);
    }
    out.push(byte | 0x80);
  }
}

const DATA = 11, DATA_COUNT = 12;

// The segments of a data section body, or null when one is not an active segment of
// memory 0 at a constant offset (nothing else is repacked).
function segments(body) {
  const list = [];
  let [count, at] = readU32(body, 0);
  for (let i = 0; i < count; i++) {
    let kind, offset, size;
    [kind, at] = readU32(body, at);
    if (kind !== 0 || body[at] !== 0x41) return null;  // i32.const
    [offset, at] = readI32(body, at + 1);
    if (body[at] !== 0x0b) return null;  // end
    [size, at] = readU32(body, at + 1);
    list.push({offset: offset >>> 0, bytes: body.subarray(at, at + size)});
    at += size;
  }
  return at === body.length ? list : null;
}

function section(id, body) {
  return Buffer.concat([Buffer.from([id]), u32(body.length), body]);
}

// `wasm` with its data segments merged where they lie closer than `maxGap` bytes; the
// same bytes when there is nothing to merge or a section is not understood.
export function packData(wasm, maxGap = Infinity) {
  const parts = [wasm.subarray(0, 8)];
  let at = 8, changed = false, merged = 0;
  while (at < wasm.length) {
    const start = at;
    const id = wasm[at];
    let size;
    [size, at] = readU32(wasm, at + 1);
    const body = wasm.subarray(at, at + size);
    at += size;
    const list = id === DATA ? segments(body) : null;
    if (!list || list.length < 2) {
      parts.push(wasm.subarray(start, at));
      continue;
    }
    list.sort((a, b) => a.offset - b.offset);
    const runs = [];
    for (const s of list) {
      const last = runs[runs.length - 1];
      const end = last ? last.offset + last.size : 0;
      if (last && s.offset >= end && s.offset - end <= maxGap) {
        last.pieces.push(s);
        last.size = s.offset + s.bytes.length - last.offset;
      } else {
        if (last && s.offset < end) return wasm;  // overlapping: leave it be
        runs.push({offset: s.offset, size: s.bytes.length, pieces: [s]});
      }
    }
    const out = [u32(runs.length)];
    for (const run of runs) {
      const bytes = Buffer.alloc(run.size);  // zeros between the pieces
      for (const piece of run.pieces) bytes.set(piece.bytes, piece.offset - run.offset);
      out.push(Buffer.from([0x00, 0x41]), i32(run.offset | 0), Buffer.from([0x0b]), u32(bytes.length), bytes);
    }
    parts.push(section(DATA, Buffer.concat(out)));
    merged = runs.length;
    changed = true;
  }
  if (!changed) return wasm;
  // A data count section, where there is one, says how many segments follow.
  return Buffer.concat(parts.map((part) => (part[0] === DATA_COUNT && part !== parts[0] ? section(DATA_COUNT, u32(merged)) : part)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const fs = await import("node:fs");
  const [input, output, gap] = process.argv.slice(2);
  if (!input || !output) {
    console.error("usage: node wasm_data.mjs IN.wasm OUT.wasm [MAX_GAP]");
    process.exit(2);
  }
  fs.writeFileSync(output, packData(fs.readFileSync(input), gap === undefined ? Infinity : Number(gap)));
}
