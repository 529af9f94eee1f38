// The page's wasm has its data segments merged on the way into the page folder
// (apps/web/wasm_data.mjs): the memory a module starts with must stay the same.
import assert from "node:assert/strict";
import test from "node:test";

import {i32, packData, u32} from "../../apps/web/wasm_data.mjs";

// A module of one page of memory, exported as "m", holding `segments` ([offset, bytes]).
function module(segments) {
  const section = (id, body) => [id, ...u32(body.length), ...body];
  const data = [...u32(segments.length)];
  for (const [offset, bytes] of segments) {
    data.push(0x00, 0x41, ...i32(offset), 0x0b, ...u32(bytes.length), ...bytes);
  }
  return Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    ...section(5, [1, 0x00, 1]), ...section(7, [1, 1, 0x6d, 0x02, 0]), ...section(11, data)]);
}

async function memory(bytes) {
  const {instance} = await WebAssembly.instantiate(bytes);
  return Buffer.from(instance.exports.m.buffer);
}

// How many data segments a module built by module() has: its data section follows
// the memory and export sections, 20 bytes in.
function segmentCount(bytes) {
  let at = 21;
  while (bytes[at] & 0x80) at++;  // the section's size
  return bytes[at + 1];
}

test("merged data segments give the same memory, with long runs of zeros left out", async () => {
  const segments = [[0x10, [1, 2, 3]], [0x18, [4]], [200, [5, 6]], [9000, [7, 8, 9]], [9003, [10]]];
  const original = module(segments);
  for (const [gap, count] of [[0, 4], [8, 3], [4096, 2], [Infinity, 1]]) {
    const packed = packData(original, gap);
    assert.equal(segmentCount(packed), count, `max gap ${gap}`);
    assert.deepEqual(await memory(packed), await memory(original), `max gap ${gap}`);
  }
  // A module with one segment, or none, comes back as it was.
  const single = module([[64, [1]]]);
  assert.equal(packData(single), single);
});
