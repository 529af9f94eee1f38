// Par, stars and hints in the page: the level-complete banner gives the rolls against
// the level's best after a solve along a shortest way and after one with a detour, and
// the hint button numbers the tiles of a shortest way on from where the block stands,
// which levelkit's solver confirms.
//   node --test tests/web/par_test.mjs   (after scripts/build-web.sh and the debug build's levelkit)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {blockAfter, root, rollsAfter, solve, startBrowser, state, toPage, touchScreen, waitForState}
  from "./browser.mjs";

const shots = process.env.TESSARY_SCREENSHOTS || path.join(root, "build/web/screenshots");
const opposite = {U: "D", D: "U", L: "R", R: "L"};
let browser, page, touch, errors = [];

const ready = (s) => s.playable && s.tiles > 0;

before(async () => {
  browser = await startBrowser();
  page = await (await browser.newPhone()).newPage();
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(browser.url);
  await waitForState(page, ready, "the first level");
  touch = await touchScreen(page);
});

after(async () => {
  if (browser) await browser.close();
});

// Rolls by the arrow keys: one key is exactly one roll.
const arrow = {U: "ArrowUp", D: "ArrowDown", L: "ArrowLeft", R: "ArrowRight"};
async function roll(move) {
  await waitForState(page, (s) => s.playable, "the block to be ready for a roll");
  const before = (await state(page)).rolls;
  await page.keyboard.press(arrow[move]);
  await waitForState(page, (s) => s.rolls === before + 1 || !s.playable, `the roll ${move}`);
}

// Plays `moves` and returns the banner's count line once it shows.
async function finish(moves) {
  const level = (await state(page)).level;
  for (const m of moves) await roll(m);
  const s = await waitForState(page, (s) => s.texts.some((t) => / rolls? · best \d+$/.test(t)), "the banner's count");
  await page.screenshot({path: path.join(shots, `par-${level}.png`)});
  // The next level's name is stored at the finish; its board comes after the banner.
  await waitForState(page, (s) => ready(s) && s.level !== level && s.rolls === 0 && s.painted === 1, "the next level");
  return s.texts.find((t) => / rolls? · best \d+$/.test(t));
}

test("the banner counts a shortest solve as the level's best", async () => {
  fs.mkdirSync(shots, {recursive: true});
  const level = (await state(page)).level;
  const moves = solve(level);
  // The first playable frame may come before the HUD's first count is drawn.
  const s = await waitForState(page, (s) => s.texts.includes(`ROLLS 0 · PAR ${moves.length}`), "the HUD's count");
  assert.equal(s.rolls, 0);
  const line = await finish(moves);
  assert.equal(line, `${moves.length} roll${moves.length === 1 ? "" : "s"} · best ${moves.length}`);
});

test("a detour shows in the banner's count against the same best", async () => {
  const level = (await state(page)).level;
  const moves = solve(level);
  // Out and back again costs two rolls and leaves the block where it was.
  const detour = [moves[0], opposite[moves[0]]];
  await roll(detour[0]);
  await roll(detour[1]);
  await waitForState(page, (s) => s.texts.includes(`ROLLS 2 · PAR ${moves.length}`), "the HUD's count of two rolls");
  const line = await finish(moves);
  assert.equal(line, `${moves.length + 2} rolls · best ${moves.length}`);
});

test("the hint numbers the next tiles of a shortest way on from where the block stands", async () => {
  const level = (await state(page)).level;
  const moves = solve(level);
  const played = [moves[0], opposite[moves[0]], moves[0]];  // somewhere off the level's start
  for (const m of played) await roll(m);
  const found = await page.evaluate(() => window.tessary.find("HintButton"));
  assert.ok(found && found.rect, "the hint button is on the screen");
  const box = await toPage(page, found.rect);
  await touch.tap([box.x + box.width / 2, box.y + box.height / 2]);
  const s = await waitForState(page, (s) => s.hint.length > 0, "the hint's badges");
  await page.screenshot({path: path.join(shots, "par-hint.png")});
  // The badges count up from 1 in the order of the way.
  const numbers = s.hint.map(([, , n]) => n);
  assert.equal(numbers[0], 1);
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  // Badge 1 is where one roll from here lands, and that roll brings the finish one roll nearer.
  const first = s.hint.filter(([, , n]) => n === 1).map(([x, z]) => `${x},${z}`).sort();
  const towards = ["U", "D", "L", "R"].filter((d) => {
    const cells = blockAfter(level, [...played, d]);
    return cells && cells.join(" ") === first.join(" ");
  });
  assert.equal(towards.length, 1, `one roll lands on badge 1 (${first})`);
  assert.equal(rollsAfter(level, [...played, towards[0]]), rollsAfter(level, played) - 1);
  // Rolling that way takes the hint away.
  await roll(towards[0]);
  assert.deepEqual((await state(page)).hint, []);
});

test("the page raised no errors", () => {
  assert.deepEqual(errors, []);
});
