// The page's start and its frames: the game does not wait for the browser to decode
// its clips (a sound asked for before then is left out, and none is lost after), and a
// frame whose picture is the last one's draws nothing while the page keeps showing it.
//   node --test tests/web/    (after scripts/build-web.sh and the debug build's levelkit)
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {decodePng} from "./png.mjs";
import {canvasBox, solve, startBrowser, state, touchScreen, waitForState} from "./browser.mjs";

let browser;
const playable = (s) => s.playable && s.tiles > 0;

before(async () => {
  browser = await startBrowser();
});

after(async () => {
  await browser?.close();
});

// A player on the seventh level, past the first levels' tutorial and its moving hand.
const PREFS = JSON.stringify({
  floats: {}, ints: {key_current_level: 7}, strings: {join_date: "20260101", key_current_level_map_id: "level_easy_7"},
});

// The page with its errors collected and every sound the browser starts recorded by the
// length of its buffer; `decoder` replaces the browser's clip decoder when given.
async function openPage(decoder) {
  const context = await browser.newPhone();
  await context.addInitScript((prefs) => {
    if (!localStorage.getItem("tessary/prefs.json")) localStorage.setItem("tessary/prefs.json", prefs);
  }, PREFS);
  await context.addInitScript((hang) => {
    window.soundsStarted = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.soundsStarted.push(this.buffer ? this.buffer.duration : 0);
      return start.apply(this, args);
    };
    if (hang) OfflineAudioContext.prototype.decodeAudioData = () => new Promise(() => {});
  }, decoder === "hang");
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(browser.url);
  return {context, page, errors};
}

async function roll(page) {
  const s = await waitForState(page, playable, "the first level");
  const box = await canvasBox(page);
  await (await touchScreen(page)).swipe([box.x + box.width / 2, box.y + box.height / 2], solve(s.level)[0]);
  return waitForState(page, (t) => t.painted > s.painted, "the first roll");
}

test("the game starts and plays when the browser never finishes decoding its clips", async () => {
  const {context, page, errors} = await openPage("hang");
  try {
    await roll(page);
    await page.waitForTimeout(300);
    assert.deepEqual(await page.evaluate(() => window.soundsStarted), [], "no sound without its clip");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a roll sounds its clip as the browser decoded it", async () => {
  const {context, page, errors} = await openPage();
  try {
    await roll(page);
    await page.waitForTimeout(300);
    // The roll's clip is 0.16 s long, decoded from the bundle's Ogg Opus file.
    const started = await page.evaluate(() => window.soundsStarted);
    assert.ok(started.some((d) => Math.abs(d - 0.16) < 0.005), `the roll's sound started: ${started}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a still board draws nothing and stays on the screen", async () => {
  const {context, page, errors} = await openPage();
  try {
    await roll(page);
    await page.waitForTimeout(1500);  // the roll and its splashes have ended
    const shot = async () => decodePng(await page.screenshot());
    const before = await state(page);
    const first = await shot();
    await page.waitForTimeout(500);
    const later = await state(page);
    const second = await shot();
    assert.ok(later.frame - before.frame >= 5, `frames went on: ${before.frame} -> ${later.frame}`);
    // Most frames: a small piece of the HUD may still move now and then.
    assert.ok(later.stillFrames - before.stillFrames >= (later.frame - before.frame) / 2,
        `still frames drew nothing: ${later.stillFrames - before.stillFrames} of ${later.frame - before.frame}`);
    // What is seen is the board as last drawn, not a cleared canvas.
    let differ = 0, dark = 0;
    for (let i = 0; i < first.pixels.length; i += first.channels * 7) {
      if (Math.abs(first.pixels[i] - second.pixels[i]) > 8) differ++;
      if (second.pixels[i] + second.pixels[i + 1] + second.pixels[i + 2] < 30) dark++;
    }
    const samples = first.pixels.length / (first.channels * 7);
    assert.ok(differ / samples < 0.01, `the picture stayed: ${(100 * differ / samples).toFixed(1)}% changed`);
    assert.ok(dark / samples < 0.5, `the picture is not a cleared canvas: ${(100 * dark / samples).toFixed(0)}% black`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
