// Undo and resume in the page: a roll taken back by the undo button and by each undo
// key (Z, Backspace, Ctrl+Z), and a reload in the middle of a level that puts the
// block and the paint back exactly where they were, with no undo before them.
//   node --test tests/web/    (after scripts/build-web.sh)
// Screenshots go to build/web/screenshots (TESSARY_SCREENSHOTS to change).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {canvasBox, phone as phonePreset, remoteConfigDocument, root, solve, startBrowser, state, toPage, touchScreen, waitForState} from "./browser.mjs";

const shots = process.env.TESSARY_SCREENSHOTS || path.join(root, "build/web/screenshots");
let browser, phone, page, touch, centre, errors = [];

// Level 12, played along its shortest solution so every roll is one the board allows.
const moves = solve("level_easy_12");
const prefs = {ints: {key_current_level: 12}, strings: {key_current_level_map_id: "level_easy_12"}};

const ready = (rolls) => (s) => s.playable && s.board && s.rolls === rolls;

async function screenshot(name) {
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, `${name}.png`)});
}

// The undo button's centre on the page, or null while it is hidden.
async function undoButton() {
  const found = await page.evaluate(() => window.tessary.find("UndoButton"));
  if (!(found && found.rect)) return null;
  const box = await toPage(page, found.rect);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function roll(direction, rolls) {
  await touch.swipe(centre, direction);
  return waitForState(page, ready(rolls), `roll ${rolls}`);
}

before(async () => {
  browser = await startBrowser({"/remote-config.json": remoteConfigDocument()});
  // The phone's storage holds the progress before the page first opens.
  const origin = new URL(browser.url).origin;
  phone = await browser.browser.newContext({...phonePreset, storageState: {cookies: [], origins: [
    {origin, localStorage: [{name: "tessary/prefs.json", value: JSON.stringify(prefs)}]}]}});
  page = await phone.newPage();
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  await page.goto(`${browser.url}?TESSARY_REMOTE_CONFIG=remote-config.json`);
  await waitForState(page, ready(0), "level 12 to be playable");
  touch = await touchScreen(page);
  const box = await canvasBox(page);
  centre = [box.x + box.width / 2, box.y + box.height / 2];
});

after(async () => {
  if (browser) await browser.close();
});

test("undo by the button and by each key takes the roll back exactly", async () => {
  const start = await state(page);
  assert.equal(start.level, "level_easy_12");
  assert.equal(await undoButton(), null, "no undo on the level's first state");

  await roll(moves[0], 1);
  // The button shows once the roll is made.
  let at = null;
  for (let i = 0; i < 40 && !at; i++) {
    at = await undoButton();
    if (!at) await page.waitForTimeout(25);
  }
  assert.ok(at, "the undo button is on the screen");
  await screenshot("model-01-undo-shown");
  await touch.tap(at);
  let s = await waitForState(page, ready(0), "the undo by the button");
  assert.equal(s.board, start.board, "block and paint as they were");

  for (const key of ["z", "Backspace", "Control+z"]) {
    await roll(moves[0], 1);
    await page.keyboard.press(key);
    s = await waitForState(page, ready(0), `the undo by ${key}`);
    assert.equal(s.board, start.board, key);
    assert.equal(s.levelNumber, 12, "undo moves no progress");
  }
});

test("a reload in the middle of the level restores the exact board, with no undo before it", async () => {
  await roll(moves[0], 1);
  const played = await roll(moves[1], 2);
  assert.ok(played.painted > 1);
  await screenshot("model-02-before-reload");
  await page.reload();
  const s = await waitForState(page, ready(2), "the level resumed after the reload");
  assert.equal(s.board, played.board, "the block, the paint and the colour as they were");
  assert.equal(s.painted, played.painted);
  assert.equal(s.level, "level_easy_12");
  await page.waitForTimeout(300);
  assert.equal(await undoButton(), null, "the history starts at the resumed state");
  await screenshot("model-03-after-reload");
});

test("the page raised no errors", () => {
  assert.deepEqual(errors, []);
});
