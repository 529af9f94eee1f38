// Swipes and Back in the web page as a phone meets them, at pixel ratios 1, 2 and 3:
// thumb swipes dispatched inside the page on a fixed schedule each roll the block once;
// a swipe made as soon as the board shows, while it still fades in, is taken; the
// browser's Back closes the settings popup (and opens it in play) and never leaves the
// page.
//   node --test tests/web/    (after scripts/build-web.sh and the debug build's levelkit)
// Screenshots go to build/web/screenshots (TESSARY_SCREENSHOTS to change).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {canvasBox, pageSwipe, phoneAt, root, solve, startBrowser, state, toPage, touchScreen, waitForState} from "./browser.mjs";

const shots = process.env.TESSARY_SCREENSHOTS || path.join(root, "build/web/screenshots");
let browser;
const errors = [];

// The remote configuration's defaults, from the page's own server.
const remoteConfig = {type: "application/json", body: JSON.stringify({
  admob_banner_id_android: "ca-app-pub-3940256099942544/6300978111",
  admob_interstitial_id_android: "ca-app-pub-3940256099942544/1033173712",
  admob_reward_id_android: "ca-app-pub-3940256099942544/5224354917",
  use_padding_banner_android: "1", padding_banner_x_value_android: "5", padding_banner_y_value_android: "15",
  game_over_count_show_rate_android: "20", enable_ads_android: "1", enable_reward_ads_android: "1",
})};

before(async () => {
  browser = await startBrowser({"/remote-config.json": remoteConfig});
});

after(async () => {
  if (browser) await browser.close();
});

// A new phone at `ratio` whose player has reached `level` (number and name), so the
// first board is one with room to roll. The page is opened and left loading.
async function openPhone(ratio, level) {
  const context = await browser.browser.newContext(phoneAt(ratio));
  const page = await context.newPage();
  if (level) {
    // Written from another document of the site, before the game runs.
    await page.goto(`${browser.url}manifest.webmanifest`);
    await page.evaluate(([number, name]) => localStorage.setItem("tessary/prefs.json", JSON.stringify(
        {ints: {key_current_level: number}, strings: {key_current_level_map_id: name}})), level);
  }
  page.on("pageerror", (error) => errors.push(`${ratio}x: ${error}`));
  page.on("console", (m) => {
    // The manifest opened as a document makes the browser ask for a favicon the site
    // has not, and that answer can come after the game's page has opened.
    if (m.type() === "error" && !(m.location().url || "").endsWith("/favicon.ico")) errors.push(`${ratio}x: ${m.text()}`);
  });
  await page.goto(`${browser.url}?TESSARY_REMOTE_CONFIG=remote-config.json`);
  return {context, page};
}

async function screenshot(page, name) {
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, `${name}.png`)});
}

const playable = (s) => s.playable && s.tiles > 0;
const opposite = {U: "D", D: "U", L: "R", R: "L"};
const unit = {U: [0, -1], D: [0, 1], L: [-1, 0], R: [1, 0]};

// Waits until the block is ready and no swipe has come for a while: a late second
// swipe of the same gesture would show by then.
async function settle(page) {
  await waitForState(page, playable, "the block to be ready");
  await page.waitForTimeout(600);
  return waitForState(page, playable, "the block to be ready");
}

for (const ratio of [1, 2, 3]) {
  test(`at pixel ratio ${ratio} each thumb swipe rolls the block once`, async () => {
    // level_easy_5's first roll and its way back are rolls that always fit the board.
    const first = solve("level_easy_5")[0];
    const {context, page} = await openPhone(ratio, [5, "level_easy_5"]);
    try {
      let s = await settle(page);
      assert.equal(s.level, "level_easy_5");
      const box = await canvasBox(page);
      const centre = [box.x + box.width / 2, box.y + box.height * 0.6];
      // [CSS pixels, seconds, touchmoves]: thumb swipes of a quarter second, the quick
      // short one of eight moves, and slow deliberate ones.
      const swipes = [[80, 0.25, 10], [120, 0.25, 8], [100, 0.25, 16], [80, 0.2, 8], [80, 0.6, 24], [120, 0.8, 32]];
      let move = first;
      for (const [length, seconds, moves] of swipes) {
        const before = s.swipes;
        await pageSwipe(page, centre, unit[move].map((u) => u * length), seconds, moves);
        if (ratio === 3 && length === 120) await screenshot(page, `input-${ratio}x-after-swipe`);
        s = await settle(page);
        assert.equal(s.swipes - before, 1, `${length} px over ${seconds} s in ${moves} moves ${move} at ${ratio}x`);
        move = opposite[move];
      }
      assert.equal(s.level, "level_easy_5", "still on the same board: the rolls went there and back");
    } finally {
      await context.close();
    }
  });
}

test("a swipe as soon as the board shows, while it fades in, is taken", async () => {
  const first = solve("level_easy_5")[0];
  // A slow first frame can carry the whole quarter-second fade, so a page may show its
  // board with the fade already over: fresh pages until one shows it mid-fade.
  let duringFade = 0;
  for (let attempt = 0; attempt < 6 && duringFade === 0; attempt++) {
    // The first level has the tutorial's hand over it: a later one shows the bare board.
    // At pixel ratio 1 the software renderer's frames are quickest.
    const {context, page} = await openPhone(1, [5, "level_easy_5"]);
    try {
      // The finger goes down on the first frame that shows the board.
      const box = await canvasBox(page);
      const atStart = await pageSwipe(page, [box.x + box.width / 2, box.y + box.height * 0.6],
                                      unit[first].map((u) => u * 100), 0.25, 10, true);
      const s = await settle(page);
      assert.equal(s.swipes, 1, `the swipe begun ${atStart.shield ? "during" : "after"} the fade-in is taken`);
      assert.ok(s.painted > 1, "the block rolled and painted where it landed");
      if (atStart.shield) duringFade++;
    } finally {
      await context.close();
    }
  }
  assert.equal(duringFade, 1, "a swipe began during the fade-in");
});

// The centre of an object's rectangle on the page, once it is laid out.
async function centreOf(page, objectPath) {
  let found = null;
  for (let i = 0; i < 200 && !(found && found.rect); i++) {
    found = await page.evaluate((p) => window.tessary.find(p), objectPath);
    if (!(found && found.rect)) await page.waitForTimeout(25);
  }
  assert.ok(found && found.rect, `${objectPath} is on the screen`);
  const box = await toPage(page, found.rect);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

test("the browser's Back closes the settings popup, opens it in play, and never leaves the page", async () => {
  const {context, page} = await openPhone(3);
  try {
    await settle(page);
    const address = page.url();
    await page.evaluate(() => { window.sameDocument = true; });
    const settingsOpen = (s) => s.texts.includes("Settings") && !s.shield;
    const settingsClosed = (s) => !s.texts.includes("Settings") && !s.shield;

    const touch = await touchScreen(page);
    await touch.tap(await centreOf(page, "SettingsButton"));
    await waitForState(page, settingsOpen, "the settings popup");
    await screenshot(page, "input-3x-settings-before-back");
    await page.goBack();
    await waitForState(page, settingsClosed, "Back to close the settings");
    await screenshot(page, "input-3x-after-back");

    // In play, Back opens the settings, and Back again closes them.
    await page.goBack();
    await waitForState(page, settingsOpen, "Back in play to open the settings");
    await page.goBack();
    await waitForState(page, settingsClosed, "Back to close them again");

    assert.equal(page.url(), address);
    assert.equal(await page.evaluate(() => window.sameDocument), true, "the page was never left or reloaded");
  } finally {
    await context.close();
  }
});

test("the pages raised no errors", () => {
  assert.deepEqual(errors, []);
});
