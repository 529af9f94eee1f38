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
// there. Each shot is kept as a PNG; contact-sheet.png (drawn by chromium from
// contact-sheet.html) has one labelled row per front end, size and level, one column per
// moment, and contact-sheet.txt names the rows; contact-sheet-web.png and
// contact-sheet-desktop.png hold one front end each.
import {execFileSync, spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {encodePng} from "../tests/web/png.mjs";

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
  // A level of one or two rolls has no middle: its banner would come first.
  const half = p.solve.length >= 3 ? Math.floor(p.solve.length / 2) : 0;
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

// The sheet is a page of the shots with their labels, drawn by chromium: one row per
// front end, size and level, one column per moment.
async function sheet(rows, out, name = "contact-sheet") {
  const esc = (t) => String(t).replace(/[&<>]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;"})[c]);
  const cells = rows.map((row) => `<div class="label">${esc(row.front)}<br>${esc(row.size)}<br>${esc(row.level)}</div>` +
      MOMENTS.map((m) => `<div class="cell">${row.files[m] ? `<img src="${esc(path.basename(row.files[m]))}">` : ""}</div>`).join(""))
      .join("\n");
  const html = `<!doctype html><meta charset="utf-8"><style>
    body { margin: 0; background: #303030; color: #eee; font: 15px "DejaVu Sans", sans-serif; }
    .grid { display: grid; grid-template-columns: 150px repeat(${MOMENTS.length}, ${CELL}px); gap: 8px; padding: 8px; }
    .head { text-align: center; font-weight: bold; }
    .label { align-self: center; line-height: 1.5; }
    .cell { width: ${CELL}px; height: ${CELL}px; display: flex; align-items: center; justify-content: center; }
    .cell img { max-width: 100%; max-height: 100%; }
  </style><div class="grid"><div></div>${MOMENTS.map((m) => `<div class="head">${m}</div>`).join("")}
  ${cells}</div>`;
  const htmlPath = path.join(out, `${name}.html`);
  fs.writeFileSync(htmlPath, html);
  const {findChromium} = await import("../tests/web/browser.mjs");
  const {chromium} = await import("playwright-core");
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  const browser = await chromium.launch({executablePath: findChromium(), headless: true,
    args: [...args, "--disable-background-networking", "--disable-component-update", "--no-first-run"]});
  try {
    const page = await browser.newPage({viewport: {width: 166 + MOMENTS.length * (CELL + 8), height: 400}});
    await page.goto(`file://${htmlPath}`);
    await page.screenshot({path: path.join(out, `${name}.png`), fullPage: true});
  } finally {
    await browser.close();
  }
  const index = rows.map((row, r) => `row ${r + 1}: ${row.front} ${row.size} ${row.level}`).join("\n");
  fs.writeFileSync(path.join(out, `${name}.txt`), `columns: ${MOMENTS.join(", ")}\n${index}\n`);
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
await sheet(rows, o.out);
// One sheet per front end as well, short enough to look at whole.
for (const front of o.front) await sheet(rows.filter((r) => r.front === front), o.out, `contact-sheet-${front}`);
console.log(`contact sheet: ${path.join(o.out, "contact-sheet.png")} (${rows.length} rows; ${path.join(o.out, "contact-sheet.txt")})`);
