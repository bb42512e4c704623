// The page as a player meets it, in one engine (Chromium, Firefox ESR or WebKitGTK, through
// tools/web/engines.mjs): the attract screen without a page error, a coin, a start, steering, the
// focus hold, pause and Esc; offline after one visit (the server stopped); a game played to its
// end, saved, played by the native replay tool and watched from the site and from a chosen file;
// touch, and a first visit on a slow link, where the engine's driver can give them (a skip line
// names each test an engine cannot run).
//   node engines-test.mjs ENGINE SITE_FOLDER PYTHON NATIVE_REPLAY_TOOL [--only NAME,...]
// --only runs only the named parts: play, offline, touch, slow-link, replays.
import { launch, testOptions } from '../../tools/web/engines.mjs';
import { probedCopy } from '../../tools/web/harness.mjs';
import { kLink } from '../../tools/web/throttled-load.mjs';
import { startTestServer } from './test-server.mjs';
import { installProbes } from './frame-probes.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const argv = process.argv.slice(2);
const onlyAt = argv.indexOf('--only');
const only = onlyAt >= 0 ? new Set(argv.splice(onlyAt, 2)[1].split(',')) : null;
const [engineName, site, python = 'python3', tool] = argv;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}
const skip = (what, why) => console.log(`skip ${what}: ${why}`);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// A wait that ended without its answer: why, and none.
const said = (e) => {
  console.log('     (' + e.message + ')');
  return null;
};

// Waits for `test` (run in Node) to give something truthy within `ms`; checks that it did.
async function until(what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test().catch(() => null);
    if (value || Date.now() > end) return check(Boolean(value), what) ? value : null;
    await sleep(50);
  }
}

const probe = (page, fn, ...args) => page.evaluate((a) => probe[a[0]](...a[1]), [fn, args]);
const ready = (page) => probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0).then((n) => n > 100);
const credits = (page) => probe(page, 'countExact', 301, 557, 450, 582, 255, 255, 255);
const errorsOf = (page) => page.evaluate(() => window.glumpoSeen.errors);
// With GLUMPO_SHOTS=DIR, the page as it shows now in DIR/ENGINE-WHAT.png, to look at.
async function shot(page, engine, what) {
  if (process.env.GLUMPO_SHOTS) await page.screenshot(path.join(process.env.GLUMPO_SHOTS, `${engine.name}-${what}.png`));
}
const failedRequests = (server) => server.log.filter((e) => e.status >= 400).map((e) => `${e.path} ${e.status}`);

// A page of the site at its start: the first paint, then the attract screen's yellow title.
async function open(engine, address, size) {
  const page = await engine.newPage(size);
  await page.goto(address);
  await page.waitFor(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0, null, 20000,
                     'the first paint').catch(async (e) => {
    const seen = await page.evaluate(() => window.glumpoSeen && window.glumpoSeen.errors).catch(() => null);
    throw new Error(`${e.message}; the page reported ${JSON.stringify(seen)}`);
  });
  await page.evaluate(installProbes);
  await page.waitFor(() => probe.countExact(38, 256, 479, 285, 255, 255, 0) > 20, null, 10000, 'the attract screen');
  return page;
}

async function muncherSetsOffLeft(page) {
  return until('in play the muncher sets off to the left', async () => {
    const m = await probe(page, 'muncher');
    return m && m.x < 240 ? m : null;
  }, 9000);
}

async function play(engine) {
  console.log('-- the attract screen, a coin, a start, steering, the focus hold, pause, Esc');
  const server = await startTestServer(copy.folder);
  const page = await open(engine, server.address, { width: 800, height: 700 });
  try {
    check(await page.title() === 'Glumpo', `the page's title is the window's caption (${await page.title()})`);
    await until('the canvas shows the attract screen the game presented',
                async () => await probe(page, 'canvasMismatch') === 0, 2000);
    check(!(await page.evaluate(() => Module.glumpo.sound())).started, 'before the first key no audio has started');
    await shot(page, engine, 'attract');

    const before = await credits(page);
    await page.press('5');
    await until('5 inserts a coin: the credit count changes', async () => await credits(page) !== before, 2000);
    const coin = await page.evaluate(() => Module.glumpo.sound());
    check(coin.started && coin.clips === 1 && coin.playing, `the coin's clip plays ${JSON.stringify(coin)}`);
    await page.press('1');
    await until('1 starts a game: "READY!" shows over the maze', async () =>
      await ready(page) && await probe(page, 'lit') > 50000, 4000);
    await until('the canvas shows the frame the game presented',
                async () => await probe(page, 'canvasMismatch') === 0, 2000);

    const left = await muncherSetsOffLeft(page);
    await page.down('ArrowRight');
    const turned = await until('holding the right arrow turns the muncher to the right', async () => {
      const m = await probe(page, 'muncher');
      return left && m && m.x > left.x + 24 && Math.abs(m.y - left.y) < 8 ? m : null;
    }, 2000);
    await page.up('ArrowRight');
    if (left && turned) console.log(`     (from x ${left.x} to x ${turned.x} on row ${turned.y})`);
    await shot(page, engine, 'play');

    // The page losing its focus holds the game, dimmed; the focus back lets it go on.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await sleep(300);
    const held = await probe(page, 'canvasDigest');
    await sleep(1000);
    check(await probe(page, 'canvasDigest') === held &&
          /brightness/.test(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).filter)),
          'without the focus the game holds, its last frame dimmed');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await until('with the focus back the game goes on', async () => await probe(page, 'canvasDigest') !== held &&
      await page.evaluate(() => getComputedStyle(document.getElementById('screen')).filter) === 'none', 2000);

    await page.press('p');
    await sleep(300);
    const paused = await probe(page, 'canvasDigest');
    await sleep(2000);
    check(await probe(page, 'canvasDigest') === paused, 'P pauses: the canvas is the same 2 s later');
    await page.press('p');
    await until('P again resumes the game', async () => await probe(page, 'canvasDigest') !== paused, 2000);

    await page.press('Escape');
    await until('Esc ends the program and the page says how to start again', () => page.evaluate(() =>
      document.body.classList.contains('ended') &&
      /Reload the page/.test(document.getElementById('ended').textContent)), 3000);
    const errors = await errorsOf(page);
    check(errors.length === 0, `no console error or uncaught exception ${JSON.stringify(errors)}`);
    check(failedRequests(server).length === 0, `no failed request ${JSON.stringify(failedRequests(server))}`);
  } finally {
    await page.close();
    await server.stop();
  }
}

// After one visit the service worker has kept the build: with the server stopped, a reload plays.
async function offline(engine) {
  console.log('-- offline after one visit');
  const server = await startTestServer(copy.folder);
  const page = await open(engine, server.address, { width: 800, height: 700 });
  try {
    const kept = await page.waitFor(async () => {
      const listing = await (await fetch('files.json')).json();
      const registration = await navigator.serviceWorker.getRegistration();
      const cache = await caches.open('glumpo-' + listing.build);
      const n = (await cache.keys()).length;
      return registration && registration.active && n >= Object.keys(listing.files).length ? n : 0;
    }, null, 15000, 'the kept build').catch(() => 0);
    check(kept > 20, `the service worker keeps the build (${kept} files)`);
    await server.stop();
    await page.reload();
    const loaded = await page.waitFor(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0, null,
                                      10000).catch(() => false);
    check(loaded, 'with the server stopped, the reloaded page draws the attract screen');
    if (loaded) {
      await page.evaluate(installProbes);
      await page.press('5');
      await page.press('1');
      await until('offline, coin and start bring the maze and "READY!"', async () =>
        await ready(page) && await probe(page, 'lit') > 50000, 5000);
    }
    const errors = await errorsOf(page);
    check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  } finally {
    await page.close();
    await server.stop();
  }
}

// The cabinet's keys as buttons under the frame, and a swipe on the frame to steer.
async function touch(plain) {
  console.log('-- a phone, 360 x 740, touch only');
  // A run of its own: Firefox shows a touch screen to every page of a run started with one.
  const engine = await launch(plain.name, { ...testOptions[plain.name], touch: true });
  const server = await startTestServer(copy.folder);
  const page = await open(engine, server.address, { width: 360, height: 740, touch: true });
  const centre = (key) => page.evaluate((k) => {
    const r = document.querySelector(`#touch button[data-key="${k}"]`).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, key);
  const tap = async (at, ms = 120) => {
    await page.touch('start', [at]);
    await sleep(ms);
    await page.touch('end', []);
  };
  try {
    check(await page.evaluate(() => document.querySelectorAll('#touch button').length === 6 &&
                                    document.body.classList.contains('touch')), 'six touch buttons show');
    const before = await credits(page);
    await tap(await centre('k5'));
    await until('the coin button inserts a coin', async () => await credits(page) !== before, 2000);
    check((await page.evaluate(() => Module.glumpo.sound())).started, 'audio has started with the first tap');
    await tap(await centre('k1'));
    await until('the one-player button starts a game: "READY!" shows', () => ready(page), 4000);
    await shot(page, engine, 'phone');
    const left = await muncherSetsOffLeft(page);
    const c = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.touch('start', [c]);
    for (let i = 1; i <= 8; i++) {
      await sleep(20);
      await page.touch('move', [{ x: c.x + 70 * i / 8, y: c.y }]);
    }
    await page.touch('end', []);
    await until('a swipe to the right turns the muncher to the right', async () => {
      const m = await probe(page, 'muncher');
      return left && m && m.x > left.x + 40 ? m : null;
    }, 3000);
    await tap(await centre('kP'), 1);  // far shorter than a frame: the button holds it long enough
    await sleep(300);
    const paused = await probe(page, 'canvasDigest');
    await sleep(2000);
    check(await probe(page, 'canvasDigest') === paused, 'a short tap of the pause button pauses the game');
    const errors = await errorsOf(page);
    check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  } finally {
    await page.close();
    await engine.close();
    await server.stop();
  }
}

// A first visit on a slow link: the attract screen complete ("CREDIT" and the keys drawn), then
// coin and start bring the maze.
async function slowLink(engine) {
  console.log(`-- a first visit on ${kLink.downBitsPerSecond / 1e6} Mbit/s with ${kLink.latencyMs} ms latency`);
  const server = await startTestServer(copy.folder);
  const page = await engine.newPage({ width: 800, height: 700 });
  try {
    await page.throttle(kLink);
    const t0 = Date.now();
    await page.goto(server.address);
    const complete = () => page.evaluate(() => {
      const c = document.getElementById('screen');
      if (!document.body.classList.contains('running')) return false;
      const lit = (x, y, w, h) => {
        const d = c.getContext('2d').getImageData(x, y, w, h).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2] > 150;
        return n;
      };
      return lit(300, 555, 160, 26) > 150 && lit(40, 582, 440, 16) > 400;
    });
    await until('the complete attract screen shows', complete, 30000);
    console.log(`     (after ${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    await page.evaluate(installProbes);
    await page.press('5');
    await page.press('1');
    await until('coin and start bring the maze', async () => await probe(page, 'lit') > 50000, 15000);
    const errors = await errorsOf(page);
    check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  } finally {
    await page.close();
    await server.stop();
  }
}

// The message a watch ends with, in the page or in the watch over it; null until it shows.
function noteOf(inFrame) {
  const doc = inFrame ? (document.getElementById('replay-watch') || {}).contentDocument : document;
  const n = doc && doc.getElementById('replay-note');
  return n && !n.hidden ? n.textContent : null;
}
function watchedRows(inFrame) {
  const w = inFrame ? document.getElementById('replay-watch').contentWindow : window;
  const f = w.Module.glumpo.presentedFrame();
  return Array.from(f.data.subarray(4 * f.width * 4, 4 * f.width * 53)).join(',');
}

// A game played with real keys to its end, saved, checked by the native replay tool, and watched
// twice at once: from the site (?watch=) and from a file chosen with "Watch a replay".
async function replays(engine) {
  console.log('-- a game played to its end, saved, watched');
  const server = await startTestServer(copy.folder);
  const live = await open(engine, server.address, { width: 800, height: 700 });
  const file = path.join(copy.folder, 'game.replay');
  const native = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-native-'));
  let fromSite = null;
  try {
    for (const key of ['s', 's', '5', '1']) {
      await live.press(key);
      await sleep(100);
    }
    const t0 = Date.now();
    await live.waitFor(() => !document.getElementById('replay-save').hidden, null, 200000, 'Save replay');
    const rows = await probe(live, 'scoreRows');
    const last = await live.evaluate(() => document.getElementById('replay-last').textContent);
    console.log(`     (the game took ${((Date.now() - t0) / 1000).toFixed(1)} s; ${last})`);
    const saved = await live.download('#replay-save');
    check(/^glumpo-\d{8}-\d{4}\.replay$/.test(saved.name),
          `Save replay gives glumpo-YYYYMMDD-HHMM.replay (${saved.name}, ${saved.bytes.length} bytes, ${saved.how})`);
    fs.writeFileSync(file, saved.bytes);
    let summary;
    try {
      summary = execFileSync(tool, [file, '--out', native, '--folder', site], { encoding: 'utf8' }).trim();
    } catch (e) {
      summary = `status ${e.status}: ${e.stderr}`;
    }
    const score = (last.match(/score (\d+)/) || [])[1];
    check(score !== undefined && new RegExp(`^players 1, scores ${score},`).test(summary) && !/ended early/.test(summary),
          `the native replay tool plays it to the score the page showed (${last}; ${summary})`);

    fromSite = await engine.newPage({ width: 800, height: 700 });
    await fromSite.goto(server.address + '?watch=game.replay');
    await live.chooseFile('#replay-file', file);
    const [siteNote, fileNote] = await Promise.all([
      fromSite.waitFor(noteOf, false, 200000, 'the watch from the site').catch(said),
      live.waitFor(noteOf, true, 200000, 'the watch of the chosen file').catch(said),
    ]);
    await shot(fromSite, engine, 'watched');
    const title = await fromSite.title();
    check(title === 'Glumpo (replay)', `the watch's title says it is a replay (${title})`);
    check(/The replay has ended/.test(siteNote || ''), `?watch= plays it to its end (${siteNote})`);
    check(siteNote && await fromSite.evaluate(watchedRows, false) === rows,
          '?watch= ends on the score rows the live game showed');
    check(/The replay has ended/.test(fileNote || ''), `the chosen file plays over the page to its end (${fileNote})`);
    check(fileNote && await live.evaluate(watchedRows, true) === rows,
          'the chosen file ends on the score rows the live game showed');
    const back = await live.evaluate(() => {
      const frame = document.getElementById('replay-watch');
      const b = [...frame.contentDocument.querySelectorAll('#replay-note button')]
        .find((e) => /Back to the game/.test(e.textContent));
      const f = frame.getBoundingClientRect(), r = b.getBoundingClientRect();
      return { x: f.left + r.left + r.width / 2, y: f.top + r.top + r.height / 2 };
    });
    await live.click(back.x, back.y);
    await until('"Back to the game" closes the watch',
                () => live.evaluate(() => !document.getElementById('replay-watch')), 3000);
    const errors = (await errorsOf(live)).concat(await errorsOf(fromSite));
    check(errors.length === 0, `no console error or uncaught exception ${JSON.stringify(errors)}`);
    check(failedRequests(server).length === 0, `no failed request ${JSON.stringify(failedRequests(server))}`);
  } finally {
    if (fromSite) await fromSite.close();
    await live.close();
    await server.stop();
    fs.rmSync(native, { recursive: true, force: true });
  }
}

// The parts in their order: the name --only knows, and what an engine must be able to do for one.
const parts = [
  { name: 'play', run: play },
  { name: 'offline', run: offline },
  { name: 'touch', needs: 'touch', what: 'a phone, 360 x 740, touch only', run: touch },
  { name: 'slow-link', needs: 'throttle', what: 'a first visit on a slow link', run: slowLink },
  { name: 'replays', run: replays },
];
const copy = probedCopy(site, python);
let engine = null;
try {
  engine = await launch(engineName, testOptions[engineName]);
  console.log(`${engine.version}, through ${engine.driver}`);
  for (const part of parts.filter((p) => !only || only.has(p.name))) {
    if (part.needs && !engine.can[part.needs]) skip(part.what, engine.cannot[part.needs]);
    else await part.run(engine);
  }
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  if (engine) await engine.close();
  copy.remove();
}
console.log(failures === 0 ? `${engineName}: all checks passed` : `${engineName}: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
