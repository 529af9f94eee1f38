// Measures the web page (figures for notes, never pass/fail):
//   node tests/web/measure.mjs [--runs N]
//   - payload: every file a first visit downloads, raw and Brotli-compressed (Debian's
//     `brotli`, best quality), and what went over the wire;
//   - navigation start to the first frame that accepts a swipe, first visits and
//     repeat visits (from the service worker), median of N (10), and where a first
//     visit's time goes, from the page's marks;
//   - a touch's release to the first frame in which the block has turned;
//   - the CPU time of one frame, from the page's performance timeline.
// Headless chromium with SwiftShader on loopback, a phone-sized touch screen.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import {canvasBox, pageFolder, solve, startBrowser, state, touchScreen, waitForState} from "./browser.mjs";

const runs = Number(process.argv[process.argv.indexOf("--runs") + 1]) || 10;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const ms = (x) => `${x.toFixed(1)} ms`;
const kb = (x) => `${(x / 1024).toFixed(1)} KB`;
const playable = (s) => s.playable && s.tiles > 0;
// The page's start-up, in order: its marks (apps/web/README.md), and when the last file
// of the first download was in.
const stages = [
  ["files", "the page's files are in"],
  ["tessary-context", "the WebGL context is made"],
  ["tessary-wasm", "the wasm is compiled and instantiated"],
  ["tessary-assets", "the bundle is unpacked"],
  ["tessary-main", "main() runs"],
  ["tessary-started", "the game is built (main() returns)"],
  ["tessary-first-frame", "the first frame is drawn"],
  ["tessary-playable", "the first frame that accepts a swipe"],
];
const marks = (page) => page.evaluate((names) => {
  const at = Object.fromEntries(names.map((n) => [n, performance.getEntriesByName(n)[0]?.startTime]));
  at.files = Math.max(...performance.getEntriesByType("resource")
      .filter((e) => /(game\.js|game\.wasm|assets\.tar)$/.test(e.name)).map((e) => e.responseEnd));
  return at;
}, stages.map(([name]) => name));

// --- Payload ---
const files = fs.readdirSync(pageFolder).filter((f) => fs.statSync(path.join(pageFolder, f)).isFile());
let raw = 0, brotli = 0;
console.log("payload (the page folder, which the first visit downloads whole):");
for (const f of files.sort()) {
  const bytes = fs.statSync(path.join(pageFolder, f)).size;
  const br = execFileSync("brotli", ["-c", "-q", "11", path.join(pageFolder, f)]).length;
  raw += bytes;
  brotli += br;
  console.log(`  ${f.padEnd(22)} ${String(bytes).padStart(8)} raw  ${String(br).padStart(8)} brotli`);
}
console.log(`  total ${raw} bytes raw (${kb(raw)}), ${brotli} bytes Brotli (${kb(brotli)})`);

// --- Start-up ---
const browser = await startBrowser();
const first = [], repeat = [], timelines = [];
let wire = 0;
try {
  for (let i = 0; i < runs; i++) {
    // A new context each time: empty HTTP cache, no service worker, no storage.
    const context = await browser.newPhone();
    const page = await context.newPage();
    await page.goto(browser.url);
    await waitForState(page, playable, "the first level");
    const m = await marks(page);
    first.push(m["tessary-playable"]);
    timelines.push(m);
    if (i === 0) {
      wire = await page.evaluate(() => performance.getEntriesByType("navigation")
          .concat(performance.getEntriesByType("resource")).reduce((sum, e) => sum + e.transferSize, 0));
    }
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitForState(page, playable, "the first level again");
    repeat.push((await marks(page))["tessary-playable"]);
    await context.close();
  }
  console.log(`over the wire on a first visit's page load (Brotli, as the server sends): ${kb(wire)}`);
  console.log(`navigation start to the first swipe-accepting frame, median of ${runs}:`);
  console.log(`  first visit  ${ms(median(first))}  (${first.map((x) => x.toFixed(0)).join(" ")})`);
  console.log(`  repeat visit ${ms(median(repeat))}  (${repeat.map((x) => x.toFixed(0)).join(" ")})`);
  console.log("first visits, median from navigation start (and the step from the line before):");
  let before = 0;
  for (const [name, what] of stages) {
    const at = median(timelines.map((m) => m[name]));
    console.log(`  ${what.padEnd(40)} ${ms(at).padStart(9)}  (+${(at - before).toFixed(1)})`);
    before = at;
  }
  console.log("  (from the first frame on, the game's own start-up: its services a frame each, the fade out of the" +
              " first scene, the gameplay scene's load and the first level)");

  // --- Touch to turn, and frame time ---
  const page = await (await browser.newPhone()).newPage();
  await page.goto(browser.url);
  await waitForState(page, playable, "the game");
  const touch = await touchScreen(page);
  const box = await canvasBox(page);
  const centre = [box.x + box.width / 2, box.y + box.height / 2];
  const latencies = [], frameCounts = [];
  await page.evaluate(() => window.tessary.trace(true));
  for (let level = 0; level < 6; level++) {
    const s = await waitForState(page, playable, "a level");
    for (const move of solve(s.level)) {
      await waitForState(page, (t) => t.playable, "the block to be ready");
      await page.evaluate(() => window.tessary.trace(true));
      await touch.swipe(centre, move);
      await page.waitForTimeout(150);
      const frames = await page.evaluate(() => window.tessary.trace(true));
      const release = (await state(page)).lastRelease;
      const after = frames.filter((f) => f.start >= release);
      const turned = after.findIndex((f) => f.turning);
      if (turned >= 0) {
        latencies.push(after[turned].start - release);
        frameCounts.push(turned + 1);
      }
    }
    // Until the game moves on by itself, a reload starts the stored next level.
    await page.waitForTimeout(3000);
    if (!(await state(page)).playable) await page.reload();
  }
  await waitForState(page, playable, "the game");
  await page.evaluate(() => window.tessary.trace(true));
  await page.waitForTimeout(2000);
  await page.evaluate(() => window.tessary.trace(false));
  const cpu = await page.evaluate(() => performance.getEntriesByName("tessary-frame").map((e) => e.duration));
  console.log(`touch release to the first frame with the block turned, ${latencies.length} swipes:`);
  console.log(`  median ${ms(median(latencies))}, max ${ms(Math.max(...latencies))}; ` +
              `frames begun after the release: median ${median(frameCounts)}, max ${Math.max(...frameCounts)}`);
  console.log(`CPU time of one frame (performance.measure around the frame function), ${cpu.length} frames:`);
  console.log(`  median ${ms(median(cpu))}, 95th percentile ${ms(pct(cpu, 0.95))}, max ${ms(Math.max(...cpu))}`);
} finally {
  await browser.close();
}
