// Makes the web page's folder around the linked game.js and game.wasm:
//   node make_page.mjs --out DIR --game DIR --assets DIR --src DIR
// It writes index.html, game.js, game.wasm (its data repacked), assets.tar (the files of the assets
// folder that the game reads, in one bundle, its pictures of 256 colours), manifest.webmanifest
// with the icons, and sw.js with the page's files and a version made from their contents.
// Beside each file not packed already it keeps NAME.br, the file at Brotli's best quality.
// The same inputs give the same bytes, so an unchanged build keeps its version.
import {execFileSync} from "node:child_process";
import {createHash} from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {indexedPicture, palettise, thumbnail} from "./palette.mjs";
import {packData} from "./wasm_data.mjs";

function args() {
  const out = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) usage();
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ["out", "game", "assets", "src"]) if (!out[name]) usage();
  return out;
}

function usage() {
  console.error("usage: node make_page.mjs --out DIR --game DIR --assets DIR --src DIR");
  process.exit(2);
}

// Files under `root`, as paths relative to it with "/", in a fixed order.
function walk(root, dir = "") {
  const names = fs.readdirSync(path.join(root, dir)).sort();
  return names.flatMap((name) => {
    const rel = dir ? `${dir}/${name}` : name;
    return fs.statSync(path.join(root, rel)).isDirectory() ? walk(root, rel) : [rel];
  });
}

// A picture of the page's download, paletted (apps/web/palette.mjs); other files as they are.
function pageBytes(file) {
  const bytes = fs.readFileSync(file);
  return file.endsWith(".png") ? palettise(bytes).bytes : bytes;
}

// A clip as Ogg Opus (opus-tools), which the browser decodes: a fifth of the WAV's
// bytes at a rate no ear tells from it. The serial number is fixed, so the bytes repeat.
function opus(file) {
  try {
    return execFileSync("opusenc", ["--quiet", "--bitrate", "64", "--serial", "1", file, "-"], {maxBuffer: 1 << 26});
  } catch (error) {
    throw new Error(`opusenc could not encode ${file} (scripts/install-deps.sh installs opus-tools): ${error.message}`);
  }
}

// The bundle's entries, [name, bytes]: clips as Opus (the page turns them back into
// WAV files before main() runs), pictures as indexed pictures (the renderer takes
// "x.ipic" before "x.png"), JSON without its indentation, the rest as they are.
function bundleEntries(root, files) {
  return files.map((rel) => {
    const file = path.join(root, rel);
    if (/^Audio\/.*\.wav$/.test(rel)) return [rel.replace(/\.wav$/, ".opus"), opus(file)];
    if (rel.endsWith(".png")) {
      // The page's renderer reads no PNG.
      const indexed = indexedPicture(fs.readFileSync(file));
      if (!indexed) throw new Error(`${rel}: not an 8-bit RGB or RGBA PNG, which the page's bundle needs`);
      return [rel.replace(/\.png$/, ".ipic"), indexed];
    }
    if (rel.endsWith(".json")) return [rel, minified(fs.readFileSync(file))];
    return [rel, pageBytes(file)];
  });
}

// JSON text without the white space between its tokens (the level files are written
// indented); everything else byte for byte.
function minified(bytes) {
  const out = [];
  let inText = false;
  for (let i = 0; i < bytes.length; i++) {
    const c = bytes[i];
    if (inText) {
      out.push(c);
      if (c === 0x5c) out.push(bytes[++i]);  // an escaped character
      else if (c === 0x22) inText = false;
    } else if (c !== 0x20 && c !== 0x0a && c !== 0x0d && c !== 0x09) {
      out.push(c);
      if (c === 0x22) inText = true;
    }
  }
  return Buffer.from(out);
}

// A ustar archive with fixed owners, modes and times.
function tar(entries) {
  const blocks = [];
  for (const [rel, data] of entries) {
    const header = Buffer.alloc(512);
    let name = rel, prefix = "";
    if (Buffer.byteLength(name) > 100) {
      const cut = rel.lastIndexOf("/", 155);
      prefix = rel.slice(0, cut);
      name = rel.slice(cut + 1);
      if (cut < 0 || Buffer.byteLength(name) > 100) throw new Error(`name too long for the bundle: ${rel}`);
    }
    header.write(name, 0);
    header.write("0000644\0", 100);
    header.write("0000000\0", 108);
    header.write("0000000\0", 116);
    header.write(data.length.toString(8).padStart(11, "0") + "\0", 124);
    header.write("00000000000\0", 136);
    header.write("        ", 148);
    header.write("0", 156);
    header.write("ustar\0" + "00", 257);
    header.write(prefix, 345);
    let sum = 0;
    for (const byte of header) sum += byte;
    header.write(sum.toString(8).padStart(6, "0") + "\0 ", 148);
    blocks.push(header, data, Buffer.alloc((512 - (data.length % 512)) % 512));
  }
  blocks.push(Buffer.alloc(1024));
  return Buffer.concat(blocks);
}

const opt = args();
fs.mkdirSync(opt.out, {recursive: true});
const written = new Map();  // page file -> bytes
// Beside each file that is not packed already goes its Brotli form at the best quality,
// NAME.br, for a server to send as it is (serve.mjs does, as static servers' Brotli
// option does): compressing at that quality on each request would be too slow.
const PACKED = /\.(png|gz)$/;
const compressed = new Set();  // the .br files
function put(name, bytes) {
  const file = path.join(opt.out, name);
  bytes = Buffer.from(bytes);
  // An unchanged file keeps its time, so its ETag and its compressed form hold.
  let same = false;
  try {
    same = fs.readFileSync(file).equals(bytes);
  } catch {
    same = false;
  }
  if (!same) fs.writeFileSync(file, bytes);
  written.set(name, bytes);
  if (PACKED.test(name)) return;
  const br = `${file}.br`;
  let fresh = false;
  try {
    fresh = same && fs.statSync(br).mtimeMs >= fs.statSync(file).mtimeMs;
  } catch {
    fresh = false;
  }
  if (!fresh) {
    fs.writeFileSync(br, zlib.brotliCompressSync(bytes, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  }
  compressed.add(`${name}.br`);
}

put("game.js", fs.readFileSync(path.join(opt.game, "game.js")));
// Its data in few segments: 8.7 KB less to download with Brotli, for 62 KB more of
// zeros uncompressed (wasm_data.mjs). Runs of zeros longer than 4 KB stay out.
put("game.wasm", packData(fs.readFileSync(path.join(opt.game, "game.wasm")), 4096));
// The first paint's backdrop: the start-up scene's picture, small, inside the page.
const backdrop = thumbnail(fs.readFileSync(path.join(opt.assets, "Sprites", "background_1.png")), 18, 32);
put("index.html", fs.readFileSync(path.join(opt.src, "index.html"), "utf8")
                      .replace("@BACKDROP@", `data:image/png;base64,${backdrop.toString("base64")}`));

// The icons go beside the page; the levels' tileset picture is for the level editor.
const assetFiles = walk(opt.assets).filter((rel) => !rel.startsWith("Icons/") && !/^Levels\/.*\.png$/.test(rel));
// Left uncompressed: the server compresses it on the way (Brotli packs the level files
// far tighter than gzip), and the browser unpacks it as it does any file.
put("assets.tar", tar(bundleEntries(opt.assets, assetFiles)));

const icons = [192, 512].map((size) => {
  const name = `icon-${size}.png`;
  // 64 colours: the icon's soft gradient and edges, off by at most 4 of 255 in the
  // gradient, look the same at any size a launcher shows.
  put(name, palettise(fs.readFileSync(path.join(opt.assets, "Icons", name)), 64).bytes);
  return {src: name, sizes: `${size}x${size}`, type: "image/png", purpose: "any maskable"};
});
put("manifest.webmanifest", JSON.stringify({
  name: "Tessary",
  short_name: "Tessary",
  description: "Roll the block, paint every tile.",
  start_url: "./",
  scope: "./",
  display: "standalone",
  orientation: "portrait",
  background_color: "#ece9f2",
  theme_color: "#ece9f2",
  icons,
}, null, 1) + "\n");

// The worker's version covers every other file, so any change makes a new cache.
const hash = createHash("sha256");
for (const [name, bytes] of [...written].sort(([a], [b]) => (a < b ? -1 : 1))) {
  hash.update(name).update("\0").update(bytes);
}
const version = hash.digest("hex").slice(0, 16);
const files = ["./", ...[...written.keys()].sort()];
const worker = fs.readFileSync(path.join(opt.src, "sw.js"), "utf8")
                   .replace("@VERSION@", version)
                   .replace("@FILES@", JSON.stringify(files));
put("sw.js", worker);

// The folder holds the page alone: files an earlier build made and this one did not go.
for (const name of fs.readdirSync(opt.out)) {
  const file = path.join(opt.out, name);
  if (!written.has(name) && !compressed.has(name) && fs.statSync(file).isFile()) fs.rmSync(file);
}

let total = 0;
for (const bytes of written.values()) total += bytes.length;
console.log(`web page in ${opt.out}: ${written.size} files, ${total} bytes, version ${version}`);
