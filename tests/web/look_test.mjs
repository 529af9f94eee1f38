// The page at phone, tablet and desktop sizes: the first frame is the game's backdrop and
// name rather than black; the canvas fills the window; the caption and buttons sit inside
// it, apart and large enough to touch; the board is drawn clear of them; and the settings
// popup's dimming reaches every edge.
//   node --test tests/web/look_test.mjs   (after scripts/build-web.sh)
// Its screenshots go beside the page test's, in build/web/screenshots (TESSARY_SCREENSHOTS).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {decodePng} from "./png.mjs";
import {root, solve, startBrowser, state, touchScreen, waitForState} from "./browser.mjs";

const shots = process.env.TESSARY_SCREENSHOTS || path.join(root, "build/web/screenshots");

const SIZES = [
  {width: 540, height: 960, ratio: 1},
  {width: 390, height: 844, ratio: 3},
  {width: 844, height: 390, ratio: 3},
  {width: 768, height: 1024, ratio: 2},
  {width: 1280, height: 720, ratio: 1},
];
const PREFS = JSON.stringify({
  floats: {}, ints: {key_current_level: 7}, strings: {join_date: "20260101", key_current_level_map_id: "level_easy_7"},
});

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { if (browser) await browser.close(); });

const luminance = (image, x, y) => {
  const at = (y * image.width + x) * image.channels;
  return (0.2126 * image.pixels[at] + 0.7152 * image.pixels[at + 1] + 0.0722 * image.pixels[at + 2]) / 255;
};
const meanLuminance = (image) => {
  let sum = 0, n = 0;
  for (let y = 0; y < image.height; y += 7) {
    for (let x = 0; x < image.width; x += 7, n++) sum += luminance(image, x, y);
  }
  return sum / n;
};
// Edge points of the picture: the corners and the middle of each side.
const edges = (image) => [[0, 0], [image.width - 1, 0], [0, image.height - 1], [image.width - 1, image.height - 1],
  [image.width >> 1, 0], [image.width >> 1, image.height - 1], [0, image.height >> 1], [image.width - 1, image.height >> 1]]
    .map(([x, y]) => luminance(image, x, y));
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
const inside = (r, w, h) => r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= w + 0.5 && r.y + r.height <= h + 0.5;

// A hook rectangle (canvas pixels from the bottom-left) in CSS pixels from the top-left.
async function cssRect(page, name) {
  const found = await page.evaluate((n) => window.tessary.find(n), name);
  assert.ok(found && found.rect, `${name} is laid out`);
  const s = await state(page);
  const box = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
  const k = box.width / s.width;
  const [x, y, w, h] = found.rect;
  return {name, x: box.x + x * k, y: box.y + box.height - (y + h) * k, width: w * k, height: h * k};
}

// The board's slate pixels (floor and rim: dark, blue above red) as a CSS rectangle,
// leaving out the HUD's own rectangles (their ink is as dark): a board drawn under the
// HUD still spans across it.
function boardBox(image, ratio, hud) {
  const skip = hud.map((r) => ({x: r.x * ratio - 2, y: r.y * ratio - 2, width: r.width * ratio + 4, height: r.height * ratio + 4}));
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const at = (y * image.width + x) * image.channels;
      const [r, g, b] = [image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]];
      if (b < 130 && b > r + 12 && b > g + 8 && luminance(image, x, y) < 0.4 &&
          !skip.some((k) => overlap(k, {x, y, width: 1, height: 1}))) {
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    }
  }
  return {x: x0 / ratio, y: y0 / ratio, width: (x1 - x0) / ratio, height: (y1 - y0) / ratio};
}

for (const size of SIZES) {
  const name = `${size.width}x${size.height} at ${size.ratio}`;
  const shotPath = (moment) => path.join(shots, `look-${size.width}x${size.height}@${size.ratio}-${moment}.png`);
  test(`the page at ${name}: first frame, layout, board and popup`, async () => {
    fs.mkdirSync(shots, {recursive: true});
    const context = await browser.browser.newContext({
      viewport: {width: size.width, height: size.height}, deviceScaleFactor: size.ratio,
      isMobile: size.ratio > 1, hasTouch: true,
    });
    try {
      await context.addInitScript((prefs) => {
        if (!sessionStorage.getItem("look")) {
          localStorage.setItem("tessary/prefs.json", prefs);
          sessionStorage.setItem("look", "1");
        }
      }, PREFS);
      const page = await context.newPage();
      await page.goto(browser.url);

      // The first frames: the start-up scene's backdrop and the game's name.
      const first = await waitForState(page, (s) => s.frame > 0, "a first frame", 30000);
      const early = decodePng(await page.screenshot({path: shotPath("first")}));
      assert.ok(first.texts.includes("TESSARY") || first.texts.some((t) => t.startsWith("LEVEL")),
          `the first frame draws the game's name: ${first.texts}`);
      assert.ok(meanLuminance(early) > 0.2, `an early frame is not black (mean ${meanLuminance(early).toFixed(2)})`);

      const s = await waitForState(page, (t) => t.playable && t.tiles > 0, "a playable board", 30000);
      assert.equal(s.level, "level_easy_7");
      await page.waitForTimeout(400);  // past the fade-in
      // One roll, so the buttons that act on a played level show.
      await page.keyboard.press({U: "ArrowUp", D: "ArrowDown", L: "ArrowLeft", R: "ArrowRight"}[solve("level_easy_7")[0]]);
      await waitForState(page, (t) => t.playable && t.painted > s.painted, "the first roll");
      await page.waitForTimeout(300);
      // The canvas is the whole window.
      assert.equal(s.width, Math.round(size.width * size.ratio));
      assert.equal(s.height, Math.round(size.height * size.ratio));

      const hud = [await cssRect(page, "LevelText"), await cssRect(page, "RestartButton"), await cssRect(page, "SettingsButton")];
      if (await page.evaluate(() => window.tessary.find("UndoButton"))) hud.push(await cssRect(page, "UndoButton"));
      // The rolls count under the caption and the hint button, where the HUD has them.
      for (const name of ["RollsText", "HintButton"]) {
        if (await page.evaluate((n) => window.tessary.find(n), name)) hud.push(await cssRect(page, name));
      }
      for (const r of hud) assert.ok(inside(r, size.width, size.height), `${r.name} inside the window: ${JSON.stringify(r)}`);
      for (let a = 0; a < hud.length; a++) {
        for (let b = a + 1; b < hud.length; b++) assert.ok(!overlap(hud[a], hud[b]), `${hud[a].name} clear of ${hud[b].name}`);
      }
      for (const r of hud.filter((r) => r.name.endsWith("Button"))) {
        assert.ok(Math.min(r.width, r.height) >= 44, `${r.name} is ${r.width} CSS px`);
      }

      const shot = decodePng(await page.screenshot({path: shotPath("play")}));
      assert.ok(edges(shot).every((l) => l > 0.6), "the backdrop reaches every edge, no seams");
      const board = boardBox(shot, size.ratio, hud);
      assert.ok(board.width > 0, "the board is drawn");
      assert.ok(inside(board, size.width, size.height), `the board inside the window: ${JSON.stringify(board)}`);
      for (const r of hud) assert.ok(!overlap(board, r), `the board clear of ${r.name}: ${JSON.stringify(board)}`);
      assert.ok(Math.max(board.width / size.width, board.height / size.height) > 0.4, "the board is large");

      // The settings popup dims the whole window.
      const gear = hud.find((r) => r.name === "SettingsButton");
      await (await touchScreen(page)).tap([gear.x + gear.width / 2, gear.y + gear.height / 2]);
      await waitForState(page, (t) => t.texts.includes("Settings"), "the settings popup");
      await page.waitForTimeout(600);
      const dimmed = decodePng(await page.screenshot({path: shotPath("settings")}));
      const before = edges(shot), now = edges(dimmed);
      assert.ok(now.every((l, i) => l < before[i] * 0.75), `the dimming covers every edge: ${now.map((l) => l.toFixed(2))}`);
      const close = await cssRect(page, "CloseButton");
      assert.ok(inside(close, size.width, size.height) && Math.min(close.width, close.height) >= 44,
          `the popup's close button: ${JSON.stringify(close)}`);
    } finally {
      await context.close();
    }
  });
}
