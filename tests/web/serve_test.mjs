// The page's server sends a file's own Brotli form (NAME.br) only while it is not older
// than the file: a stale one would serve an earlier build.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import test from "node:test";
import zlib from "node:zlib";

import {serve} from "../../apps/web/serve.mjs";

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: {"Accept-Encoding": "br"}}, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({headers: response.headers, body: Buffer.concat(chunks)}));
    }).on("error", reject);
  });
}

test("a file's Brotli form is sent while fresh, else the file compressed on the way", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessary-serve-"));
  const file = path.join(dir, "game.js");
  fs.writeFileSync(file, "the build's file");
  // Its .br holds other text, so the test sees which was sent.
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync("the build's Brotli form"));
  const {server, url} = await serve(dir);
  try {
    let r = await get(`${url}game.js`);
    assert.equal(r.headers["content-encoding"], "br");
    assert.equal(zlib.brotliDecompressSync(r.body).toString(), "the build's Brotli form");

    // The file rebuilt after its .br: the .br is stale.
    const later = new Date(Date.now() + 10_000);
    fs.writeFileSync(file, "a newer build's file");
    fs.utimesSync(file, later, later);
    r = await get(`${url}game.js`);
    assert.equal(zlib.brotliDecompressSync(r.body).toString(), "a newer build's file");

    // The .br itself is not a page file.
    assert.equal((await get(`${url}game.js.br`)).body.toString(), "not found\n");
  } finally {
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
