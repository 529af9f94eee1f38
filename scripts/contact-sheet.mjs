// Plays chosen levels in both front ends at chosen window sizes and pixel ratios and
// writes a contact sheet of the moments that matter: the first frame, mid-level after
// quick rolls, the level-complete banner and the settings popup open.
//
//   node scripts/contact-sheet.mjs [--levels level_easy_7,level_hard_13]
//        [--sizes 540x960,390x844@3,844x390@3,768x1024@2,1280x720] [--front web,desktop]
//        [--out build/contact-sheet]
//
// The web page plays in headless chromium (tests/web/browser.mjs); the desktop window
// under Xvfb, whose screen is read from its frame-buffer file (Xvfb -fbdir) and driven
// by xdotool. The desktop has no pixel ratio of its own: a size's ratio is left out
// there. Each shot is kept as a PNG; contact-sheet.png has one row per front end, size
// and level, one column per moment, and contact-sheet.txt names the rows.
import {execFileSync, spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {decodePng, encodePng} from "../tests/web/png.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const MOMENTS = ["first", "rolls", "complete", "settings"];
const KEYS = {U: "ArrowUp", D: "ArrowDown", L: "ArrowLeft", R: "ArrowRight"};
const XKEYS = {U: "Up", D: "Down", L: "Left", R: "Right"};
const CELL = 300;  // a sheet cell's longer side, pixels

function options(argv) {
  const o = {
    levels: ["level_easy_7"],
    sizes: ["540x960", "390x844@3", "844x390@3", "768x1024@2", "1280x720"],
    front: ["web", "desktop"],
    out: path.join(root, "build/contact-sheet"),
  };
  for (let i = 0; i < argv.length; i += 2) {
    const [key, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${key} wants a value`);
    if (key === "--levels") o.levels = value.split(",");
    else if (key === "--sizes") o.sizes = value.split(",");
    else if (key === "--front") o.front = value.split(",");
    else if (key === "--out") o.out = path.resolve(value);
    else throw new Error(`unknown option ${key} (see the head of scripts/contact-sheet.mjs)`);
  }
  return o;
}

function parseSize(text) {
  const m = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(text);
  if (!m) throw new Error(`a size is WxH or WxH@ratio, not ${text}`);
  return {width: Number(m[1]), height: Number(m[2]), ratio: m[3] ? Number(m[3]) : 1, name: text};
}

// The level's number in the fixed order ("level_easy_7" is the seventh), else 12.
function levelNumber(level) {
  const m = /^level_easy_(\d+)$/.exec(level);
  return m && Number(m[1]) <= 11 ? Number(m[1]) : 12;
}

function prefsFor(level) {
  return JSON.stringify({
    floats: {},
    ints: {is_enable_haptic: 1, is_enable_music: 1, is_enable_sound: 1, key_current_level: levelNumber(level)},
    strings: {join_date: "20260101", key_current_level_map_id: level},
  });
}

function levelkit() {
  const found = ["build/debug/tools/levelkit", "build/release/tools/levelkit"].map((p) => path.join(root, p))
      .find((p) => fs.existsSync(p));
  if (!found) throw new Error("no levelkit: build the debug preset first");
  return found;
}

function solve(level) {
  const out = execFileSync(levelkit(), ["solve", path.join(root, "assets/Levels", `${level}.json`)], {encoding: "utf8"});
  const moves = /rolls \([^)]*\) ([UDLR]+)/.exec(out);
  if (!moves) throw new Error(`levelkit gave no moves for ${level}`);
  return moves[1].split("");
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- The web page ---

async function webShots(levels, sizes, out) {
  const {startBrowser, waitForState, state} = await import("../tests/web/browser.mjs");
  const b = await startBrowser();
  const shots = [];
  try {
    for (const size of sizes) {
      for (const level of levels) {
        const context = await b.browser.newContext({
          viewport: {width: size.width, height: size.height}, deviceScaleFactor: size.ratio,
          isMobile: size.ratio > 1, hasTouch: true,
        });
        await context.addInitScript((prefs) => {
          if (!sessionStorage.getItem("sheet")) {
            localStorage.setItem("tessary/prefs.json", prefs);
            sessionStorage.setItem("sheet", "1");
          }
        }, prefsFor(level));
        const page = await context.newPage();
        const row = {front: "web", size: size.name, level, files: {}};
        const shoot = async (moment) => {
          const file = path.join(out, `web-${size.name}-${level}-${moment}.png`);
          await page.screenshot({path: file});
          row.files[moment] = file;
        };
        await page.goto(b.url);
        await page.waitForFunction(() => performance.getEntriesByName("tessary-first-frame").length > 0,
            null, {timeout: 30000, polling: 10});
        await shoot("first");
        await playAndShoot({
          solve: solve(level),
          playable: () => waitForState(page, (s) => s.playable, "a playable board"),
          press: (move) => page.keyboard.press(KEYS[move]),
          done: async () => { const s = await state(page); return s.tiles > 0 && s.painted === s.tiles; },
          shoot,
          openSettings: async () => {
            await waitForState(page, (s) => s.playable && s.painted < s.tiles, "the next level");
            const found = await page.evaluate(() => window.tessary.find("SettingsButton"));
            const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
            const s = await state(page);
            const k = box.width / s.width;
            const [x, y, w, h] = found.rect;
            await page.mouse.click(box.x + (x + w / 2) * k, box.y + box.height - (y + h / 2) * k);
            await waitForState(page, (t) => t.texts.includes("Settings"), "the settings popup");
          },
        });
        shots.push(row);
        await context.close();
      }
    }
  } finally {
    await b.close();
  }
  return shots;
}

// The same moments on either front end: quick rolls through half the solution, the
// rest of it to the banner, then the settings popup on the next level.
async function playAndShoot(p) {
  await p.playable();
  const half = Math.max(1, Math.floor(p.solve.length / 2));
  for (const [i, move] of p.solve.entries()) {
    await p.press(move);
    if (i + 1 === half) {
      await sleep(120);  // mid-roll of the last quick one
      await p.shoot("rolls");
    }
    if (i + 1 < p.solve.length) await p.playable();
  }
  const deadline = Date.now() + 5000;
  while (!(await p.done()) && Date.now() < deadline) await sleep(20);
  await sleep(450);  // the banner's texts are up
  await p.shoot("complete");
  await p.openSettings();
  await sleep(500);  // the popup's show animation
  await p.shoot("settings");
}

// --- The desktop window ---

// An XWD frame buffer (Xvfb -fbdir) as {width, height, channels: 4, pixels} RGBA.
function readXwd(file) {
  const buf = fs.readFileSync(file);
  const be = buf.readUInt32BE(4) === 7;  // the file version
  const u32 = (i) => (be ? buf.readUInt32BE(i * 4) : buf.readUInt32LE(i * 4));
  const headerSize = u32(0), width = u32(4), height = u32(5), bitsPerPixel = u32(11), bytesPerLine = u32(12);
  const byteOrder = u32(7), redMask = u32(14), ncolors = u32(19);
  if (bitsPerPixel !== 32) throw new Error(`xwd: ${bitsPerPixel} bits a pixel`);
  const start = headerSize + ncolors * 12;
  const pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = start + y * bytesPerLine + x * 4;
      const v = byteOrder ? buf.readUInt32BE(at) : buf.readUInt32LE(at);
      const rgb = redMask === 0xff0000 ? [v >> 16, v >> 8, v] : [v, v >> 8, v >> 16];  // red high or low
      for (let c = 0; c < 3; c++) pixels[(y * width + x) * 4 + c] = rgb[c] & 255;
      pixels[(y * width + x) * 4 + 3] = 255;
    }
  }
  return {width, height, channels: 4, pixels};
}

function crop(image, x0, y0, w, h) {
  const pixels = Buffer.alloc(w * h * image.channels);
  for (let y = 0; y < h; y++) {
    image.pixels.copy(pixels, y * w * image.channels, ((y0 + y) * image.width + x0) * image.channels,
        ((y0 + y) * image.width + x0 + w) * image.channels);
  }
  return {width: w, height: h, channels: image.channels, pixels};
}

async function desktopShots(levels, sizes, out) {
  const desktop = ["build/debug/tessary_desktop", "build/release/tessary_desktop"].map((p) => path.join(root, p))
      .find((p) => fs.existsSync(p));
  if (!desktop) throw new Error("no desktop build: build the debug preset first");
  const shots = [];
  for (const size of sizes) {
    for (const level of levels) {
      const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessary-sheet-"));
      const display = `:${20000 + Math.floor(Math.random() * 9000)}`;
      const xvfb = spawn("Xvfb", [display, "-screen", "0", `${size.width}x${size.height}x24`, "-fbdir", work, "-nolisten", "tcp"],
          {stdio: "ignore"});
      fs.mkdirSync(path.join(work, "data/tessary"), {recursive: true});
      fs.writeFileSync(path.join(work, "data/tessary/prefs.json"), prefsFor(level));
      const env = {...process.env, DISPLAY: display, XDG_DATA_HOME: path.join(work, "data"),
        TESSARY_ASSETS: path.join(root, "assets")};
      await sleep(400);
      const log = fs.openSync(path.join(work, "desktop.log"), "w");
      const game = spawn(desktop, ["--mute", "--seed", "3", "--size", `${size.width}x${size.height}`], {env, stdio: ["ignore", log, log]});
      const row = {front: "desktop", size: `${size.width}x${size.height}`, level, files: {}};
      const xdo = (...args) => execFileSync("xdotool", args, {env, encoding: "utf8"}).trim();
      const shoot = (moment) => {
        const image = readXwd(path.join(work, "Xvfb_screen0"));
        const file = path.join(out, `desktop-${row.size}-${level}-${moment}.png`);
        fs.writeFileSync(file, encodePng(crop(image, 0, 0, Math.min(size.width, image.width), Math.min(size.height, image.height))));
        row.files[moment] = file;
      };
      const logText = () => fs.readFileSync(path.join(work, "desktop.log"), "utf8");
      const starts = () => (logText().match(/progression Start/g) || []).length;
      try {
        const win = xdo("search", "--sync", "--onlyvisible", "--name", "^Tessary$").split("\n")[0];
        xdo("windowmove", win, "0", "0");
        // The game's first drawn frame: the window is black until then.
        const drawn = () => readXwd(path.join(work, "Xvfb_screen0")).pixels.some((v, i) => i % 4 !== 3 && v !== 0);
        for (let t = Date.now(); !drawn() && Date.now() - t < 5000;) await sleep(10);
        shoot("first");
        while (starts() < 1) await sleep(20);
        await sleep(400);
        // The desktop reports no state: rolls are spaced past a roll's length instead.
        await playAndShoot({
          solve: solve(level),
          playable: () => sleep(330),
          press: async (move) => { xdo("key", "--window", win, XKEYS[move]); },
          done: async () => /progression Complete/.test(logText()),
          shoot: async (moment) => shoot(moment),
          openSettings: async () => {
            while (starts() < 2) await sleep(20);
            await sleep(600);
            // Top right, as the layout puts it: a margin and a button of 88 canvas units.
            const scale = Math.sqrt((size.width / 540) * (size.height / 960));
            const m = Math.max(20, 8 / scale), b = Math.max(88, 48 / scale);
            xdo("mousemove", "--window", win, String(Math.round(size.width - (m + b / 2) * scale)),
                String(Math.round((m + b / 2) * scale)), "click", "1");
          },
        });
        shots.push(row);
      } finally {
        game.kill("SIGTERM");
        await new Promise((resolve) => game.once("exit", resolve));
        xvfb.kill("SIGTERM");
        fs.rmSync(work, {recursive: true, force: true});
      }
    }
  }
  return shots;
}

// --- The sheet ---

function shrink(image, scale) {
  const w = Math.max(1, Math.round(image.width * scale)), h = Math.max(1, Math.round(image.height * scale));
  const pixels = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      // The mean of the source pixels under this one.
      const x0 = Math.floor(x / scale), x1 = Math.max(x0 + 1, Math.floor((x + 1) / scale));
      const y0 = Math.floor(y / scale), y1 = Math.max(y0 + 1, Math.floor((y + 1) / scale));
      const sum = [0, 0, 0];
      let n = 0;
      for (let sy = y0; sy < Math.min(y1, image.height); sy++) {
        for (let sx = x0; sx < Math.min(x1, image.width); sx++) {
          const at = (sy * image.width + sx) * image.channels;
          for (let c = 0; c < 3; c++) sum[c] += image.pixels[at + c];
          n++;
        }
      }
      for (let c = 0; c < 3; c++) pixels[(y * w + x) * 3 + c] = n ? sum[c] / n : 0;
    }
  }
  return {width: w, height: h, channels: 3, pixels};
}

function sheet(rows, out) {
  const pad = 8;
  const width = MOMENTS.length * (CELL + pad) + pad;
  const height = rows.length * (CELL + pad) + pad;
  const pixels = Buffer.alloc(width * height * 3, 48);
  rows.forEach((row, r) => {
    MOMENTS.forEach((moment, c) => {
      const file = row.files[moment];
      if (!file) return;
      const image = decodePng(fs.readFileSync(file));
      const small = shrink(image, Math.min(1, CELL / Math.max(image.width, image.height)));
      const ox = pad + c * (CELL + pad) + Math.floor((CELL - small.width) / 2);
      const oy = pad + r * (CELL + pad) + Math.floor((CELL - small.height) / 2);
      for (let y = 0; y < small.height; y++) {
        small.pixels.copy(pixels, ((oy + y) * width + ox) * 3, y * small.width * 3, (y + 1) * small.width * 3);
      }
    });
  });
  fs.writeFileSync(path.join(out, "contact-sheet.png"), encodePng({width, height, channels: 3, pixels}));
  const index = rows.map((row, r) => `row ${r + 1}: ${row.front} ${row.size} ${row.level}`).join("\n");
  fs.writeFileSync(path.join(out, "contact-sheet.txt"), `columns: ${MOMENTS.join(", ")}\n${index}\n`);
}

const o = options(process.argv.slice(2));
fs.mkdirSync(o.out, {recursive: true});
const sizes = o.sizes.map(parseSize);
const rows = [];
if (o.front.includes("web")) rows.push(...await webShots(o.levels, sizes, o.out));
if (o.front.includes("desktop")) {
  // The desktop has no pixel ratio: each window size once.
  const seen = new Set();
  const plain = sizes.filter((s) => !seen.has(`${s.width}x${s.height}`) && seen.add(`${s.width}x${s.height}`));
  rows.push(...await desktopShots(o.levels, plain, o.out));
}
sheet(rows, o.out);
console.log(`contact sheet: ${path.join(o.out, "contact-sheet.png")} (${rows.length} rows; ${path.join(o.out, "contact-sheet.txt")})`);
