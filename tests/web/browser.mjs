// What the browser test and the measurements share: Debian's chromium found on PATH
// (or TESSARY_CHROMIUM), driven by playwright-core with the flags a machine without
// network or GPU needs; the page served on loopback; touches sent as the touch screen
// sends them; the page's test hook (window.tessary, apps/web/README.md).
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {chromium} from "playwright-core";

import {serve} from "../../apps/web/serve.mjs";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The page folder: TESSARY_WEB_PAGE, else the web preset's.
export const pageFolder = process.env.TESSARY_WEB_PAGE || path.join(root, "build/web/page");

// A phone held upright: 390 x 844 CSS pixels at 2 pixels each, touch only.
export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

// A remote configuration document for the page's own server to serve (the default
// values, changed by `overrides`), so a test page starts without errors; pass it to
// startBrowser as {"/remote-config.json": ...} and open the page with
// ?TESSARY_REMOTE_CONFIG=remote-config.json.
export function remoteConfigDocument(overrides = {}) {
  return {type: "application/json", body: JSON.stringify({
    admob_banner_id_android: "ca-app-pub-3940256099942544/6300978111",
    admob_interstitial_id_android: "ca-app-pub-3940256099942544/1033173712",
    admob_reward_id_android: "ca-app-pub-3940256099942544/5224354917",
    use_padding_banner_android: "1", padding_banner_x_value_android: "5", padding_banner_y_value_android: "15",
    game_over_count_show_rate_android: "20", enable_ads_android: "1", enable_reward_ads_android: "1",
    ...overrides,
  })};
}

export function findChromium() {
  if (process.env.TESSARY_CHROMIUM) return process.env.TESSARY_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("chromium is not on PATH (scripts/install-deps.sh installs it), or set TESSARY_CHROMIUM");
}

// Serves the page (and the `extra` documents of serve.mjs) and starts chromium
// (playwright gives it a fresh profile folder of its own). newPhone() opens a new
// phone: its own storage, cache and service workers. close() ends everything.
export async function startBrowser(extra = {}) {
  if (!fs.existsSync(path.join(pageFolder, "index.html"))) {
    throw new Error(`no web page in ${pageFolder}: run scripts/build-web.sh first`);
  }
  const {server, url, requests} = await serve(pageFolder, 0, extra);
  const args = [
    "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    // Nothing outside this machine is reachable: no calls home, no retries piling up.
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--disable-default-apps",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, args});
  return {
    browser,
    url,
    requests,
    newPhone: () => browser.newContext(phone),
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// The game's state through the hook; null until the hook exists.
export function state(page) {
  return page.evaluate(() => (window.tessary ? window.tessary.state() : null));
}

// Waits until `test(state)` holds, polling the hook.
export async function waitForState(page, test, what, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let last = null;
  while (Date.now() < deadline) {
    last = await state(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(25);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// The canvas's box in CSS pixels.
export function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height};
  });
}

// A hook rectangle (canvas pixels from the bottom-left) in CSS pixels of the page.
export async function toPage(page, rect) {
  const box = await canvasBox(page);
  const s = await state(page);
  const scale = box.width / s.width;
  const [x, y, w, h] = rect;
  return {x: box.x + x * scale, y: box.y + box.height - (y + h) * scale, width: w * scale, height: h * scale};
}

// Touches go through the DevTools protocol, so the page gets real touch events.
export async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({x, y, id: 0, radiusX: 2, radiusY: 2, force: 1})),
  });
  return {
    // A quick swipe of `length` CSS pixels from `from` towards `direction` (U D L R).
    async swipe(from, direction, length = 140, steps = 4) {
      const step = {U: [0, -1], D: [0, 1], L: [-1, 0], R: [1, 0]}[direction];
      await send("touchStart", [from]);
      for (let i = 1; i <= steps; i++) {
        await page.waitForTimeout(16);
        await send("touchMove", [[from[0] + (step[0] * length * i) / steps, from[1] + (step[1] * length * i) / steps]]);
      }
      await send("touchEnd", []);
    },
    async tap(at) {
      await send("touchStart", [at]);
      await page.waitForTimeout(50);
      await send("touchEnd", []);
    },
  };
}

// The moves that solve a level, from levelkit (the native build's).
export function solve(level) {
  const levelkit = process.env.TESSARY_LEVELKIT ||
      ["build/debug/tools/levelkit", "build/release/tools/levelkit"].map((p) => path.join(root, p))
          .find((p) => fs.existsSync(p));
  if (!levelkit) throw new Error("no levelkit: build the debug preset first, or set TESSARY_LEVELKIT");
  const out = execFileSync(levelkit, ["solve", path.join(root, "assets/Levels", `${level}.json`)], {encoding: "utf8"});
  const moves = /rolls \([^)]*\) ([UDLR]+)/.exec(out);
  if (!moves) throw new Error(`levelkit gave no moves for ${level}: ${out}`);
  return moves[1].split("");
}

// How many distinct colours (coarsened to 4 bits a channel) the picture has.
export function colourCount(image) {
  const seen = new Set();
  const {pixels, channels} = image;
  for (let i = 0; i < pixels.length; i += channels) {
    seen.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
  }
  return seen.size;
}

function levelkitPath() {
  const levelkit = process.env.TESSARY_LEVELKIT ||
      ["build/debug/tools/levelkit", "build/release/tools/levelkit"].map((p) => path.join(root, p))
          .find((p) => fs.existsSync(p));
  if (!levelkit) throw new Error("no levelkit: build the debug preset first, or set TESSARY_LEVELKIT");
  return levelkit;
}

// The fewest rolls that finish `level` from where `moves` (U D L R) leave the block.
export function rollsAfter(level, moves) {
  const file = path.join(root, "assets/Levels", `${level}.json`);
  const out = execFileSync(levelkitPath(), ["solve", file, "--after", moves.join("") || ""], {encoding: "utf8"});
  const rolls = /: (\d+) rolls \(optimal\)/.exec(out);
  if (!rolls) throw new Error(`levelkit proved no minimum for ${level} after ${moves.join("")}: ${out}`);
  return Number(rolls[1]);
}

// The cells the block covers once `moves` are played on `level`, as "x,z" texts (z the
// row from the bottom), from levelkit's picture of the board; null when a move is refused.
export function blockAfter(level, moves) {
  const file = path.join(root, "assets/Levels", `${level}.json`);
  let out;
  try {
    out = execFileSync(levelkitPath(), ["play", file, "--moves", moves.join(""), "--final"], {encoding: "utf8"});
  } catch (e) {
    out = String(e.stdout || "");  // an unfinished level exits 1 but still draws the board
  }
  if (/refused/.test(out) && !/; 0 refused/.test(out)) return null;
  const rows = out.split("\n").filter((l) => /^[#*B.]+$/.test(l));
  const cells = [];
  rows.forEach((row, r) => [...row].forEach((ch, x) => {
    if (ch === "B") cells.push(`${x},${rows.length - 1 - r}`);
  }));
  return cells.sort();
}

// A phone of another pixel ratio: `phone` at `deviceScaleFactor` device pixels a CSS pixel.
export function phoneAt(deviceScaleFactor) {
  return {...phone, deviceScaleFactor};
}

// A thumb's swipe dispatched inside the page as TouchEvents on the canvas, so that
// its moves keep to their schedule (the DevTools protocol takes tens of milliseconds
// a touch here, which turns a swipe into a slow drag): from `from` by `delta` (CSS
// pixels) over `seconds`, the k-th of `moves` touchmoves k/moves of the way along and
// due k/moves of the time in. As browsers do with a touch screen's moves, they are
// handed over with the animation frames: each frame gets the ones due by then, so a
// busy page gets the late ones together and never a frame without them. With
// `onBoard` the finger goes down on the first frame that shows a board, whatever else
// goes on. Resolves, when the finger is lifted, with the game's state (the test
// hook's) as the finger went down.
export function pageSwipe(page, from, delta, seconds, moves, onBoard = false) {
  return page.evaluate(([from, delta, seconds, moves, onBoard]) => new Promise((resolve) => {
    const canvas = document.getElementById("canvas");
    const id = 1 + Math.floor(Math.random() * 1e6);
    const send = (type, f) => {
      const t = new Touch({identifier: id, target: canvas, clientX: from[0] + delta[0] * f,
                           clientY: from[1] + delta[1] * f, radiusX: 4, radiusY: 4, force: 1});
      const live = type === "touchend" ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, {touches: live, targetTouches: live, changedTouches: [t],
                                                 bubbles: true, cancelable: true}));
    };
    let start = 0, atStart = null, sent = 0;
    const frame = () => {
      const due = Math.min(moves, Math.floor(((performance.now() - start) / (seconds * 1000)) * moves));
      for (; sent < due; sent++) send("touchmove", (sent + 1) / moves);
      if (sent < moves) {
        requestAnimationFrame(frame);
      } else {
        send("touchend", 1);
        resolve(atStart);
      }
    };
    const down = () => {
      atStart = window.tessary ? window.tessary.state() : null;
      if (onBoard && !(atStart && atStart.tiles > 0)) {
        requestAnimationFrame(down);
        return;
      }
      start = performance.now();
      send("touchstart", 0);
      requestAnimationFrame(frame);
    };
    down();
  }), [from, delta, seconds, moves, onBoard]);
}
