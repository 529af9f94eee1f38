// The web page end to end, as a player on a phone meets it: Debian's chromium opens the
// built page from a loopback server with a touch screen, the first level is solved with
// swipes on the canvas, the progress survives a reload, and with the network off a
// reload still starts the game from the service worker's cache. The settings popup
// opens from its button and switches the sound off, which is saved at once and kept.
//   node --test tests/web/    (after scripts/build-web.sh and the debug build's levelkit)
// Screenshots go to build/web/screenshots (TESSARY_SCREENSHOTS to change).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test} from "node:test";

import {decodePng} from "./png.mjs";
import {canvasBox, colourCount, root, solve, startBrowser, state, toPage, touchScreen, waitForState} from "./browser.mjs";

const shots = process.env.TESSARY_SCREENSHOTS || path.join(root, "build/web/screenshots");
let browser, phone, page, errors = [];

async function screenshot(name) {
  fs.mkdirSync(shots, {recursive: true});
  const png = await page.screenshot({path: path.join(shots, `${name}.png`)});
  return decodePng(png);
}

const playable = (s) => s.playable && s.tiles > 0;

// The remote configuration comes from the page's own server, through the browser's
// fetch: the default values, but for a show rate of 25 instead of 20.
const remoteConfig = {type: "application/json", body: JSON.stringify({
  admob_banner_id_android: "ca-app-pub-3940256099942544/6300978111",
  admob_interstitial_id_android: "ca-app-pub-3940256099942544/1033173712",
  admob_reward_id_android: "ca-app-pub-3940256099942544/5224354917",
  use_padding_banner_android: "1", padding_banner_x_value_android: "5", padding_banner_y_value_android: "15",
  game_over_count_show_rate_android: "25", enable_ads_android: "1", enable_reward_ads_android: "1",
})};

before(async () => {
  browser = await startBrowser({"/remote-config.json": remoteConfig});
  phone = await browser.newPhone();
  page = await phone.newPage();
  // Shown as they come, so a page that never starts says why.
  const note = (text) => {
    errors.push(text);
    process.stderr.write(`page: ${text}\n`);
  };
  page.on("pageerror", (error) => note(String(error)));
  page.on("console", (m) => {
    if (m.type() === "error") note(m.text());
  });
});

after(async () => {
  if (browser) await browser.close();
});

test("the page opens on the first level's board and is ready for swipes", async () => {
  await page.goto(`${browser.url}?TESSARY_REMOTE_CONFIG=remote-config.json`);
  const s = await waitForState(page, playable, "the first level to be playable");
  assert.equal(s.level, "level_easy_1");
  assert.equal(s.levelNumber, 1);
  assert.ok(s.texts.includes("LEVEL 1"), `caption: ${s.texts}`);
  assert.ok(s.drawItems > 0, "the board is in the render list");
  assert.equal(await page.locator("#loading").isVisible(), false, "the loading indicator is gone");
  // The canvas is sized in device pixels, upright, and fills the phone's screen.
  const box = await canvasBox(page);
  assert.equal(s.width, Math.round(box.width * 2));
  assert.equal(s.height, Math.round(box.height * 2));
  assert.ok(s.height > s.width);
  const shot = await screenshot("01-first-level");
  assert.ok(colourCount(shot) > 12, "the screenshot shows a drawn board, not a blank page");
  assert.ok(browser.requests.includes("/remote-config.json"), "the remote configuration was fetched");
});

test("the page cannot be scrolled, zoomed or selected", async () => {
  const css = await page.evaluate(() => {
    const body = getComputedStyle(document.body), canvas = getComputedStyle(document.getElementById("canvas"));
    return {overflow: body.overflow, overscroll: body.overscrollBehaviorY, touch: canvas.touchAction,
            select: body.userSelect, scrollable: document.documentElement.scrollHeight > innerHeight};
  });
  assert.deepEqual(css, {overflow: "hidden", overscroll: "none", touch: "none", select: "none", scrollable: false});
  const viewport = await page.locator("meta[name=viewport]").getAttribute("content");
  assert.match(viewport, /user-scalable=no/);
});

test("swipes solve level_easy_1 and the next level starts", async () => {
  const touch = await touchScreen(page);
  const box = await canvasBox(page);
  const centre = [box.x + box.width / 2, box.y + box.height / 2];
  for (const move of solve("level_easy_1")) {
    await waitForState(page, (s) => s.playable, "the block to be ready for a swipe");
    await touch.swipe(centre, move);
  }
  const s = await waitForState(page, (s) => s.texts.includes("LEVEL 2") && s.level !== "level_easy_1" && playable(s),
                               "the caption LEVEL 2 and the second level");
  await screenshot("02-second-level");
  assert.equal(s.painted, 1, "only the start tile of the new level is painted");
});

test("a reload keeps the progress", async () => {
  const before = await state(page);
  await page.reload();
  const s = await waitForState(page, playable, "the game after a reload");
  assert.equal(s.levelNumber, 2);
  assert.ok(s.texts.includes("LEVEL 2"), `caption: ${s.texts}`);
  assert.equal(s.level, before.level);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessary/prefs.json")));
  assert.equal(stored.strings.key_current_level_map_id, before.level, "the progress is in localStorage in the desktop file's form");
  assert.equal(stored.ints.game_over_count_show_rate, 25, "the remote configuration's value is kept");
});

// The centre of an object's rectangle on the page, once it is laid out.
async function centreOf(objectPath) {
  let found = null;
  for (let i = 0; i < 200 && !(found && found.rect); i++) {
    found = await page.evaluate((p) => window.tessary.find(p), objectPath);
    if (!(found && found.rect)) await page.waitForTimeout(25);
  }
  assert.ok(found && found.rect, `${objectPath} is on the screen`);
  const box = await toPage(page, found.rect);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

test("the settings button opens the popup, and its switch turns the sound off", async () => {
  const touch = await touchScreen(page);
  assert.equal((await state(page)).sound, 1);
  await touch.tap(await centreOf("SettingsButton"));
  await waitForState(page, (s) => s.texts.includes("Settings"), "the settings popup");
  // The popup slides in: tap the switch once it has come to rest.
  let at = await centreOf("Sound/Switch");
  for (let settled = false; !settled;) {
    await page.waitForTimeout(100);
    const again = await centreOf("Sound/Switch");
    settled = Math.abs(again[0] - at[0]) < 0.5 && Math.abs(again[1] - at[1]) < 0.5;
    at = again;
  }
  await screenshot("03-settings");
  await touch.tap(at);
  const s = await waitForState(page, (s) => s.sound === 0, "the sound to be off");
  assert.equal(s.music, 0, "one switch silences music too");
  await screenshot("04-sound-off");
  // Saved at once, as the vibration switch is: a page killed now keeps it.
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("tessary/prefs.json")));
  assert.equal(stored.ints.is_enable_sound, 0, "the sound switch is in localStorage at once");
});

test("with the network off, a reload still starts the game", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await phone.setOffline(true);
  try {
    await page.reload();
    const s = await waitForState(page, playable, "the game to start offline");
    assert.equal(s.levelNumber, 2);
    assert.equal(s.sound, 0, "the sound stays off");
    const shot = await screenshot("05-offline");
    assert.ok(colourCount(shot) > 12);
  } finally {
    await phone.setOffline(false);
  }
});

test("a damaged preference entry is kept aside and play starts from the first level", async () => {
  const other = await browser.newPhone();
  try {
    const fresh = await other.newPage();
    // Written from another document of the site, before the game runs (a running game
    // saves its own values when the page is left).
    await fresh.goto(`${browser.url}manifest.webmanifest`);
    await fresh.evaluate(() => localStorage.setItem("tessary/prefs.json", "{\"ints\": {\"key_current_level\": 7"));
    await fresh.goto(browser.url);
    const s = await waitForState(fresh, playable, "the game on damaged storage");
    assert.equal(s.levelNumber, 1);
    assert.equal(s.level, "level_easy_1");
    const kept = await fresh.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("tessary/prefs.json.damaged-"))
        .map((k) => localStorage.getItem(k)));
    assert.deepEqual(kept, ["{\"ints\": {\"key_current_level\": 7"]);
  } finally {
    await other.close();
  }
});

test("the page raised no errors", () => {
  assert.deepEqual(errors, []);
});
