// Measures hints in the web page (figures for docs/PERFORMANCE.md, never pass/fail):
//   node tests/web/hint_measure.mjs [--levels a,b,...] [--states N] [--seed S] [--play SECONDS]
//        [--ratio R]
// For each level (by default some of the longest pars, two whose states searched slowest,
// and a small one):
//   - tap to badges: from states reached by seeded random rolls (N a level, default 8),
//     the hint button tapped as soon as the block has landed; the time from the page's
//     touchend to the end of the first frame that shows the badges, and the frames
//     begun in between;
//   - frame CPU while playing fast: random rolls, each as soon as the block takes one,
//     for SECONDS a level (default 10), from the page's frame trace (tessary.trace).
// TESSARY_WEB_PAGE picks the page folder, so an older build can be measured alike.
// Headless chromium with SwiftShader on loopback, a 390 x 844 touch screen at R device
// pixels a CSS pixel (default 3).
import {canvasBox, startBrowser, state, toPage, touchScreen, waitForState} from "./browser.mjs";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
};
const levels = arg("--levels", "level_hard_37,level_hard_33,level_bonus_83,level_bonus_79,level_bonus_67," +
                   "level_hard_6,level_bonus_78,level_hard_42,level_hard_1,level_easy_7").split(",");
const statesPerLevel = Number(arg("--states", 8));
const playSeconds = Number(arg("--play", 10));
const ratio = Number(arg("--ratio", 3));
let seed = Number(arg("--seed", 7)) >>> 0;
const random = () => {  // xorshift32: the same rolls on every run
  seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
};
const KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"];
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
// A level finished by chance before its fast play has no frames to report.
const ms = (x) => (Number.isFinite(x) ? `${x.toFixed(1)} ms` : "none");

function prefsFor(level) {
  const m = /^level_easy_(\d+)$/.exec(level);
  const number = m && Number(m[1]) <= 11 ? Number(m[1]) : 12;
  return JSON.stringify({
    floats: {},
    ints: {is_enable_haptic: 1, is_enable_music: 0, is_enable_sound: 0, key_current_level: number},
    strings: {join_date: "20260101", key_current_level_map_id: level},
  });
}

// One random roll, as soon as the block takes one; refused rolls are tried again.
async function randomRoll(page) {
  for (let tries = 0; tries < 12; tries++) {
    const before = await waitForState(page, (s) => s.playable, "the block to land");
    await page.keyboard.press(KEYS[Math.floor(random() * 4)]);
    // Taken: the count moves as the roll starts. Refused: the block still stands a
    // moment later (a refused roll only shakes the camera).
    const pressed = Date.now();
    while (Date.now() - pressed < 2000) {
      const s = await state(page);
      if (s.rolls !== before.rolls || s.level !== before.level) return;
      if (s.playable && Date.now() - pressed > 120) break;
      await page.waitForTimeout(10);
    }
  }
}

const b = await startBrowser();
const taps = [], tapFrames = [], cpu = [], perLevel = [];
try {
  for (const level of levels) {
    const context = await b.browser.newContext({
      viewport: {width: 390, height: 844}, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
    await context.addInitScript((prefs) => {
      if (!sessionStorage.getItem("measure")) {
        localStorage.setItem("tessary/prefs.json", prefs);
        sessionStorage.setItem("measure", "1");
      }
    }, prefsFor(level));
    const page = await context.newPage();
    await page.goto(b.url);
    await waitForState(page, (s) => s.playable && s.tiles > 0, "the level");
    const touch = await touchScreen(page);
    const button = await toPage(page, (await page.evaluate(() => window.tessary.find("HintButton"))).rect);
    const at = [button.x + button.width / 2, button.y + button.height / 2];
    // The first frame whose end shows badges after a tap: polled after each of the game's frames.
    await page.evaluate(() => {
      window.hintTap = null;
      window.hintSeen = null;
      window.hintFrames = 0;
      addEventListener("touchend", (e) => { window.hintTap = e.timeStamp; }, {capture: true, passive: true});
      const poll = () => {
        if (window.hintTap !== null && window.hintSeen === null) {
          window.hintFrames++;
          if (window.tessary.state().hint.length > 0) window.hintSeen = performance.now();
        }
        requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    });
    const mine = [];
    for (let k = 0; k < statesPerLevel; k++) {
      const rolls = 1 + Math.floor(random() * 10);
      for (let r = 0; r < rolls; r++) await randomRoll(page);
      let s = await waitForState(page, (t) => t.playable, "the block to land");
      if (s.level !== level || s.painted === s.tiles) break;  // finished by chance
      await page.evaluate(() => { window.hintTap = null; window.hintSeen = null; window.hintFrames = 0; });
      await touch.tap(at);
      await page.waitForFunction(() => window.hintSeen !== null, null, {timeout: 10000, polling: 10});
      const [t, n] = await page.evaluate(() => [window.hintSeen - window.hintTap, window.hintFrames]);
      mine.push(t);
      taps.push(t);  // the next roll takes the hint away
      tapFrames.push(n);
    }
    // Fast play: random rolls as soon as the block takes them.
    await page.evaluate(() => window.tessary.trace(true));
    const until = Date.now() + playSeconds * 1000;
    let played = 0;
    while (Date.now() < until) {
      const s = await state(page);
      if (s.level !== level || !s.tiles) break;
      await randomRoll(page);
      played++;
    }
    const frames = (await page.evaluate(() => window.tessary.trace(false))).map((f) => f.cpu);
    cpu.push(...frames);
    perLevel.push({level, taps: mine, played, frameMedian: median(frames), frameP99: pct(frames, 0.99)});
    console.log(`${level}: tap to badges ${mine.map((x) => x.toFixed(0)).join(" ")} ms; ` +
                `${played} rolls in ${playSeconds} s, frame CPU median ${ms(median(frames))}, p99 ${ms(pct(frames, 0.99))}`);
    await context.close();
  }
} finally {
  await b.close();
}
console.log(`tap on the hint button to the first frame with its badges, ${taps.length} states of ${levels.length} levels:`);
console.log(`  median ${ms(median(taps))}, 90th percentile ${ms(pct(taps, 0.9))}, max ${ms(Math.max(...taps))}; ` +
            `frames: median ${median(tapFrames)}, max ${Math.max(...tapFrames)}`);
console.log(`frame CPU while rolling as fast as the block takes rolls, ${cpu.length} frames:`);
console.log(`  median ${ms(median(cpu))}, 99th percentile ${ms(pct(cpu, 0.99))}, max ${ms(Math.max(...cpu))}`);
