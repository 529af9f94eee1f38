// Makes the web page's folder around the linked game.js and game.wasm:
//   node make_page.mjs --out DIR --game DIR --assets DIR --src DIR
// It writes index.html, game.js, game.wasm, assets.tar.gz (the files of the assets
// folder that the game reads, in one compressed bundle), manifest.webmanifest with
// the icons, and sw.js with the page's files and a version made from their contents.
// The same inputs give the same bytes, so an unchanged build keeps its version.
import {createHash} from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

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

// A ustar archive with fixed owners, modes and times.
function tar(root, files) {
  const blocks = [];
  for (const rel of files) {
    const data = fs.readFileSync(path.join(root, rel));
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
function put(name, bytes) {
  fs.writeFileSync(path.join(opt.out, name), bytes);
  written.set(name, Buffer.from(bytes));
}

put("game.js", fs.readFileSync(path.join(opt.game, "game.js")));
put("game.wasm", fs.readFileSync(path.join(opt.game, "game.wasm")));
put("index.html", fs.readFileSync(path.join(opt.src, "index.html")));

// The icons go beside the page; the levels' tileset picture is for the level editor.
const assetFiles = walk(opt.assets).filter((rel) => !rel.startsWith("Icons/") && !/^Levels\/.*\.png$/.test(rel));
// gzip's header carries no time or name when written by zlib, so the bytes repeat.
put("assets.tar.gz", zlib.gzipSync(tar(opt.assets, assetFiles), {level: 9}));

const icons = [192, 512].map((size) => {
  const name = `icon-${size}.png`;
  put(name, fs.readFileSync(path.join(opt.assets, "Icons", name)));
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

let total = 0;
for (const bytes of written.values()) total += bytes.length;
console.log(`web page in ${opt.out}: ${written.size} files, ${total} bytes, version ${version}`);
