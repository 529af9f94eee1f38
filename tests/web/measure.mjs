// Measures the web page (figures for notes, never pass/fail):
//   node tests/web/measure.mjs [--runs N]
//   - payload: every file a first visit downloads, raw and Brotli-compressed (Debian's
//     `brotli`, best quality), and what went over the wire;
//   - navigation start to the first frame and to the first frame that accepts a swipe,
//     first visits and repeat visits (from the service worker), median of N (10), and
//     where a first visit's time goes, from the page's marks;
//   - the touch event that completes a stroke to the first frame in which the block has
//     turned;
//   - the CPU time of one frame while playing, from the page's performance timeline,
//     and where it goes: the functions a CPU profile of that play finds heaviest
//     (wasm functions named from the link's symbol map).
// Each figure stands beside the floor page's in the same run (build/web/floor: a
// WebGL2 page built with the same settings that only clears its canvas), its visits
// taken in turn with the game's. Headless chromium with SwiftShader on loopback, a
// phone-sized touch screen.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import {serve} from "../../apps/web/serve.mjs";
import {canvasBox, pageFolder, phone, solve, startBrowser, state, touchScreen, waitForState} from "./browser.mjs";

const floorFolder = path.join(path.dirname(pageFolder), "floor");
const symbolFile = path.join(path.dirname(pageFolder), "apps/web/game.js.symbols");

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
  ["first-contentful-paint", "the first paint (backdrop and name)"],
  ["tessary-wasm", "the wasm is compiled and instantiated"],
  ["tessary-context", "the WebGL context is made"],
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
function payload(folder, title) {
  // NAME.br is NAME's Brotli form, which the server sends in its place.
  const files = fs.readdirSync(folder).filter((f) => !f.endsWith(".br") && fs.statSync(path.join(folder, f)).isFile());
  let raw = 0, brotli = 0;
  console.log(title);
  for (const f of files.sort()) {
    const bytes = fs.statSync(path.join(folder, f)).size;
    const br = execFileSync("brotli", ["-c", "-q", "11", path.join(folder, f)]).length;
    raw += bytes;
    brotli += br;
    console.log(`  ${f.padEnd(22)} ${String(bytes).padStart(8)} raw  ${String(br).padStart(8)} brotli`);
  }
  console.log(`  total ${raw} bytes raw (${kb(raw)}), ${brotli} bytes Brotli (${kb(brotli)})`);
  return brotli;
}
const pageBytes = payload(pageFolder, "payload (the page folder, which the first visit downloads whole):");
const floorBytes = payload(floorFolder, "the floor page's:");
console.log(`  the game adds ${kb(pageBytes - floorBytes)} Brotli to the floor's ${kb(floorBytes)}`);

// --- Start-up ---
const browser = await startBrowser();
const floor = await serve(floorFolder, 0);
const first = [], firstFrame = [], repeat = [], timelines = [], floorFrame = [], floorPaint = [];
let wire = 0;
try {
  for (let i = 0; i < runs; i++) {
    // The floor page and the game in turn, each in a new context: empty HTTP cache,
    // no service worker, no storage.
    {
      const context = await browser.browser.newContext(phone);
      const page = await context.newPage();
      await page.goto(floor.url);
      await page.waitForFunction(() => performance.getEntriesByName("tessary-first-frame").length > 0);
      floorFrame.push(await page.evaluate(() => performance.getEntriesByName("tessary-first-frame")[0].startTime));
      floorPaint.push(await page.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime));
      await context.close();
    }
    const context = await browser.newPhone();
    const page = await context.newPage();
    await page.goto(browser.url);
    await waitForState(page, playable, "the first level");
    const m = await marks(page);
    first.push(m["tessary-playable"]);
    firstFrame.push(m["tessary-first-frame"]);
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
  const list = (xs) => xs.map((x) => (x === undefined ? "-" : x.toFixed(0))).join(" ");
  console.log(`over the wire on a first visit's page load (Brotli, as the server sends): ${kb(wire)}`);
  const paint = timelines.map((m) => m["first-contentful-paint"]);
  console.log(`navigation start to the first paint (the browser's first contentful paint), median of ${runs} first visits:`);
  console.log(`  game         ${ms(median(paint))}  (${list(paint)})`);
  console.log(`  floor page   ${ms(median(floorPaint))}  (${list(floorPaint)})`);
  console.log(`navigation start to the game's first frame drawn in the canvas, median of ${runs} first visits:`);
  console.log(`  game         ${ms(median(firstFrame))}  (${list(firstFrame)})`);
  console.log(`  floor page   ${ms(median(floorFrame))}  (${list(floorFrame)})`);
  console.log(`navigation start to the first swipe-accepting frame, median of ${runs}:`);
  console.log(`  first visit  ${ms(median(first))}  (${list(first)})`);
  console.log(`  repeat visit ${ms(median(repeat))}  (${list(repeat)})`);
  console.log("first visits, median from navigation start (and the step from the line before):");
  let before = 0;
  for (const [name, what] of stages) {
    const at = median(timelines.map((m) => m[name]));
    console.log(`  ${what.padEnd(40)} ${ms(at).padStart(9)}  (+${(at - before).toFixed(1)})`);
    before = at;
  }
  console.log("  (from the first frame on, the game's own start-up: its services a frame each (still frames draw nothing), the fade out of the" +
              " first scene, the gameplay scene's load and the first level)");

  // --- Touch to turn, and frame time ---
  const page = await (await browser.newPhone()).newPage();
  await page.goto(browser.url);
  await waitForState(page, playable, "the game");
  const touch = await touchScreen(page);
  const box = await canvasBox(page);
  const centre = [box.x + box.width / 2, box.y + box.height / 2];
  const latencies = [], frameCounts = [], cpu = [];
  const profiler = await page.context().newCDPSession(page);
  await profiler.send("Profiler.enable");
  await profiler.send("Profiler.setSamplingInterval", {interval: 200});
  await profiler.send("Profiler.start");
  // The times of the touch events as the page gets them: the block rolls as soon as a
  // stroke is long enough, often before the finger lifts.
  await page.evaluate(() => {
    window.measureTouches = [];
    for (const type of ["touchstart", "touchmove", "touchend"]) {
      addEventListener(type, (e) => window.measureTouches.push(e.timeStamp), {capture: true, passive: true});
    }
  });
  await page.evaluate(() => window.tessary.trace(true));
  for (let level = 0; level < 6; level++) {
    const s = await waitForState(page, playable, "a level");
    for (const move of solve(s.level)) {
      await waitForState(page, (t) => t.playable, "the block to be ready");
      cpu.push(...(await page.evaluate(() => window.tessary.trace(true))).map((f) => f.cpu));
      await touch.swipe(centre, move);
      await page.waitForTimeout(150);
      const frames = await page.evaluate(() => window.tessary.trace(true));
      cpu.push(...frames.map((f) => f.cpu));
      const touches = await page.evaluate(() => window.measureTouches.splice(0));
      const turn = frames.find((f) => f.turning && f.start >= touches[0]);
      if (turn) {
        // From the touch event that completed the stroke: the last one before the turn.
        const cause = Math.max(...touches.filter((t) => t <= turn.start));
        latencies.push(turn.start - cause);
        frameCounts.push(frames.filter((f) => f.start >= cause && f.start <= turn.start).length);
      }
    }
    // Until the game moves on by itself, a reload starts the stored next level.
    await page.waitForTimeout(3000);
    cpu.push(...(await page.evaluate(() => window.tessary.trace(true))).map((f) => f.cpu));
    if (!(await state(page)).playable) {
      await page.reload();
      await waitForState(page, playable, "the game");
      await page.evaluate(() => window.tessary.trace(true));
    }
  }
  const {profile} = await profiler.send("Profiler.stop");
  console.log(`the touch event that completes a stroke to the first frame with the block turned, ${latencies.length} swipes:`);
  console.log(`  median ${ms(median(latencies))}, max ${ms(Math.max(...latencies))}; ` +
              `frames begun from that touch: median ${median(frameCounts)}, max ${Math.max(...frameCounts)}`);
  console.log(`CPU time of one frame while playing six levels (performance.measure around the frame function), ` +
              `${cpu.length} frames:`);
  console.log(`  median ${ms(median(cpu))}, 99th percentile ${ms(pct(cpu, 0.99))}, max ${ms(Math.max(...cpu))}`);
  heaviest(profile);
} finally {
  await browser.close();
  await new Promise((resolve) => floor.server.close(resolve));
}

// The functions a CPU profile spent most of its samples in, by their own time and with
// what they call; wasm functions come as "wasm-function[N]" or "$funcN", named here from
// the symbol map.
function heaviest(profile) {
  const names = new Map();
  if (fs.existsSync(symbolFile)) {
    for (const line of fs.readFileSync(symbolFile, "utf8").split("\n")) {
      const colon = line.indexOf(":");
      if (colon > 0) names.set(Number(line.slice(0, colon)), line.slice(colon + 1));
    }
  }
  const nameOf = (frame) => {
    const n = /^(?:wasm-function\[|\$?func)(\d+)\]?$/.exec(frame.functionName);
    const raw = n && names.has(Number(n[1])) ? names.get(Number(n[1])) : frame.functionName || "(anonymous)";
    return raw.replace(/\\([0-9a-f]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
  };
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const node = byId.get(profile.samples[i]);
    self.set(node.id, (self.get(node.id) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  // Time with callees: each node's own time added to it and every caller above it, once
  // per name on the path (recursion counts once).
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map(), total = new Map();
  for (const [id, t] of self) {
    const node = byId.get(id);
    const name = nameOf(node.callFrame);
    own.set(name, (own.get(name) || 0) + t);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const n = nameOf(byId.get(at).callFrame);
      if (seen.has(n)) continue;
      seen.add(n);
      total.set(n, (total.get(n) || 0) + t);
    }
  }
  const idle = new Set(["(idle)", "(program)", "(garbage collector)", "(root)"]);
  const busy = [...own].filter(([n]) => !idle.has(n)).reduce((sum, [, t]) => sum + t, 0);
  const short = (n) => (n.length > 110 ? n.slice(0, 107) + "..." : n);
  console.log(`where the page's busy time went while playing (CPU profile, ${ms(busy)} busy), by own time:`);
  for (const [n, t] of [...own].filter(([k]) => !idle.has(k)).sort((a, b) => b[1] - a[1]).slice(0, 8)) {
    console.log(`  ${(100 * t / busy).toFixed(1).padStart(5)}%  ${short(n)}`);
  }
  console.log("by time with what they call (the game's own functions):");
  const game = [...total].filter(([n]) => !idle.has(n) && /::/.test(n) && !/^std::/.test(n));
  for (const [n, t] of game.sort((a, b) => b[1] - a[1]).slice(0, 8)) {
    console.log(`  ${(100 * t / busy).toFixed(1).padStart(5)}%  ${short(n)}`);
  }
}
