// The browser build on a network that is not localhost at its best, in headless Chromium: what
// the first visit asks the server for, what the service worker keeps when the server answers
// badly, and a new build deployed while a tab plays. The server is tests/web/test-server.mjs,
// which counts what it sent and misbehaves on request.
//   node network-test.mjs SITE_FOLDER PYTHON
import { launchChromium } from '../../tools/web/harness.mjs';
import { startTestServer } from './test-server.mjs';
import { throttledLoad, kLink } from '../../tools/web/throttled-load.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site, python = 'python3'] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const listingTool = path.resolve(here, '../../tools/web/listing.py');
const workerTemplate = path.resolve(here, '../../platform/web/page/sw.js.in');

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

const copies = [];
function copyOfSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-net-'));
  copies.push(folder);
  fs.cpSync(site, folder, { recursive: true });
  return folder;
}
const listingOf = (folder) => JSON.parse(fs.readFileSync(path.join(folder, 'files.json'), 'utf8'));

function errorsOf(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  return errors;
}

const painted = (page, ms = 20000) => page.waitForFunction(
  () => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0, null, { timeout: ms });

// Waits until the worker of the page's build holds every listed file it can (or 10 s pass);
// returns the names it holds.
async function keptFiles(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const listing = await (await fetch('files.json')).json();
    const cache = await caches.open('glumpo-' + listing.build);
    let names = [];
    for (let i = 0; i < 100; i++) {
      const registration = await navigator.serviceWorker.getRegistration();
      names = (await cache.keys()).map((r) => decodeURIComponent(new URL(r.url).pathname.replace(/^.*?\/(?=[^/]*$)/, '')));
      if (registration && registration.active && !registration.installing) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    return names;
  });
}

// The first visit asks for each listed file once: the worker installs from what the page has
// just downloaded, not from the network again.
async function firstVisit(browser) {
  console.log('-- the first visit');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const errors = errorsOf(page);
  await page.goto(server.address);
  await painted(page);
  const kept = await keptFiles(page);
  await page.waitForTimeout(500);
  const listing = listingOf(folder);
  const names = Object.keys(listing.files);
  const twice = [];
  for (const name of names) {
    const asked = server.requests('/' + name);
    if (asked.length > 1) twice.push(`${name} ${asked.map((e) => e.status + " " + e.dest).join(", ")}`);
  }
  const distinct = names.reduce((sum, n) => sum + listing.files[n], 0);
  // Everything the server sent, the page's address, the listing and the worker included.
  const all = server.log.reduce((sum, e) => sum + e.bytes, 0);
  const extra = fs.statSync(path.join(folder, 'files.json')).size + fs.statSync(path.join(folder, 'sw.js')).size;
  console.log(`     ${server.log.length} requests, ${all} bytes in all for ${distinct + extra} distinct ` +
              `(${(all / (distinct + extra)).toFixed(3)} x); the worker keeps ${kept.length} of ${names.length}`);
  check(twice.length === 0, `each listed file is asked for once ${JSON.stringify(twice)}`);
  check(kept.length >= names.length, `the worker keeps every listed file (${kept.length})`);
  check(all <= 1.1 * (distinct + extra), `the first visit moves at most 1.1 x the distinct bytes (${(all / (distinct + extra)).toFixed(3)} x)`);
  check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  await context.close();
  await server.stop();
}

// Wrong answers at install: an HTML error page with status 200, a body shorter than listed, a
// 404. None is kept; each stays the network's, and a good copy served later is what the page gets.
async function badAnswersAtInstall(browser) {
  console.log('-- bad answers while the worker installs');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  // Files the page itself never asks for at the start, so that only the worker meets the faults.
  const bad = {
    '/glumpo-128.png': { status: 200, body: '<!doctype html><title>Oops</title><p>Something went wrong' },
    '/glumpo-256.png': { status: 200, body: 'short' },
    '/glumpo-64.png': { status: 404, body: 'gone' },
  };
  for (const [p, f] of Object.entries(bad)) server.faults.set(p, f);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  await page.goto(server.address);
  await painted(page);
  const kept = await keptFiles(page);
  for (const p of Object.keys(bad)) {
    check(!kept.includes(p.slice(1)), `${p.slice(1)} answered ${JSON.stringify(bad[p]).slice(0, 40)}…: not kept`);
  }
  check(kept.includes('glumpo.wasm') && kept.includes('glumpo-48.png'), 'the files served well are kept');
  server.faults.clear();
  const got = await page.evaluate(async () => (await fetch('glumpo-128.png')).arrayBuffer().then((b) => b.byteLength));
  check(got === listingOf(folder).files['glumpo-128.png'], `later the good copy comes from the server (${got} bytes)`);
  await context.close();
  await server.stop();
}

// A new build deployed while a tab is paused in a game: a second tab opened then runs the old
// build too, the paused tab keeps its game (no reload); once it has closed, the other tab offers
// the new version, and taking the offer runs it.
async function newBuildWhileAnotherTabPlays(browser) {
  console.log('-- a new build while another tab plays');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const playing = await context.newPage();
  const errors = errorsOf(playing);
  await playing.goto(server.address);
  await painted(playing);
  await keptFiles(playing);
  const oldBuild = await playing.evaluate(() => Module.glumpo.build);
  // Two credits, a game, and the game paused.
  for (const key of ['5', '5', '1']) {
    await playing.keyboard.press(key);
    await playing.waitForTimeout(150);
  }
  // The player's score: it stands still while the game is paused (the ghosts and "1UP" do not).
  const score = () => {
    const d = document.getElementById('screen').getContext('2d').getImageData(60, 24, 150, 24).data;
    let h = 0;
    for (let i = 0; i < d.length; i += 4) h = (h * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) | 0;
    return h;
  };
  await playing.evaluate(`window.glumpoScore = ${score}`);
  const canvasNow = () => playing.evaluate(() => window.glumpoScore());
  // Play is on once the score moves (the muncher eats its first dots).
  const atStart = await canvasNow();
  await playing.waitForFunction((before) => window.glumpoScore() !== before, atStart,
                                { timeout: 15000, polling: 100 });
  // The game pauses on a P that is down when it looks.
  await playing.keyboard.press('p', { delay: 120 });
  await playing.waitForTimeout(400);
  await playing.evaluate(() => { window.glumpoTestMark = 'still this page'; });
  const pausedFrame = await canvasNow();

  await new Promise((r) => setTimeout(r, 1100));  // file dates go by the second
  fs.appendFileSync(path.join(folder, 'how-to-play.html'), '<!-- the next build -->\n');
  execFileSync(python, [listingTool, folder, '--worker', workerTemplate]);
  const newBuild = listingOf(folder).build;

  const other = await context.newPage();
  errorsOf(other).forEach(() => {});
  for (let i = 0; i < 3; i++) {
    await (i === 0 ? other.goto(server.address) : other.reload());
    await painted(other);
    await other.waitForTimeout(1500);  // the new build's worker installs meanwhile
  }
  const waiting = await other.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return Boolean(r && r.waiting);
  });
  check(waiting, 'the new build is installed and waits');
  check(await other.evaluate(() => Module.glumpo.build) === oldBuild, 'a tab opened meanwhile runs the old build too');
  check(await playing.evaluate(() => window.glumpoTestMark) === 'still this page', 'the playing tab was not reloaded');
  check(await canvasNow() === pausedFrame && !(await playing.evaluate(() => Module.glumpo.hasEnded)),
        'the playing tab still holds its paused game');
  await playing.bringToFront();
  await playing.keyboard.press('p', { delay: 120 });
  await playing.waitForFunction((before) => window.glumpoScore() !== before, pausedFrame,
                                { timeout: 5000, polling: 100 }).catch(() => {});
  check(await canvasNow() !== pausedFrame, 'P there resumes that game: the score goes on');

  await playing.close();
  // Alone on the old build now, the other tab offers the new version between games; taken, the
  // new build takes over and the tab reloads once to run it.
  const offered = await other.waitForFunction(() => document.body.classList.contains('update') &&
    getComputedStyle(document.getElementById('update')).display !== 'none', null, { timeout: 8000 })
    .then(() => true, () => false);
  check(offered, `the attract screen offers the new version (${await other.evaluate(() => document.getElementById('update').textContent)})`);
  if (offered) await other.click('#update');
  let now = oldBuild;
  for (let i = 0; i < 40 && now !== newBuild; i++) {
    await other.waitForTimeout(250);
    now = await other.evaluate(() => Module.glumpo.build).catch(() => now);
  }
  check(now === newBuild, `taken, the offer runs the new build (${now})`);
  check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  await context.close();
  await server.stop();
}

// A first visit on a slow link: the times are printed (their targets belong to make web-bench);
// the order is asserted: what the attract screen draws and the first maze come before any other
// maze picture.
async function slowLink(browser) {
  console.log(`-- a first visit at ${kLink.downBitsPerSecond / 1e6} Mbit/s, ${kLink.latencyMs} ms latency`);
  const server = await startTestServer(site);
  const load = await throttledLoad(browser, server.address);
  await server.stop();
  const kb = (n) => Math.round(n / 1024) + ' KB';
  console.log(`     first paint ${Math.round(load.firstPaintMs)} ms, complete attract screen ` +
              `${Math.round(load.attractMs)} ms, the maze ${Math.round(load.mazeAfterStartMs)} ms after coin and start`);
  console.log('     asked for before the complete attract screen: ' +
              load.beforeAttract.map((r) => `${r.name} (${kb(r.bytes)} at ${Math.round(r.startMs)} ms)`).join(', '));
  const firstAsked = (pattern) => {
    const r = load.requests.find((q) => pattern.test(q.name));
    return r ? r.startMs : Infinity;
  };
  const otherMaze = firstAsked(/^level([2-9]|old)\./);
  check(firstAsked(/^glumpopics\.jpg$/) < otherMaze && firstAsked(/^level1\.jpg$/) < otherMaze,
        'the sprite sheet and the first maze are asked for before any other maze picture');
}

// Files that fail the program: the wasm missing, the listing stalled. The page says in words
// which file did not come, and its button loads the page again.
async function programFilesFail(browser) {
  console.log('-- the program\'s own files fail');
  const server = await startTestServer(site);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const errors = errorsOf(page);
  const failure = async (ms, p = page) => {
    await p.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: ms })
      .catch(() => {});
    return p.evaluate(() => document.body.classList.contains('failed') &&
      getComputedStyle(document.getElementById('failed')).display !== 'none' &&
      getComputedStyle(document.getElementById('loading')).display === 'none'
      ? document.getElementById('failed').innerText : null);
  };
  server.faults.set('/glumpo.wasm', { status: 404, body: 'gone' });
  await page.goto(server.address);
  let text = await failure(10000);
  check(text && /glumpo\.wasm/.test(text) && /404/.test(text) && /Try again/.test(text),
        `the wasm missing: the page says so, with a button (${JSON.stringify(text)})`);
  check(errors.some((e) => /glumpo\.wasm/.test(e)), 'the console names the wasm');
  server.faults.clear();
  await page.click('#failed button');
  await painted(page, 10000).catch(() => {});
  check(await page.evaluate(() => Module.glumpo.firstPaintMs > 0 && !document.body.classList.contains('failed')),
        'its button loads the page again, and the game starts');

  await context.close();

  // A fresh visit (the one before has a worker that keeps the listing).
  const again = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page2 = await again.newPage();
  server.faults.set('/files.json', { stallAfter: 10 });
  const t0 = Date.now();
  await page2.goto(server.address);
  text = await failure(20000, page2);
  console.log(`     a stalled listing is given up after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  check(text && /files\.json/.test(text) && /no bytes came/.test(text), `the listing stalled: the page says so (${JSON.stringify(text)})`);
  await again.close();
  await server.stop();
}

// Files the game can do without: a stalled icon lets start-up go on, as an absent one does; a maze
// picture with 200 MB behind it is read no further than its listed length.
async function artworkFails(browser) {
  console.log('-- artwork that stalls or never ends');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  const listed = listingOf(folder).files['level2.jpg'];
  server.faults.set('/glumpo-32.png', { stallAfter: 0 });
  server.faults.set('/level2.jpg', { endless: 200 * 1024 * 1024 });
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  const t0 = Date.now();
  await page.goto(server.address);
  const started = await painted(page, 15000).then(() => true, () => false);
  console.log(`     with the icon stalled the attract screen shows after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  check(started, 'a stalled icon: start-up goes on without it');
  check(warnings.some((w) => /glumpo-32\.png refused: no bytes came/.test(w)), 'the console says the icon was refused, and why');
  for (let i = 0; i < 100 && !warnings.some((w) => /level2\.jpg refused/.test(w)); i++) await page.waitForTimeout(100);
  await page.waitForTimeout(500);
  // Each reader (the page's, and the worker's once it installs) stops; what the server could
  // still write went into the connection's buffers, which the browser no longer reads.
  const sent = Math.max(...server.requests('/level2.jpg').map((e) => e.bytes));
  console.log(`     the 200 MB maze picture: at most ${sent} bytes sent to one reader for ${listed} listed ` +
              `(${server.requests('/level2.jpg').map((e) => e.bytes).join(', ')})`);
  check(warnings.some((w) => /level2\.jpg refused: it is longer than/.test(w)), 'the console says the oversized maze picture was refused, and why');
  // The read-ahead is what the connection buffers on loopback, a few MB.
  check(sent <= listed + 16 * 1024 * 1024, 'no more than the listed length and the connection\'s read-ahead was sent');
  await context.close();
  await server.stop();
}

// Answers of the listed length with the wrong bytes (a flipped run in the middle). The wasm: the
// page asks once more past its cache, then names it and why; once the server is right, a reload
// recovers although the browser's cache held the bad copy (revalidated, a 304 keeps it). A maze
// picture: left out with a word on the console, never kept by the worker, and the good copy is
// what a reload gets.
async function poisonedFiles(browser) {
  console.log('-- answers of the right length with the wrong bytes');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  server.faults.set('/glumpo.wasm', { poison: true });
  await page.goto(server.address);
  await page.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: 15000 }).catch(() => {});
  const text = await page.evaluate(() => (document.body.classList.contains('failed')
    ? document.getElementById('failed').innerText : null));
  check(text && /glumpo\.wasm/.test(text) && /its bytes are not the listed ones/.test(text),
        `a poisoned wasm: the page names it and why (${JSON.stringify(text)})`);
  const asked = server.requests('/glumpo.wasm');
  check(asked.length >= 2 && asked.some((e) => /no-cache/.test(e.cache)),
        `its second try asks past the browser's cache (${asked.map((e) => e.status + ' ' + (e.cache || '-')).join(', ')})`);
  server.faults.clear();
  let from = server.log.length;
  await page.reload();
  const recovered = await painted(page, 15000).then(() => true, () => false);
  console.log('     the reload asked for the wasm: ' +
              server.requests('/glumpo.wasm', from).map((e) => e.status + ' ' + (e.cache || '-')).join(', '));
  check(recovered && !(await page.evaluate(() => document.body.classList.contains('failed'))),
        'once the server is right, a reload starts the game');
  await context.close();

  // The program's script: its tag carries its digest, and the browser runs no other bytes.
  const scripted = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page1 = await scripted.newPage();
  server.faults.set('/glumpo.js', { poison: true });
  await page1.goto(server.address);
  await page1.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: 15000 }).catch(() => {});
  const said = await page1.evaluate(() => (document.body.classList.contains('failed')
    ? document.getElementById('failed').innerText : null));
  check(said && /glumpo\.js/.test(said) && /not the listed ones/.test(said),
        `a poisoned glumpo.js is not run: the page names it (${JSON.stringify(said)})`);
  server.faults.clear();
  await scripted.close();

  const second = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page2 = await second.newPage();
  page2.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  server.faults.set('/level1.jpg', { poison: true });
  await page2.goto(server.address);
  await painted(page2);
  const kept = await keptFiles(page2);
  for (let i = 0; i < 50 && !warnings.some((w) => /level1\.jpg refused/.test(w)); i++) await page2.waitForTimeout(100);
  check(warnings.some((w) => /level1\.jpg refused: its bytes are not the listed ones/.test(w)),
        'a poisoned maze picture: the console says which and why');
  check(!kept.includes('level1.jpg') && kept.includes('glumpo.wasm'), 'the worker does not keep it, and keeps the rest');
  server.faults.clear();
  warnings.length = 0;
  from = server.log.length;
  await page2.reload();
  await painted(page2);
  await page2.waitForTimeout(3000);  // the later stages come after the first paint
  const listed = listingOf(folder).files['level1.jpg'];
  const after = server.requests('/level1.jpg', from);
  console.log('     the reload asked for the picture: ' + after.map((e) => e.status + ' ' + e.bytes + ' ' + (e.cache || '-')).join(', '));
  check(after.some((e) => e.status === 200 && e.bytes === listed) && !warnings.some((w) => /level1\.jpg/.test(w)),
        'once the server is right, a reload gets the good picture');
  await second.close();
  await server.stop();
}

// A script that never finishes coming: the page gives it up after its deadline and says which.
// A replay to watch that stalls, or that declares more bytes than a replay can have: refused with
// the real figures, the long one before its body is read.
async function deadlines(browser) {
  console.log('-- scripts and replays that stall or are too long');
  const folder = copyOfSite();
  const huge = 50 * 1024 * 1024;
  fs.writeFileSync(path.join(folder, 'huge.replay'), '');
  fs.truncateSync(path.join(folder, 'huge.replay'), huge);
  fs.writeFileSync(path.join(folder, 'stalled.replay'), Buffer.alloc(4096, 0x47));
  const server = await startTestServer(folder);
  server.faults.set('/glumpo.js', { stallAfter: 1000 });
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const t0 = Date.now();
  await page.goto(server.address, { waitUntil: 'commit' });
  await page.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: 40000 }).catch(() => {});
  const said = await page.evaluate(() => (document.body.classList.contains('failed')
    ? document.getElementById('failed').innerText : null));
  console.log(`     a stalled glumpo.js is given up after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  check(said && /glumpo\.js/.test(said) && /has not come in \d+ s/.test(said),
        `a stalled glumpo.js: the page says so (${JSON.stringify(said)})`);
  server.faults.clear();
  await context.close();

  const note = async (query) => {
    const watcher = await browser.newContext({ viewport: { width: 800, height: 700 } });
    const p = await watcher.newPage();
    const began = Date.now();
    await p.goto(server.address + query, { waitUntil: 'commit' });
    await p.waitForFunction(() => /could not be fetched/.test((document.getElementById('replay-note') || {}).textContent || ''),
                            null, { timeout: 30000 }).catch(() => {});
    const text = await p.evaluate(() => (document.getElementById('replay-note') || {}).textContent || null);
    await watcher.close();
    return { text, seconds: (Date.now() - began) / 1000 };
  };
  server.faults.set('/stalled.replay', { stallAfter: 100 });
  const stalled = await note('?watch=stalled.replay');
  console.log(`     a stalled replay is given up after ${stalled.seconds.toFixed(1)} s`);
  check(/could not be fetched: no bytes came for \d+ s/.test(stalled.text || ''), `a stalled ?watch= is said so (${stalled.text})`);
  const from = server.log.length;
  const long = await note('?watch=huge.replay');
  const sent = server.requests('/huge.replay', from).map((e) => e.bytes);
  console.log(`     the ${huge}-byte replay: ${sent.join(', ')} bytes sent`);
  check(new RegExp(`could not be fetched: it is ${huge} bytes long, and a replay is at most \\d+`).test(long.text || ''),
        `an oversized ?watch= is refused with its figures (${long.text})`);
  check(sent.length > 0 && Math.max(...sent) < huge / 2, 'refused at its declared length, before its body came whole');
  await server.stop();
}

// A new build deployed while a lone tab plays: it is offered once that game is over (the tab asks
// for it then), never during the game, and taken it runs.
async function newBuildWhileALoneTabPlays(browser) {
  console.log('-- a new build while a lone tab plays');
  const folder = copyOfSite();
  const server = await startTestServer(folder);
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const errors = errorsOf(page);
  await page.goto(server.address);
  await painted(page);
  await keptFiles(page);
  const oldBuild = await page.evaluate(() => Module.glumpo.build);
  for (const key of ['5', '1']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
  await page.waitForFunction(() => Module.glumpo.awake, null, { timeout: 10000 });
  await new Promise((r) => setTimeout(r, 1100));  // file dates go by the second
  fs.appendFileSync(path.join(folder, 'how-to-play.html'), '<!-- the next build -->\n');
  execFileSync(python, [listingTool, folder, '--worker', workerTemplate]);
  const newBuild = listingOf(folder).build;
  // Left alone, the game ends by itself; meanwhile the offer must not show.
  let offeredInPlay = false;
  const t0 = Date.now();
  while (await page.evaluate(() => Module.glumpo.awake) && Date.now() - t0 < 200000) {
    offeredInPlay = offeredInPlay || await page.evaluate(() => document.body.classList.contains('update'));
    await page.waitForTimeout(250);
  }
  const over = Date.now();
  console.log(`     the game ended after ${((over - t0) / 1000).toFixed(1)} s`);
  check(!offeredInPlay, 'no offer while the game is on');
  const offered = await page.waitForFunction(() => document.body.classList.contains('update') &&
    getComputedStyle(document.getElementById('update')).display !== 'none', null, { timeout: 20000 })
    .then(() => true, () => false);
  console.log(`     offered ${((Date.now() - over) / 1000).toFixed(1)} s after the game over`);
  check(offered, 'after its game over the lone tab offers the new version');
  // Taken once it stands still to be clicked (the game-over screens come and go under it).
  let taken = !offered;
  for (let i = 0; i < 5 && !taken; i++) {
    taken = await page.click('#update', { timeout: 3000 }).then(() => true, (e) => {
      console.log('     not clicked yet: ' + e.message.split('\n').slice(0, 12).join(' / '));
      return false;
    });
  }
  let now = oldBuild;
  for (let i = 0; i < 40 && now !== newBuild; i++) {
    await page.waitForTimeout(250);
    now = await page.evaluate(() => Module.glumpo.build).catch(() => now);
  }
  check(now === newBuild, `taken, the offer runs the new build (${now})`);
  check(errors.length === 0, `no console error ${JSON.stringify(errors)}`);
  await context.close();
  await server.stop();
}

const browser = await launchChromium();
try {
  await poisonedFiles(browser);
  await deadlines(browser);
  await programFilesFail(browser);
  await artworkFails(browser);
  await slowLink(browser);
  await firstVisit(browser);
  await badAnswersAtInstall(browser);
  await newBuildWhileAnotherTabPlays(browser);
  await newBuildWhileALoneTabPlays(browser);
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  for (const c of copies) fs.rmSync(c, { recursive: true, force: true });
}
console.log(failures === 0 ? 'network: all checks passed' : `network: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
