// A small static server for the web page, on the loopback address only:
//   node serve.mjs [DIR] [--port N]
// DIR defaults to build/web/page; port 0 (the default 8080 when free, else any) picks a
// free one. It prints the address. Files go out with their MIME types (application/wasm
// for .wasm, which streaming compilation needs), Brotli-compressed when the browser
// accepts it (the build's NAME.br where there is one, else compressed on the way), and
// with "no-cache" and an ETag, so a new build is seen on the next load and an unchanged
// file costs a "not modified".
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".gz": "application/gzip",
  ".tar": "application/x-tar",
  ".css": "text/css; charset=utf-8",
};
// Quick enough to compress a build's files on their first request.
const BROTLI = {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 7}};
// Already compressed: sent as they are.
const PACKED = new Set([".png", ".gz"]);

// The build's own Brotli form of `file` (NAME.br beside it, at the best quality), when
// it is there and not older than the file.
function precompressed(file, stat) {
  try {
    const br = `${file}.br`;
    return fs.statSync(br).mtimeMs >= stat.mtimeMs ? fs.readFileSync(br) : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves to {server, url, requests}. `extra` maps more paths
// ("/remote-config.json") to {type, body} (tests serve documents beside the page);
// `requests` lists the paths asked for, in order.
export function serve(root, port = 0, extra = {}) {
  const base = path.resolve(root);
  const compressed = new Map();  // path -> {mtime, bytes}
  const requests = [];
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    requests.push(pathname);
    if (Object.hasOwn(extra, pathname)) {
      const {type, body} = extra[pathname];
      response.writeHead(200, {"Content-Type": type, "Cache-Control": "no-cache"}).end(body);
      return;
    }
    const file = path.join(base, path.normalize(pathname.endsWith("/") ? pathname + "index.html" : pathname));
    const type = TYPES[path.extname(file)];
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      stat = null;
    }
    if ((request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(405).end();
      return;
    }
    if (!file.startsWith(base + path.sep) || !type || !stat || !stat.isFile()) {
      response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
      return;
    }
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {"Content-Type": type, "Cache-Control": "no-cache", "ETag": tag, "X-Content-Type-Options": "nosniff"};
    if (request.headers["if-none-match"] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (!PACKED.has(path.extname(file)) && /\bbr\b/.test(request.headers["accept-encoding"] || "")) {
      let entry = compressed.get(file);
      if (!entry || entry.mtime !== stat.mtimeMs) {
        entry = {mtime: stat.mtimeMs, bytes: precompressed(file, stat) ?? zlib.brotliCompressSync(body, BROTLI)};
        compressed.set(file, entry);
      }
      body = entry.bytes;
      headers["Content-Encoding"] = "br";
      headers["Vary"] = "Accept-Encoding";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`, requests});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const argv = process.argv.slice(2);
  let root = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../build/web/page");
  let port = null;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--port" && i + 1 < argv.length) port = Number(argv[++i]);
    else if (!argv[i].startsWith("--")) root = argv[i];
    else {
      console.error("usage: node serve.mjs [DIR] [--port N]");
      process.exit(2);
    }
  }
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`serve: no index.html in ${root}: build the page first (scripts/build-web.sh)`);
    process.exit(1);
  }
  let started;
  try {
    started = await serve(root, port ?? 8080);
  } catch (error) {
    if (port !== null || error.code !== "EADDRINUSE") throw error;
    started = await serve(root, 0);
  }
  console.log(`Tessary is served at ${started.url} (Ctrl+C stops)`);
}
