// The browser build's figures in Debian's headless Chromium on localhost, each printed beside its
// target: the frame period in play against the page's own 10 ms sleep, the time and bytes to the
// first painted attract screen, the main thread's share of a core at rest, memory through a game,
// and the work of a frame; then the game's frame in Chromium, Firefox and WebKit side by side.
// Prints figures; fails only when it cannot measure.
//   node bench/web-figures.mjs SITE_FOLDER [--runs N] [--play-seconds S]
//                              [--replays NATIVE_REPLAY WASM_REPLAY_JS]
//                              [--rounds N] [--engine-seconds S] [--engines-only]
import { serve, launchChromium, probedCopy } from '../tools/web/harness.mjs';
import { launch, engineNames } from '../tools/web/engines.mjs';
import { throttledLoad, kLink } from '../tools/web/throttled-load.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import zlib from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const runs = option('--runs', 7);
const playSeconds = option('--play-seconds', 20);
const rounds = option('--rounds', 3);
const engineSeconds = option('--engine-seconds', 15);
const enginesOnly = args.includes('--engines-only');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
if (!site) {
  console.error('usage: node bench/web-figures.mjs SITE_FOLDER [--runs N] [--play-seconds S]');
  process.exit(2);
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];
const f = (x, digits = 1) => x.toFixed(digits);

async function openPage(browser, address) {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  // The timing and frame probes, injected into the served page as the browser test does.
  await context.addInitScript({ path: path.join(root, 'tools/web/probes.js') });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  return { context, page, cdp };
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// The main thread's busy share of one core over `seconds`.
async function cpuShare(page, cdp, seconds) {
  const a = await metrics(cdp);
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const b = await metrics(cdp);
  return (b.TaskDuration - a.TaskDuration) / ((Date.now() - t0) / 1000) * 100;
}

async function startup(browser, address) {
  const times = [];
  let parts = null;
  for (let i = 0; i < runs; i++) {
    const { context, page } = await openPage(browser, address);
    const r = await page.evaluate(() => {
      const paint = Module.glumpo.firstPaintMs;
      const nav = performance.getEntriesByType('navigation')[0];
      const entries = [{ name: 'index.html', size: nav.transferSize, end: nav.responseEnd }].concat(
        performance.getEntriesByType('resource').map((e) => ({
          name: new URL(e.name).pathname.replace(/^\//, ''), size: e.transferSize, end: e.responseEnd })));
      return { paint, before: entries.filter((e) => e.end <= paint), after: entries.filter((e) => e.end > paint) };
    });
    times.push(r.paint);
    parts = r;
    await context.close();
  }
  const bytes = parts.before.reduce((s, e) => s + e.size, 0);
  console.log(`navigation to the first painted attract screen: ${f(median(times), 0)} ms median of ${runs}` +
              ` (${f(Math.min(...times), 0)} to ${f(Math.max(...times), 0)} ms); target <= 400 ms`);
  console.log(`bytes transferred before it: ${bytes} (${f(bytes / 1048576, 2)} MiB); target <= 1.5 MB`);
  for (const e of parts.before.sort((a, b) => b.size - a.size)) console.log(`  ${e.name.padEnd(16)} ${String(e.size).padStart(8)}`);
  if (parts.after.length) {
    console.log('  after it: ' + parts.after.map((e) => `${e.name} ${e.size}`).join(', '));
  }
}

async function inPlay(browser, address) {
  const { context, page, cdp } = await openPage(browser, address);
  await page.waitForTimeout(1000);
  const attract = await cpuShare(page, cdp, 10);
  console.log(`main thread on the attract screen: ${f(attract, 2)} % of a core over 10 s; target <= 3 %`);

  // A key on the attract screen acts at once: from the key's event to the canvas showing the new
  // credit count (the wait ends at the event, not at its deadline).
  const latencies = await page.evaluate(async () => {
    const g = Module.glumpo;
    const put = g.put;
    let coinShown = null;
    g.put = (rgba, width, height, rects, count, frame) => {
      put(rgba, width, height, rects, count, frame);
      for (let i = 0; i < count; i++) {
        const y = HEAP32[(rects >> 2) + 4 * i + 1], h = HEAP32[(rects >> 2) + 4 * i + 3];
        if (y <= 570 && y + h > 570 && coinShown) coinShown(performance.now());
      }
    };
    const out = [];
    for (let i = 0; i < 15; i++) {
      await new Promise((r) => setTimeout(r, 137));
      const t0 = performance.now();
      const shown = new Promise((r) => { coinShown = r; });
      window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Digit5', key: '5' }));
      window.dispatchEvent(new KeyboardEvent('keyup', { code: 'Digit5', key: '5' }));
      out.push((await shown) - t0);
      coinShown = null;
    }
    g.put = put;
    return out;
  });
  const later = latencies.slice(1);
  console.log(`a coin on the attract screen, key event to the canvas: ${f(median(later), 2)} ms median,` +
              ` ${f(Math.max(...later), 2)} ms at most, of ${later.length} (the attract screen's timer ticks every` +
              ` 100 ms); the first key, which also starts the audio context: ${f(latencies[0], 1)} ms`);

  const memory = { heap: 0, wasm: 0 };
  const sample = async () => {
    const m = await metrics(cdp);
    memory.heap = Math.max(memory.heap, m.JSHeapUsedSize);
    memory.wasm = Math.max(memory.wasm, await page.evaluate(() => HEAPU8.length));
  };
  await sample();
  await page.keyboard.press('5');
  await page.keyboard.press('1');
  await page.waitForFunction(() => Module.glumpo.timing.frames > 0, null, { timeout: 15000 });
  await page.evaluate(() => {
    const t = Module.glumpo.timing;
    t.frames = 0; t.workMs = 0; t.sleptMs = 0; t.putMs = 0; t.puts = 0;
  });
  for (let s = 0; s < playSeconds; s++) {
    await page.waitForTimeout(1000);
    await sample();
  }
  const t = await page.evaluate(() => {
    const x = Module.glumpo.timing;
    const n = Math.min(x.frames, x.work.length);
    return { frames: x.frames, workMs: x.workMs, sleptMs: x.sleptMs, putMs: x.putMs, puts: x.puts,
             work: Array.from(x.work.subarray(0, n)), slept: Array.from(x.slept.subarray(0, n)) };
  });
  const floor = t.sleptMs / t.frames;
  const period = (t.workMs + t.sleptMs) / t.frames;
  const periods = t.work.map((w, i) => w + t.slept[i]);
  console.log(`frame period in play: ${f(period, 3)} ms mean against emscripten_sleep(10) taking ${f(floor, 3)} ms` +
              ` in the same page: ${f(period / floor, 3)} x (median period ${f(median(periods), 3)} ms,` +
              ` median sleep ${f(median(t.slept), 3)} ms, p99 period ${f(quantile(periods, 0.99), 2)} ms,` +
              ` ${t.frames} frames in ${playSeconds} s); target <= 1.05 x`);
  const work = t.workMs / t.frames * 1000;
  const put = t.putMs / t.frames * 1000;
  console.log(`work of one frame in the page (between two sleeps): ${f(work, 0)} us mean, median` +
              ` ${f(median(t.work) * 1000, 0)} us; of it the canvas (putImageData) ${f(put, 0)} us,` +
              ` the game in wasm ${f(work - put, 0)} us`);

  await page.keyboard.press('p', { delay: 60 });  // the game looks at P once a frame
  await page.waitForTimeout(500);
  const paused = await cpuShare(page, cdp, 10);
  console.log(`main thread while paused: ${f(paused, 2)} % of a core over 10 s; target <= 3 %`);
  await page.keyboard.press('p', { delay: 60 });  // the game looks at P once a frame
  // Unsteered, the muncher soon loses its lives: the game runs to its end.
  const end = Date.now() + 240000;
  while (Date.now() < end) {
    await page.waitForTimeout(1000);
    await sample();
    // The attract screen is back once the yellow title shows again.
    const over = await page.evaluate(() => {
      const fr = Module.glumpo.presentedFrame();
      let n = 0;
      for (let x = 38; x < 479; x++) {
        const j = 4 * (270 * fr.width + x);
        if (fr.data[j] === 255 && fr.data[j + 1] === 255 && fr.data[j + 2] === 0) n++;
      }
      return n > 5;
    });
    if (over) break;
  }
  await sample();
  console.log(`through a whole game: JS heap up to ${f(memory.heap / 1048576, 1)} MiB, wasm memory up to` +
              ` ${f(memory.wasm / 1048576, 1)} MiB`);
  await context.close();
}

// The same game code natively and in wasm (under node, -O2 both): the bot playing half an hour of
// game time through the replay runner, best of three each.
function replays(native, wasm) {
  const script = path.join(root, 'tests/web/scripts/bot-normal.txt');
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-bench-'));
  const time = (command, argv) => {
    let best = Infinity;
    for (let i = 0; i < 3; i++) {
      const t0 = process.hrtime.bigint();
      execFileSync(command, argv.concat([script, '--bot', '--until', '1800000', '--folder', site, '--out', out]));
      best = Math.min(best, Number(process.hrtime.bigint() - t0) / 1e6);
    }
    return best;
  };
  const n = time(native, []);
  const w = time(process.execPath, ['--no-experimental-fetch', wasm]);
  const passes = fs.readFileSync(path.join(out, 'state.jsonl'), 'utf8').split('\n').length - 1;
  fs.rmSync(out, { recursive: true, force: true });
  console.log(`the game's code, native against wasm under node (the replay runner, ${passes} passes):` +
              ` ${f(n, 0)} ms against ${f(w, 0)} ms, ${f(w / n, 2)} x`);
}

const replayAt = args.indexOf('--replays');
if (replayAt >= 0 && !enginesOnly) replays(args[replayAt + 1], args[replayAt + 2]);

// A watch in the page: what a jump back costs (a fresh game replayed unshown from the start) when
// the watch is 1, 10 and 30 minutes in, best of three, and how long the links of ten minutes of
// busy play and of a ten-minute pause are. The recordings come from the native replay tool: the
// bot's games for the jumps; for the links a player who taps arrows every 100 to 400 ms, holding
// each with the keyboard's auto-repeat, and one who pauses for ten minutes.
async function watchFigures(browser, native, address) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-watch-bench-'));
  const record = (script, until, extra = []) => {
    const file = path.join(out, 'run.replay');
    fs.rmSync(file, { force: true });
    execFileSync(native, [script, '--until', String(until), '--folder', site, '--out', out, '--record', file]
      .concat(extra));
    return fs.readFileSync(file);
  };
  const link = (bytes) => '#watch=' + zlib.deflateSync(bytes).toString('base64url');
  const page = await (await browser.newContext({ viewport: { width: 1000, height: 700 } })).newPage();
  const note = () => page.evaluate(() => (document.getElementById('frame-note') || {}).textContent || '');
  const press = (code) => page.evaluate((c) => {
    window.dispatchEvent(new KeyboardEvent('keydown', { code: c, key: c }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: c, key: c }));
  }, code);
  // From the key to the end of the jump it starts: the marks the watch shows (a jump's may come
  // and go within one task, which the page's class would not show), timed as they come.
  await page.context().addInitScript(() => {
    window.glumpoMarks = [];
    const hook = setInterval(() => {
      const r = window.Module && Module.glumpoReplays;
      if (!r || !r.mark) return;
      clearInterval(hook);
      const mark = r.mark;
      r.mark = (text, at, end, speed, state) => {
        window.glumpoMarks.push({ t: performance.now(), seeking: (state & 2) !== 0 });
        mark(text, at, end, speed, state);
      };
    }, 1);
  });
  const jump = (code) => page.evaluate((c) => new Promise((resolve) => {
    const from = window.glumpoMarks.length;
    const t0 = performance.now();
    window.dispatchEvent(new KeyboardEvent('keydown', { code: c, key: c }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: c, key: c }));
    const look = () => {
      const marks = window.glumpoMarks.slice(from);
      const began = marks.findIndex((m) => m.seeking);
      const landed = began < 0 ? null : marks.slice(began).find((m) => !m.seeking);
      if (landed) resolve(landed.t - t0);
      else setTimeout(look, 5);
    };
    look();
  }), code);
  const bot = path.join(root, 'tests/web/scripts/bot-normal.txt');
  const figures = [];
  for (const minutes of [1, 10, 30]) {
    const bytes = record(bot, minutes * 60000 + 30000, ['--bot']);
    let best = Infinity, start = Infinity;
    for (let run = 0; run < 3; run++) {
      const t0 = Date.now();
      await page.goto(address + '?run=' + run + link(bytes));
      await page.waitForFunction(() => /REPLAY/.test((document.getElementById('frame-note') || {}).textContent || ''),
                                 null, { timeout: 120000, polling: 10 });
      start = Math.min(start, Date.now() - t0);
      await press('Space');
      for (let i = 0; i < minutes * 6; i++) await jump('ArrowRight');
      best = Math.min(best, await jump('ArrowLeft'));
    }
    figures.push(`${minutes} min ${f(best, 0)} ms`);
    console.log(`  a watch of ${minutes}:30 (${bytes.length} bytes) starts after ${f(start, 0)} ms ` +
                `(the page's load and the whole recording played unshown once; last: ${await note()})`);
  }
  console.log(`a jump back in the page, best of three: ${figures.join(', ')}; target well under 1 s`);

  // Busy play: the arrows changed every 150 to 600 ms, each held until the next, with the
  // keyboard's auto-repeat (after 660 ms, 25 a second, X's defaults); a coin and a start each minute.
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const arrows = ['left', 'right', 'up', 'down'];
  const lines = [];
  for (let t = 100; t < 600000; t += 60000) lines.push(`${t} down 5`, `${t + 50} up 5`, `${t + 200} down 1`, `${t + 250} up 1`);
  for (let t = 3000; t < 600000;) {
    const key = arrows[Math.floor(random() * 4)];
    const hold = 150 + Math.floor(random() * 450);
    lines.push(`${t} down ${key}`);
    for (let r = 660; r < hold; r += 40) lines.push(`${t + r} down ${key}`);
    lines.push(`${t + hold} up ${key}`);
    t += hold + 1;
  }
  const busyScript = path.join(out, 'busy.txt');
  fs.writeFileSync(busyScript, lines.sort((a, b) => parseInt(a) - parseInt(b)).join('\n') + '\n');
  const busy = record(busyScript, 600000);
  const pauseScript = path.join(out, 'pause.txt');
  fs.writeFileSync(pauseScript, ['100 down 5', '150 up 5', '300 down 1', '350 up 1', '8000 down p', '8100 up p',
                                 '608000 down p', '608100 up p'].join('\n') + '\n');
  const pause = record(pauseScript, 612000);
  for (const [what, bytes] of [['ten minutes of busy play', busy], ['a ten-minute pause', pause]]) {
    const fragment = link(bytes);
    const full = (address + fragment).length;
    console.log(`the link of ${what}: ${bytes.length} bytes of recording, ${fragment.length - 7} characters ` +
                `of deflated base64url, ${full} characters with this address`);
  }
  await page.context().close();
  fs.rmSync(out, { recursive: true, force: true });
}

// A first visit on a slow link (tools/web/throttled-load.mjs), the median of a few.
async function slowLink(browser, address) {
  const loads = [];
  for (let i = 0; i < Math.min(runs, 3); i++) loads.push(await throttledLoad(browser, address));
  const attract = median(loads.map((l) => l.attractMs));
  const maze = median(loads.map((l) => l.mazeAfterStartMs));
  const link = `${kLink.downBitsPerSecond / 1e6} Mbit/s, ${kLink.latencyMs} ms latency, no cache`;
  console.log(`on ${link}: first paint ${f(median(loads.map((l) => l.firstPaintMs)), 0)} ms, the complete ` +
              `attract screen ${f(attract, 0)} ms median of ${loads.length}; target <= 3200 ms`);
  const answered = loads[0].requests.filter((r) => r.connection);
  console.log(`  from make web's own server (tools/web/serve.py): ${answered.length} requests over ` +
              `${new Set(answered.map((r) => r.connection)).size} connections, ` +
              `${answered.filter((r) => r.encoding).length} of them compressed`);
  console.log(`  coin and start pressed as it shows: the maze ${f(maze, 0)} ms later; target <= 1500 ms`);
  const before = loads[0].beforeAttract;
  console.log(`  bytes before the complete attract screen: ${before.reduce((n, r) => n + r.bytes, 0)} in ` +
              before.map((r) => `${r.name} ${r.bytes}`).join(', '));
}

// The options of each engine's run: WebKit's canvas drawn the accelerated way, as players get it
// (the tests draw it by the CPU: engines.mjs's testOptions).
const asPlayed = { chromium: {}, firefox: {}, webkit: { acceleratedCanvas: true } };

// One game in one engine: a coin, a start, `seconds` of play (the muncher unsteered, READY! and
// the deaths between lives not counted); its frames against the sleeps in them. A run whose
// browser dies is started again, five times at most, and says so: WebKitGTK's accelerated canvas,
// drawn through Mesa's GL under Xvfb, kills its web process now and then (engines.mjs).
async function engineFrames(name, address, seconds) {
  for (let attempt = 1; ; attempt++) {
    const engine = await launch(name, asPlayed[name]);
    try {
      const page = await engine.newPage({ width: 800, height: 700 });
      await page.goto(address);
      await page.waitFor(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0, null, 20000);
      await page.press('5');
      await page.press('1');
      await page.waitFor(() => Module.glumpo.timing.frames > 0, null, 15000, 'the first frame of play');
      const canvasBefore = await page.evaluate(() => {
        const t = Module.glumpo.timing;
        t.frames = 0; t.workMs = 0; t.sleptMs = 0; t.putMs = 0; t.puts = 0;
        return { calls: Module.glumpo.draws.calls, ms: Module.glumpo.draws.ms };
      });
      await new Promise((r) => setTimeout(r, seconds * 1000));
      const t = await page.evaluate(() => {
        const x = Module.glumpo.timing;
        return { frames: x.frames, workMs: x.workMs, sleptMs: x.sleptMs, putMs: x.putMs,
                 canvas: { calls: Module.glumpo.draws.calls, ms: Module.glumpo.draws.ms } };
      });
      const calls = t.canvas.calls - canvasBefore.calls;
      return { version: engine.version, attempts: attempt, frames: t.frames,
               period: (t.workMs + t.sleptMs) / t.frames, sleep: t.sleptMs / t.frames,
               work: t.workMs / t.frames, put: t.putMs / t.frames, calls: calls / t.frames,
               callMs: (t.canvas.ms - canvasBefore.ms) / Math.max(1, calls) };
    } catch (e) {
      if (attempt >= 6) throw e;
      console.log(`  (${name}: ${String(e.message).split('\n')[0]}; that run again)`);
    } finally {
      await engine.close();
    }
  }
}

// The three engines side by side, in rounds that rotate their order so that none always runs
// first or last on a machine whose load drifts.
async function engines(address) {
  const seen = Object.fromEntries(engineNames.map((n) => [n, []]));
  for (let r = 0; r < rounds; r++) {
    const order = engineNames.slice(r % engineNames.length).concat(engineNames.slice(0, r % engineNames.length));
    for (const name of order) seen[name].push(await engineFrames(name, address, engineSeconds));
  }
  console.log(`the game's frame in three engines: ${rounds} round${rounds === 1 ? '' : 's'} of ${engineSeconds} s of play` +
              ' each, the engines\' order rotated; WebKit with accelerated canvas drawing, as players get it');
  const columns = [['engine', 24], ['period', 10], ['its sleep', 10], ['period/sleep', 13], ['frames/s', 9],
                   ['over Chromium', 14], ['work', 8], ['in g.put', 9], ['puts/frame', 11], ['per put', 8]];
  const row = (cells) => '  ' + cells.map((c, i) => (i === 0 ? c.padEnd(columns[i][1]) : c.padStart(columns[i][1]))).join(' ');
  console.log(row(columns.map((c) => c[0])));
  for (const name of engineNames) {
    const list = seen[name];
    const m = (key) => median(list.map((x) => x[key]));
    const ratios = list.map((x) => x.period / x.sleep);
    // Frames per second over Chromium's in the same round.
    const speeds = list.map((x, i) => seen.chromium[i].period / x.period);
    const again = list.reduce((n, x) => n + x.attempts - 1, 0);
    console.log(row([list[0].version, f(m('period'), 3) + ' ms', f(m('sleep'), 3) + ' ms', f(median(ratios), 3) + ' x',
                     f(1000 / m('period'), 1), f(median(speeds), 3) + ' x', f(m('work') * 1000, 0) + ' us',
                     f(m('put') * 1000, 0) + ' us', f(m('calls'), 2), f(m('callMs') * 1000, 1) + ' us']) +
                (again ? `  (${again} run${again > 1 ? 's' : ''} started again)` : ''));
    console.log(`      rounds: period/sleep ${ratios.map((x) => f(x, 3)).join(' ')} (target <= 1.03 x),` +
                ` over Chromium ${speeds.map((x) => f(x, 3)).join(' ')}`);
  }
  console.log('  (medians of the rounds. period/sleep: the frame against the 10 ms sleeps in it, that engine\'s own' +
              ' timer in the same page; work: what lies between two sleeps; in g.put: the present\'s share of it;' +
              ' puts: putImageData calls, inside the frame or not)');
}

const copy = probedCopy(site);
const probed = await serve(copy.folder);
try {
  if (!enginesOnly) {
    const browser = await launchChromium();
    const server = await serve(site);
    try {
      console.log(`Chromium ${browser.version()}, headless, on ${server.address}`);
      await slowLink(browser, server.address);
      await startup(browser, server.address);
      await inPlay(browser, server.address);
      if (replayAt >= 0) await watchFigures(browser, args[replayAt + 1], server.address);
    } finally {
      await browser.close();
      server.stop();
    }
  }
  await engines(probed.address);
} finally {
  probed.stop();
  copy.remove();
}
