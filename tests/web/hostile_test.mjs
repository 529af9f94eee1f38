// The web page against hostile surroundings: a remote configuration server that sends
// far more than an answer may be, and browser storage that is full.
//   node --test tests/web/hostile_test.mjs    (after scripts/build-web.sh)
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {startBrowser, state, waitForState} from "./browser.mjs";

const playable = (s) => s.playable && s.tiles > 0;
const big = `{"enable_ads_android":"${"x".repeat(64 << 20)}"}`;
let browser;

before(async () => {
  browser = await startBrowser({"/big-config.json": {type: "application/json", body: big}});
});

after(async () => {
  if (browser) await browser.close();
});

// Opens the page in a new phone; `prepare` runs first in another document of the site.
async function open(prepare, query = "") {
  const phone = await browser.newPhone();
  const page = await phone.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(`${m.type()}: ${m.text()}`));
  // The wasm memory, to see how far it grew.
  await page.addInitScript(() => {
    const keep = (result) => {
      const instance = result.instance || result;
      for (const value of Object.values(instance.exports || {})) {
        if (value instanceof WebAssembly.Memory) window.__wasmMemory = value;
      }
      return result;
    };
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = (...args) => instantiate(...args).then(keep);
    const streaming = WebAssembly.instantiateStreaming;
    if (streaming) WebAssembly.instantiateStreaming = (...args) => streaming(...args).then(keep);
  });
  if (prepare) {
    await page.goto(`${browser.url}manifest.webmanifest`);
    await page.evaluate(prepare);
  }
  await page.goto(`${browser.url}${query}`);
  await waitForState(page, playable, "the game");
  return {phone, page, lines};
}

// Fills localStorage until it takes not one more character.
function fillStorage() {
  let n = 0;
  for (let size = 1 << 20; size >= 1; size >>= 1) {
    for (;;) {
      try {
        localStorage.setItem(`filler-${n++}`, "f".repeat(size));
      } catch (e) {
        break;
      }
    }
  }
}

test("a remote configuration answer over the cap is stopped before it reaches wasm memory", async () => {
  const {phone, page, lines} = await open(null, "?TESSARY_REMOTE_CONFIG=/big-config.json");
  try {
    const deadline = Date.now() + 30000;
    while (!lines.some((l) => l.includes("Fetch failed for unknown reason")) && Date.now() < deadline) {
      await page.waitForTimeout(100);
    }
    assert.ok(lines.some((l) => l.includes("Fetch failed for unknown reason")), lines.join("\n"));
    const bytes = await page.evaluate(() => (window.__wasmMemory ? window.__wasmMemory.buffer.byteLength : -1));
    assert.ok(bytes > 0, "the wasm memory was found");
    assert.ok(bytes < 48 << 20, `wasm memory grew to ${bytes} bytes`);
  } finally {
    await phone.close();
  }
});

test("full storage: progress stays in memory, the player is told once, and it is saved once there is room", async () => {
  const {phone, page, lines} = await open(fillStorage);
  try {
    const told = await waitForState(page, (s) => s.texts.includes("Progress not saved"), "the player to be told");
    assert.ok(told.texts.includes("Progress not saved"));
    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.startsWith("filler-")) localStorage.removeItem(key);
    });
    const deadline = Date.now() + 20000;
    let saved = null;
    while (!saved && Date.now() < deadline) {
      saved = await page.evaluate(() => localStorage.getItem("tessary/prefs.json"));
      if (!saved) await page.waitForTimeout(200);
    }
    assert.ok(saved && saved.includes("join_date"), "saved once there was room");
    assert.equal(lines.filter((l) => l.includes("progress cannot be saved")).length, 1);
  } finally {
    await phone.close();
  }
});

test("a damaged entry too large to copy aside is never saved over", async () => {
  const damaged = `{"ints": {"key_current_level": 7${" ".repeat(1 << 20)}`;
  const {phone, page} = await open(new Function(`
    localStorage.setItem("tessary/prefs.json", ${JSON.stringify(damaged)});
    (${fillStorage.toString()})();`));
  try {
    await page.waitForTimeout(1500);
    const s = await state(page);
    assert.equal(s.levelNumber, 1);
    const now = await page.evaluate(() => localStorage.getItem("tessary/prefs.json"));
    assert.equal(now, damaged);
  } finally {
    await phone.close();
  }
});
