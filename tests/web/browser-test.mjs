// The browser build in a real headless Chromium (Debian's, driven by playwright-core): the attract
// screen, a game start, steering, pause, the help link at two sizes, Esc, a cut clip's fade, and
// the files: absent ones behave as on the desktop, a listed one that is not served gives no
// picture. The canvas is compared with the frame the game presented and with known pixels, never
// with stored screenshots.
//   node browser-test.mjs SITE_FOLDER PYTHON
import { serve as serveWith, launchChromium } from '../../tools/web/harness.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// With --checked, the assertion build's folder: the cases that cross every kind of wait the
// game has (start-up, play, pause, touch, a game to its end and Esc).
const checked = process.argv.includes('--checked');
const [site, python = 'python3'] = process.argv.slice(2).filter((a) => a !== '--checked');
const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web');
const serve = (folder) => serveWith(folder, python);
const frame = { w: 527, h: 600 };

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// A copy of the served folder without some files; relisted, they are absent as on the desktop,
// not relisted, they are listed but not served.
const copies = [];
function siteWithout(names, relist) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-site-'));
  copies.push(folder);
  fs.cpSync(site, folder, { recursive: true });
  for (const n of names) fs.rmSync(path.join(folder, n));
  if (relist) execFileSync(python, [path.join(tools, 'listing.py'), folder]);
  return folder;
}

// A browser context whose pages get the test probes (tools/web/probes.js) before their own scripts,
// after `before` (a script that takes something away, say) if given.
async function newContext(browser, options, before) {
  const context = await browser.newContext(options);
  if (before) await context.addInitScript(before);
  await context.addInitScript({ path: path.join(tools, 'probes.js') });
  return context;
}

// What the page did that a clean run never does.
function watch(page) {
  const seen = { errors: [], failed: [], requests: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.errors.push(m.text() + ' @ ' + (m.location().url || ''));
  });
  page.on('pageerror', (e) => seen.errors.push('uncaught: ' + e.message + ' ' +
    String(e.stack || '').split('\n').slice(1, 4).map((l) => l.trim()).join(' ')));
  page.on('requestfailed', (r) => seen.failed.push(r.url() + ' ' + (r.failure() || {}).errorText));
  page.on('request', (r) => seen.requests.push(r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400) seen.failed.push(r.url() + ' ' + r.status());
  });
  return seen;
}

// Helpers inside the page, reading the game's presented frame and the canvas.
function installProbes() {
  const g = Module.glumpo;
  const canvas = document.getElementById('screen');
  const pixel = (f, x, y) => {
    const i = 4 * (y * f.width + x);
    return [f.data[i], f.data[i + 1], f.data[i + 2]];
  };
  window.probe = {
    // Pixels where the canvas shows something other than the game's last frame, now.
    mismatchNow() {
      const f = g.presentedFrame();
      if (!f) return -1;
      const c = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let n = 0;
      for (let i = 0; i < f.data.length; i += 4) {
        if (c[i] !== f.data[i] || c[i + 1] !== f.data[i + 1] || c[i + 2] !== f.data[i + 2]) n++;
      }
      return n;
    },
    // The same once the page has drawn what was presented (at its next animation frame).
    async canvasMismatch() {
      await g.settled();
      return probe.mismatchNow();
    },
    countExact(x0, y0, x1, y1, r, gr, b) {
      const f = g.presentedFrame();
      let n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        const p = pixel(f, x, y);
        if (p[0] === r && p[1] === gr && p[2] === b) n++;
      }
      return n;
    },
    // Pixels of a maze picture: neither black nor the field's own navy.
    lit() {
      const f = g.presentedFrame();
      let n = 0;
      for (let y = 60; y < 555; y++) for (let x = 38; x < 486; x++) {
        const p = pixel(f, x, y);
        if (p[0] + p[1] + p[2] > 30 && !(p[0] < 16 && p[1] < 16 && p[2] > 112 && p[2] < 144)) n++;
      }
      return n;
    },
    // The muncher's place: the middle of the yellow on the play field (nothing else there is
    // yellow once "READY!" has gone); null while it cannot be seen.
    muncher() {
      const f = g.presentedFrame();
      let n = 0, sx = 0, sy = 0;
      for (let y = 60; y < 555; y++) for (let x = 38; x < 486; x++) {
        const p = pixel(f, x, y);
        if (p[0] >= 200 && p[1] >= 200 && p[2] <= 80) { n++; sx += x; sy += y; }
      }
      return n < 40 ? null : { x: Math.round(sx / n), y: Math.round(sy / n) };
    },
    // The title label's pixels, to compare two titles.
    title() {
      const f = g.presentedFrame();
      let s = '';
      for (let y = 256; y < 285; y++) for (let x = 38; x < 479; x++) s += pixel(f, x, y)[0] > 128 ? '#' : '.';
      return s;
    },
    shown() {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height,
               smooth: canvas.classList.contains('smooth'),
               rendering: getComputedStyle(canvas).imageRendering };
    },
  };
}

async function open(browser, address, viewport, before) {
  const context = await newContext(browser, { viewport }, before);
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0,
                             null, { timeout: 20000 }).catch((e) => {
    throw new Error(`no first paint; the page reported ${JSON.stringify(seen.errors)}: ${e.message}`);
  });
  await page.evaluate(installProbes);
  // The attract screen is up once its yellow title shows.
  await page.waitForFunction(() => probe.countExact(38, 256, 479, 285, 255, 255, 0) > 20, null,
                             { timeout: 10000 });
  return { context, page, seen };
}

const probe = (page, fn, ...args) => page.evaluate(([f, a]) => probe[f](...a), [fn, args]);

async function until(page, what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value || Date.now() > end) return check(Boolean(value), what) ? value : null;
    await page.waitForTimeout(50);
  }
}

// A click at a frame point, wherever the canvas is shown and at whatever size.
async function clickFrame(page, x, y) {
  const s = await probe(page, 'shown');
  await page.mouse.click(s.left + (x + 0.5) * s.width / frame.w, s.top + (y + 0.5) * s.height / frame.h);
}

// The help page served with the browser build names only keys the page has: the game's keys, F11
// and Esc (F10 and Alt+Enter are the desktop window's).
async function helpNamesThePagesKeys(page) {
  const text = await page.evaluate(async () => (await fetch('how-to-play.html')).text());
  const named = [...text.matchAll(/<kbd>([^<]+)<\/kbd>/g)].map((m) => m[1]);
  const pageKeys = new Set(['5', '1', '2', 'P', 'S', 'E', 'M', 'F11', 'Esc']);
  const foreign = named.filter((k) => !pageKeys.has(k));
  check(named.length > 0 && foreign.length === 0 && !/F10|Alt/.test(text),
        `the help page names only the page's keys (${[...new Set(named)].join(' ')}${foreign.length ? '; not: ' + foreign.join(' ') : ''})`);
}

async function helpOpensOnClick(page, context, size) {
  const popup = context.waitForEvent('page', { timeout: 5000 }).catch(() => null);
  await clickFrame(page, 261, 303);  // the middle of the credits line
  const help = await popup;
  if (help) await help.waitForLoadState().catch(() => {});
  check(help && /\/how-to-play\.html$/.test(help.url()), `a click on the help line at ${size} opens the help page in a new tab (${help && help.url()})`);
  if (help) await help.close();
}

async function screenshotOfCanvas(page) {
  return page.locator('#screen').screenshot();
}

async function fullGame(browser, address) {
  console.log('-- the whole folder');
  const { context, page, seen } = await open(browser, address, { width: 1100, height: 1300 });
  let s = await probe(page, 'shown');
  check(s.width === 2 * frame.w && s.height === 2 * frame.h && !s.smooth && s.rendering === 'pixelated',
        `1100 x 1300: the frame shows at 2x, pixels sharp (${s.width} x ${s.height}, ${s.rendering})`);
  check(await probe(page, 'canvasMismatch') === 0, 'the canvas shows the attract screen the game presented');
  const enhancedTitle = await probe(page, 'title');
  check(await page.title() === 'Glumpo', `the page's title is the window's caption (${await page.title()})`);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('touch')).display === 'none' &&
                                  !document.body.classList.contains('touch')),
        'with a mouse and a keyboard no touch control shows');
  const silent = await page.evaluate(() => Module.glumpo.sound());
  check(!silent.started, 'before the first key or click no audio has started');

  await helpNamesThePagesKeys(page);
  await helpOpensOnClick(page, context, '2x');
  await page.setViewportSize({ width: 400, height: 450 });
  await page.waitForTimeout(100);
  s = await probe(page, 'shown');
  check(s.height === 450 && s.smooth && s.rendering === 'auto',
        `400 x 450: the frame is scaled down smoothly to fit (${Math.round(s.width)} x ${s.height}, ${s.rendering})`);
  await helpOpensOnClick(page, context, 'a size below 1x');
  // Room for 1.33x: the frame stays at 1x rather than blur to fill the page.
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.waitForTimeout(100);
  s = await probe(page, 'shown');
  check(s.width === frame.w && s.height === frame.h && !s.smooth && s.rendering === 'pixelated',
        `1280 x 800: the frame shows at 1x, pixels sharp (${Math.round(s.width)} x ${s.height}, ${s.rendering})`);
  await page.setViewportSize({ width: 1100, height: 1300 });
  await page.waitForTimeout(100);

  await page.keyboard.press('e');
  await page.waitForTimeout(200);
  const classicTitle = await probe(page, 'title');
  check(classicTitle !== enhancedTitle, 'E switches the title to the classic look');
  await page.keyboard.press('e');
  await page.waitForTimeout(200);
  check(await probe(page, 'title') === enhancedTitle, 'E again gives the enhanced title back');

  // Full screen: the page's button and F11; there the browser keeps Esc for leaving it.
  await page.click('#fullscreen');
  await page.waitForTimeout(300);
  check(await page.evaluate(() => Boolean(document.fullscreenElement)), 'the full-screen button enters full screen');
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  check(!(await page.evaluate(() => document.body.classList.contains('ended'))), 'in full screen Esc does not end the game');
  await page.keyboard.press('F11');
  await page.waitForTimeout(300);
  check(!(await page.evaluate(() => Boolean(document.fullscreenElement))), 'F11 leaves full screen');

  await page.keyboard.press('5');
  await page.waitForTimeout(100);
  const coin = await page.evaluate(() => Module.glumpo.sound());
  check(coin.started && coin.clips === 1 && coin.playing, `the coin's clip plays once audio has started ${JSON.stringify(coin)}`);
  // M cuts off the clip that plays and mutes: the next coin plays nothing; M again, and it sounds.
  await page.keyboard.press('m');
  await page.waitForTimeout(50);
  check(!(await page.evaluate(() => Module.glumpo.sound())).playing, 'M cuts off the coin\'s clip at once');
  await page.keyboard.press('5');
  await page.waitForTimeout(100);
  check(!(await page.evaluate(() => Module.glumpo.sound())).playing, 'M mutes: a coin then plays no clip');
  await page.keyboard.press('m');
  await page.keyboard.press('5');
  await page.waitForTimeout(100);
  check((await page.evaluate(() => Module.glumpo.sound())).playing, 'M again: the next coin sounds');
  await page.keyboard.press('1');
  await until(page, '5 then 1: "READY!" shows over the maze', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100 && await probe(page, 'lit') > 50000, 4000);
  check(await probe(page, 'canvasMismatch') === 0, 'the canvas shows the frame the game presented');
  // The page fetches what the listing's stages name, and nothing of the game's by a name of its own.
  const stages = await page.evaluate(() => Module.glumpo.stages);
  const staged = stages.flat();
  check(stages.length === 3 && staged.includes('glumpopics.jpg') &&
        staged.every((n) => seen.requests.some((u) => u.endsWith('/' + n))),
        `every file of the listing's stages has been fetched ${JSON.stringify(stages)}`);
  const start = await probe(page, 'muncher');
  check(start && Math.abs(start.x - 262) <= 16, `the muncher waits at its start (${JSON.stringify(start)})`);

  // Play begins when "READY!" stops blinking; untouched, the muncher sets off to the left.
  const left = await until(page, 'in play the muncher sets off to the left', async () => {
    const m = await probe(page, 'muncher');
    return m && m.x < 240 ? m : null;
  }, 9000);
  check(await page.evaluate(() => document.getElementById('screen').style.cursor) === 'none',
        'in play the pointer is hidden over the canvas');
  await page.keyboard.down('ArrowRight');
  const turned = await until(page, 'holding the right arrow turns the muncher to the right', async () => {
    const m = await probe(page, 'muncher');
    return left && m && m.x > left.x + 24 && Math.abs(m.y - left.y) < 8 ? m : null;
  }, 2000);
  await page.keyboard.up('ArrowRight');
  if (left && turned) console.log(`     (from x ${left.x} to x ${turned.x} on row ${turned.y})`);
  await presentsInPlay(page);

  // The page losing its focus holds the game, dimmed; the focus back lets it go on.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await page.waitForTimeout(300);
  const heldA = await screenshotOfCanvas(page);
  await page.waitForTimeout(1000);
  check(heldA.equals(await screenshotOfCanvas(page)) &&
        /brightness/.test(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).filter)),
        'without the focus the game holds, its last frame dimmed');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await page.waitForTimeout(500);
  check(!heldA.equals(await screenshotOfCanvas(page)) &&
        await page.evaluate(() => getComputedStyle(document.getElementById('screen')).filter) === 'none',
        'with the focus back the game goes on');

  const wakeLocks = () => page.evaluate(() => Module.glumpo.wakeLocks());
  check(await wakeLocks() === 1, 'in play the page holds one screen wake lock');
  await page.keyboard.press('p', { delay: 60 });
  await page.waitForTimeout(300);
  const pausedA = await screenshotOfCanvas(page);
  await page.waitForTimeout(2000);
  const pausedB = await screenshotOfCanvas(page);
  check(pausedA.equals(pausedB), 'P pauses: two screenshots 2 s apart are identical');
  check(await probe(page, 'canvasMismatch') === 0, 'paused, the canvas shows the frame the game presented');
  check(await wakeLocks() === 0 && await page.evaluate(() => Module.glumpo.awake),
        'paused, the page lets the screen sleep and the game still counts as on');
  await page.keyboard.press('p', { delay: 60 });
  await page.waitForTimeout(600);
  check(!(await screenshotOfCanvas(page)).equals(pausedB), 'P again resumes the game');
  check(await wakeLocks() === 1, 'resumed, the page holds its wake lock again');

  await page.keyboard.press('Escape');
  await until(page, 'Esc ends the program and the page says how to start again', async () =>
    page.evaluate(() => document.body.classList.contains('ended') &&
      getComputedStyle(document.getElementById('ended')).display !== 'none' &&
      /Reload the page/.test(document.getElementById('ended').textContent)), 3000);

  check(seen.errors.length === 0, `no console error or uncaught exception ${JSON.stringify(seen.errors)}`);
  check(seen.failed.length === 0, `no failed request ${JSON.stringify(seen.failed)}`);
  await context.close();
  return { enhancedTitle, classicTitle };
}

// In play the game presents every 10 ms; the canvas gets the union of what changed once per
// animation frame, in the animation frame's callback, never inside the game's frame; and whenever
// that draw is done the canvas shows the game's last frame, whatever came in between. (Fewer
// draws than presents depends on the machine's pace; behindAnotherTab holds a long burst to one.)
async function presentsInPlay(page) {
  const r = await page.evaluate(async () => {
    const g = Module.glumpo;
    g.draws.list.length = 0;
    const outside = g.draws.outsideFrames, presents = g.timing.puts;
    const mismatches = [];
    for (let i = 0; i < 15; i++) {
      await new Promise((resolve) => setTimeout(resolve, 23 + 7 * i));
      await g.settled();
      mismatches.push(probe.mismatchNow());
    }
    const perFrame = new Map();
    for (const d of g.draws.list) perFrame.set(d.frame, (perFrame.get(d.frame) || 0) + 1);
    return { presents: g.timing.puts - presents, draws: g.draws.list.length, frames: perFrame.size,
             outside: g.draws.outsideFrames - outside, most: Math.max(0, ...perFrame.values()), mismatches };
  });
  console.log(`     ${r.presents} presents, ${r.draws} draws in ${r.frames} animation frames`);
  check(r.draws > 0 && r.outside === 0 && r.most === 1 && r.draws <= r.presents,
        `in play the canvas is drawn once per animation frame at most, never outside one (${JSON.stringify(r)})`);
  check(r.mismatches.every((n) => n === 0), 'each time it has drawn, the canvas shows the game\'s last frame');
}

// Behind another tab of its window the page gets few animation frames or none (headless Chromium
// still gives one now and then; a hidden page gets none), and draws only in those, however often
// the game presents; back in front, its first draw shows the game's last frame.
async function behindAnotherTab(browser, address) {
  console.log('-- behind another tab');
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 });
  const cdp = await context.newCDPSession(page);
  const { targetInfo } = await cdp.send('Target.getTargetInfo');
  const tabs = await browser.newBrowserCDPSession();
  const count = () => page.evaluate(() => ({ draws: Module.glumpo.draws.list.length, presents: Module.glumpo.timing.puts,
                                              outside: Module.glumpo.draws.outsideFrames }));
  await page.evaluate(() => { Module.glumpo.draws.list.length = 0; });
  const front = await count();
  const { targetId } = await tabs.send('Target.createTarget', { url: 'about:blank', newWindow: false,
                                                                 browserContextId: targetInfo.browserContextId });
  await page.waitForTimeout(300);
  const a = await count();
  await page.waitForTimeout(1500);
  const b = await count();
  await tabs.send('Target.activateTarget', { targetId: targetInfo.targetId });
  await tabs.send('Target.closeTarget', { targetId });
  const mismatch = await probe(page, 'canvasMismatch');
  console.log(`     in front ${front.draws} draws; behind, 1.5 s: ${b.draws - a.draws} draws, ${b.presents - a.presents} presents`);
  check(b.presents - a.presents >= 5 && 3 * (b.draws - a.draws) <= b.presents - a.presents && b.outside === front.outside,
        'behind another tab the game presents and the page draws only in the few animation frames it gets');
  check(mismatch === 0, 'back in front the canvas shows the game\'s last frame');
  check(seen.errors.length === 0, `no console error ${JSON.stringify(seen.errors)}`);
  await context.close();
}

async function withoutLevel1(browser, address, titles) {
  console.log('-- a folder without Level1.jpg');
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 });
  check(await probe(page, 'title') === titles.classicTitle, 'the title reads as the classic one ("GLUMPO CLASSIC")');
  await page.keyboard.press('e');
  await page.waitForTimeout(200);
  check(await probe(page, 'title') === titles.classicTitle, 'E does nothing without Level1.jpg');
  check(!seen.requests.some((u) => /level1\.jpg$/i.test(u)), 'the server is never asked for the absent file');
  check(seen.errors.length === 0 && seen.failed.length === 0,
        `no console error or failed request ${JSON.stringify(seen.errors.concat(seen.failed))}`);
  await context.close();
}

async function listedNotServed(browser, address, titles) {
  console.log('-- a folder that lists level1.jpg but does not serve it');
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 });
  check(await probe(page, 'title') === titles.enhancedTitle, 'the title is the enhanced one (the file is listed)');
  await page.keyboard.press('5');
  await page.waitForTimeout(100);
  await page.keyboard.press('1');
  await until(page, '"READY!" shows over a field without its picture', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100 && await probe(page, 'lit') < 20000, 4000);
  check(await probe(page, 'canvasMismatch') === 0, 'the canvas shows the frame the game presented');
  const uncaught = seen.errors.filter((e) => e.startsWith('uncaught'));
  const others = seen.errors.filter((e) => !/level1\.jpg$/.test(e));
  check(uncaught.length === 0, `no uncaught exception ${JSON.stringify(uncaught)}`);
  check(others.length === 0, `no console error but the deliberate 404 ${JSON.stringify(others)}`);
  check(seen.failed.length >= 1 && seen.failed.every((f) => /level1\.jpg 404$/.test(f)),
        `the only failed request is the deliberate one ${JSON.stringify(seen.failed)}`);
  await context.close();
}

// A controller, through the Gamepad API: Back inserts a coin, Start starts, the D-pad and the stick
// steer.
async function controller(browser, address) {
  console.log('-- a controller');
  const context = await newContext(browser, { viewport: { width: 800, height: 700 } });
  await context.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.fakePad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons,
                       axes: [0, 0, 0, 0] };
    navigator.getGamepads = () => [window.fakePad];
    // As a browser does once the pad has been used.
    window.addEventListener('load', () => window.dispatchEvent(new Event('gamepadconnected')));
  });
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  await page.evaluate(installProbes);
  const tap = async (button) => {
    await page.evaluate((b) => { fakePad.buttons[b].pressed = true; }, button);
    await page.waitForTimeout(150);
    await page.evaluate((b) => { fakePad.buttons[b].pressed = false; }, button);
    await page.waitForTimeout(150);
  };
  const credits = () => probe(page, 'countExact', 301, 557, 450, 582, 255, 255, 255);
  const before = await credits();
  await tap(8);  // Back: a coin
  check(await credits() !== before, 'Back inserts a coin (the credit count changes)');
  await tap(9);  // Start: one player
  await until(page, 'Start starts a game: "READY!" shows', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100, 4000);
  const left = await until(page, 'in play the muncher sets off to the left', async () => {
    const m = await probe(page, 'muncher');
    return m && m.x < 240 ? m : null;
  }, 9000);
  await page.evaluate(() => { fakePad.buttons[15].pressed = true; });  // D-pad right
  const right = await until(page, 'holding the D-pad right turns the muncher to the right', async () => {
    const m = await probe(page, 'muncher');
    return left && m && m.x > left.x + 24 ? m : null;
  }, 2000);
  // The stick's raw axis, far out of range as a broken pad may give it: the game's one
  // translation (StickValue) clamps it to a full push to the left.
  await page.evaluate(() => {
    fakePad.buttons[15].pressed = false;
    fakePad.axes[0] = -7.5;
  });
  await until(page, 'the stick pushed left (axis -7.5) turns the muncher to the left', async () => {
    const m = await probe(page, 'muncher');
    return right && m && m.x < right.x - 24 ? m : null;
  }, 2000);
  check(seen.errors.length === 0 && seen.failed.length === 0,
        `no console error or failed request ${JSON.stringify(seen.errors.concat(seen.failed))}`);
  await context.close();
}

// What the oldest engines of the baseline lack, taken away before the page's scripts run.
const takenAway = {
  offscreenCanvas: () => {
    delete window.OffscreenCanvas;
    delete window.OffscreenCanvasRenderingContext2D;
  },
  fontBoundingBox: () => {
    delete TextMetrics.prototype.fontBoundingBoxAscent;
    delete TextMetrics.prototype.fontBoundingBoxDescent;
  },
};

// The page from its start to "READY!" over the maze: what its text and pictures gave the game
// (each distinct line measured and drawn, each picture, hashed), and whether the canvas then shows
// the presented frame.
async function throughAStart(browser, address, before) {
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 }, before);
  await page.keyboard.press('5');
  await page.waitForTimeout(100);
  await page.keyboard.press('1');
  await until(page, '5 then 1: "READY!" shows over the maze', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100 && await probe(page, 'lit') > 50000, 4000);
  const made = await page.evaluate(() => ({ text: [...new Set(Module.glumpo.made.text)].sort(),
                                            pictures: [...new Set(Module.glumpo.made.pictures)].sort() }));
  const mismatch = await probe(page, 'canvasMismatch');
  await context.close();
  return { made, mismatch, problems: seen.errors.concat(seen.failed) };
}

// Without OffscreenCanvas (Safari before 16.4) and without fontBoundingBox* (Firefox before 116)
// the page draws every label and picture exactly as with them.
async function olderEngines(browser, address) {
  console.log('-- what older engines lack, taken away');
  const reference = await throughAStart(browser, address, null);
  const cases = [
    ['without OffscreenCanvas', takenAway.offscreenCanvas],
    ['without fontBoundingBox*', takenAway.fontBoundingBox],
    ['without either', () => {
      delete window.OffscreenCanvas;
      delete TextMetrics.prototype.fontBoundingBoxAscent;
      delete TextMetrics.prototype.fontBoundingBoxDescent;
    }],
  ];
  for (const [what, before] of cases) {
    const run = await throughAStart(browser, address, before);
    const differ = (key) => run.made[key].filter((x) => !reference.made[key].includes(x))
      .concat(reference.made[key].filter((x) => !run.made[key].includes(x)));
    const text = differ('text'), pictures = differ('pictures');
    check(reference.made.text.length > 20 && reference.made.pictures.length >= 2 &&
          text.length === 0 && pictures.length === 0,
          `${what}: every text line and picture exactly as with it (${run.made.text.length} lines, ` +
          `${run.made.pictures.length} pictures${text.length + pictures.length ? '; differ: ' + JSON.stringify(text.concat(pictures).slice(0, 6)) : ''})`);
    check(run.mismatch === 0 && run.problems.length === 0,
          `${what}: the canvas shows the presented frame, no page error (${run.mismatch}, ${JSON.stringify(run.problems)})`);
  }
}

// Whatever stops the program before it runs is told in the failure box, with what failed and the
// browser's own words, never left at "Loading Glumpo…".
async function failedStarts(browser, address) {
  console.log('-- starts that fail say why');
  const folder = siteWithout([], false);
  const wasm = path.join(folder, 'glumpo.wasm');
  fs.writeFileSync(wasm, Buffer.alloc(fs.statSync(wasm).size, 0x2a));  // the listed length, no wasm
  for (const copy of ['.gz', '.br']) fs.rmSync(wasm + copy, { force: true });  // no compressed copy of the real one
  // Listed anew, so that these are the listed bytes: what fails is the compile, not the digest.
  execFileSync(python, [path.join(tools, 'listing.py'), folder]);
  const noWasm = await serve(folder);
  servers.push(noWasm);
  const cases = [
    ['WebAssembly missing', address, () => { delete window.WebAssembly; }, /the program failed \(.*wasm/i],
    ['a class glumpo.js needs as it loads missing', address, () => { window.MessageChannel = undefined; },
     /glumpo\.js failed at line \d+ \(TypeError: .*MessageChannel/],
    ['a program that does not compile', noWasm.address, null, /glumpo\.wasm failed \(CompileError: /],
    ['an error thrown as the page fetches the first files', address, () => {
      window.glumpoProbes = (g) => {
        g.fileSize = () => { throw new RangeError('a fault of the test'); };
      };
    }, /glumpo\.js failed \(RangeError: a fault of the test\)/],
    ['an error thrown inside the program as it starts', address, () => {
      window.glumpoProbes = (g) => {
        g.measureText = () => { throw new RangeError('a fault of the test'); };
      };
    }, /glumpo\.js failed \(RangeError: a fault of the test\)/],
  ];
  for (const [what, at, before, said] of cases) {
    const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
    if (before) await context.addInitScript(before);
    const page = await context.newPage();
    await page.goto(at);
    await page.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: 10000 })
      .catch(() => {});
    const shown = await page.evaluate(() => (document.body.classList.contains('failed') &&
      getComputedStyle(document.getElementById('loading')).display === 'none'
      ? document.getElementById('failed').innerText : null));
    check(Boolean(shown) && /could not start in this browser/.test(shown) && said.test(shown) && /Try again/.test(shown),
          `${what}: the page says what failed, in the browser's words (${JSON.stringify(shown)})`);
    await context.close();
  }
}

// Touches of a real duration through the DevTools protocol, as a finger gives them.
async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async tap(x, y, ms = 120) {
      await touch('touchStart', [{ x, y }]);
      await page.waitForTimeout(ms);
      await touch('touchEnd', []);
    },
    async swipe(x, y, dx, dy, ms = 160) {
      await touch('touchStart', [{ x, y }]);
      for (let i = 1; i <= 8; i++) {
        await page.waitForTimeout(ms / 8);
        await touch('touchMove', [{ x: x + dx * i / 8, y: y + dy * i / 8 }]);
      }
      await touch('touchEnd', []);
    },
  };
}

async function buttonCentre(page, key) {
  return page.evaluate((k) => {
    const r = document.querySelector(`#touch button[data-key="${k}"]`).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, key);
}

async function touchLayout(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    const t = document.getElementById('touch').getBoundingClientRect();
    return { canvas: { x: c.left, y: c.top, w: c.width, h: c.height }, controls: { y: t.top, h: t.height },
             buttons: document.querySelectorAll('#touch button').length,
             page: { w: innerWidth, h: innerHeight, scrollH: document.documentElement.scrollHeight } };
  });
}

// A phone held upright: the frame across the width, the cabinet's keys under it.
async function phone(browser, address, docs) {
  const { width, height } = { width: 360, height: 740 };
  console.log(`-- a phone, ${width} x ${height}, touch only`);
  const context = await newContext(browser, { viewport: { width, height }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 2 });
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  await page.evaluate(installProbes);
  const l = await touchLayout(page);
  check(l.buttons === 6 && l.controls.h > 0, `six touch buttons show (${l.buttons})`);
  check(Math.round(l.canvas.w) === width && l.canvas.y + l.canvas.h <= l.controls.y + 0.5 &&
        l.page.scrollH <= height,
        `the frame fills the width above the buttons, nothing to scroll (${JSON.stringify(l)})`);
  const f = await finger(page);
  const credits = () => probe(page, 'countExact', 301, 557, 450, 582, 255, 255, 255);
  const before = await credits();
  const coin = await buttonCentre(page, 'k5');
  await f.tap(coin.x, coin.y);
  await page.waitForTimeout(100);
  check(await credits() !== before, 'the coin button inserts a coin');
  const sound = await page.evaluate(() => Module.glumpo.sound());
  check(sound.started && sound.state === 'running' && sound.starts.length === 1,
        `after the first tap audio runs, the coin's clip started on it (${JSON.stringify(sound)})`);
  const one = await buttonCentre(page, 'k1');
  await f.tap(one.x, one.y);
  await until(page, 'the one-player button starts a game: "READY!" shows over the maze', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100, 4000);
  if (docs) await page.screenshot({ path: path.join(docs, `touch-${width}x${height}.png`), scale: 'css' });
  const left = await until(page, 'in play the muncher sets off to the left', async () => {
    const m = await probe(page, 'muncher');
    return m && m.x < 240 ? m : null;
  }, 9000);
  const c = l.canvas;
  await f.swipe(c.x + c.w / 2, c.y + c.h / 2, 70, 0);
  await until(page, 'a swipe to the right turns the muncher to the right, and it keeps going', async () => {
    const m = await probe(page, 'muncher');
    return left && m && m.x > left.x + 40 ? m : null;
  }, 3000);
  const pause = await buttonCentre(page, 'kP');
  await f.tap(pause.x, pause.y, 1);  // far shorter than a frame: the button holds it long enough
  await page.waitForTimeout(300);
  const a = await screenshotOfCanvas(page);
  await page.waitForTimeout(2000);
  check(a.equals(await screenshotOfCanvas(page)), 'a short tap of the pause button pauses the game');
  check(seen.errors.length === 0 && seen.failed.length === 0,
        `no console error or failed request ${JSON.stringify(seen.errors.concat(seen.failed))}`);
  await context.close();
}

// The other phone size, for its screenshot and its layout.
async function widerPhone(browser, address, docs) {
  const { width, height } = { width: 412, height: 915 };
  const context = await newContext(browser, { viewport: { width, height }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  await page.evaluate(installProbes);
  const l = await touchLayout(page);
  check(Math.round(l.canvas.w) === width && l.canvas.y + l.canvas.h <= l.controls.y + 0.5 &&
        l.page.scrollH <= height, `${width} x ${height}: the frame fills the width above the buttons (${JSON.stringify(l)})`);
  if (docs) {
    const f = await finger(page);
    for (const key of ['k5', 'k1']) {
      const b = await buttonCentre(page, key);
      await f.tap(b.x, b.y);
    }
    await page.waitForFunction(() => probe.countExact(178, 324, 347, 357, 255, 255, 0) > 100);
    await page.screenshot({ path: path.join(docs, `touch-${width}x${height}.png`), scale: 'css' });
  }
  await context.close();
}

// Unsteered at insane speed, the muncher soon loses its lives: one game from its coin to the
// attract screen again, through every death and "READY!" between.
async function gameToItsEnd(browser, address) {
  console.log('-- a game to its end');
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 });
  for (const key of ['s', 's', '5', '1']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(100);
  }
  await until(page, 'the game starts: "READY!" shows', async () =>
    await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100, 4000);
  const t0 = Date.now();
  // The title row is yellow across its width again: more than the muncher could ever cover.
  await until(page, 'the game runs to its end and the attract screen is back', async () =>
    await probe(page, 'countExact', 38, 270, 479, 271, 255, 255, 0) > 60, 200000);
  console.log(`     (the game took ${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  check(seen.errors.length === 0 && seen.failed.length === 0,
        `no console error or failed request ${JSON.stringify(seen.errors.concat(seen.failed))}`);
  await context.close();
}

// After one visit the service worker has kept the build: offline, a reload still plays.
async function offline(browser, address) {
  console.log('-- offline after one visit');
  const context = await newContext(browser, { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const listing = await (await fetch('files.json')).json();
    const names = Object.keys(listing.files);
    const cache = await caches.open('glumpo-' + listing.build);
    for (let i = 0; i < 100; i++) {  // the worker caches the build before it takes over
      const keys = await cache.keys();
      if (keys.length >= names.length) return keys.length;
      await new Promise((r) => setTimeout(r, 100));
    }
    return (await cache.keys()).length;
  });
  check(kept > 20, `the service worker keeps the build (${kept} files)`);
  // Chromium's own judgement; a test browser's private profile is the one thing it may hold against it.
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  const against = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
  check(against.length === 0 && manifestErrors.length === 0,
        `the page can be installed: its manifest and worker pass ${JSON.stringify(against.concat(manifestErrors))}`);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0, null,
                             { timeout: 10000 }).catch(() => {});
  const loaded = await page.evaluate(() => Boolean(window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0));
  check(loaded, 'offline, the reloaded page draws the attract screen');
  if (loaded) {
    await page.evaluate(installProbes);
    const f = await finger(page);
    for (const key of ['k5', 'k1']) {
      const b = await buttonCentre(page, key);
      await f.tap(b.x, b.y);
    }
    await until(page, 'offline, coin and start bring the maze and "READY!"', async () =>
      await probe(page, 'countExact', 178, 324, 347, 357, 255, 255, 0) > 100 && await probe(page, 'lit') > 50000, 5000);
  }
  check(seen.errors.length === 0, `no console error ${JSON.stringify(seen.errors)}`);
  await context.close();
}

// A new build replaces the kept one whole: after a visit to one build the folder is rebuilt (one
// file changed, listed anew); the next start finds the new build, the one after runs it from a
// cache of its own, and the old cache is gone.
async function newBuild(browser) {
  console.log('-- a new build after a visit');
  const folder = siteWithout([], false);
  const server = await serve(folder);
  servers.push(server);
  const context = await newContext(browser, { viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const seen = watch(page);
  const state = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return { build: Module.glumpo.build, caches: (await caches.keys()).sort() };
  });
  await page.goto(server.address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  const first = await state();
  // The server dates files by the second, and a worker script of the same date counts as unchanged.
  await page.waitForTimeout(1100);
  const help = path.join(folder, 'how-to-play.html');
  fs.appendFileSync(help, '<!-- the next build -->\n');
  execFileSync(python, [path.join(tools, 'listing.py'), folder, '--worker',
                        path.join(tools, '../../platform/web/page/sw.js.in')]);
  const next = JSON.parse(fs.readFileSync(path.join(folder, 'files.json'), 'utf8')).build;
  let now = first;
  for (let i = 0; i < 8 && now.build !== next; i++) {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
    await page.waitForTimeout(1500);  // the worker of the new build caches it meanwhile
    now = await state().catch(() => now);  // the page may be reloading itself to run it
  }
  check(first.caches.length === 1 && first.caches[0] === 'glumpo-' + first.build,
        `the first visit keeps its build in a cache of its own ${JSON.stringify(first)}`);
  check(now.build === next && now.caches.length === 1 && now.caches[0] === 'glumpo-' + next,
        `a later start runs the new build from its own cache, the old one gone ${JSON.stringify(now)}`);
  const text = await page.evaluate(async () => (await fetch('how-to-play.html')).text());
  check(text.includes('the next build'), 'the new build\'s files are the ones served from the cache');
  check(seen.errors.length === 0, `no console error ${JSON.stringify(seen.errors)}`);
  await context.close();
}

// A cut clip fades out beneath the next one instead of stopping dead, which would click. The
// page's audio context is made an offline one, so that what the page plays can be rendered and
// read; two clips of a held level with smooth edges (as in the desktop's playback test) go through
// the page's own play and silence: a clip cut by another, by itself and by a silence. No two
// neighbouring samples of the render lie further apart than 1/32 of full scale (a clip stopped
// dead steps by its whole level); the clip that cuts starts at once, as it sounds alone, and
// 3 ms after each cut the cut clip is gone and its source has ended.
async function cutClipsFade(browser, address) {
  console.log('-- a cut clip fades out');
  const offline = (rate) => {
    const Offline = window.OfflineAudioContext;
    window.AudioContext = function () {
      window.offlineSound = new Offline(1, rate, rate);  // a second of it
      return window.offlineSound;
    };
  };
  const { context, page, seen } = await open(browser, address, { width: 800, height: 700 },
                                             { content: `(${offline})(48000);` });
  await page.keyboard.press('Shift');  // a gesture the game ignores: the context, no clip
  await page.waitForTimeout(100);
  const r = await page.evaluate(async () => {
    const g = Module.glumpo, audio = window.offlineSound;
    if (!audio) return { error: 'no audio context' };
    // 22050 Hz, 8 bits, mono: a held level (+ or -) with 20 ms cosine edges.
    const kRate = 22050, kLevel = 47;
    const samples = (frames, sign) => Array.from({ length: frames }, (_, i) => {
      const edge = kRate / 50, inside = Math.min(i, frames - 1 - i);
      const rise = inside >= edge ? 1 : 0.5 - 0.5 * Math.cos(Math.PI * inside / edge);
      return Math.round(128 + sign * kLevel * rise);
    });
    const wave = (data) => {
      const bytes = new Uint8Array(44 + data.length + (data.length & 1));
      const v = new DataView(bytes.buffer);
      const tag = (at, t) => { for (let i = 0; i < 4; ++i) bytes[at + i] = t.charCodeAt(i); };
      tag(0, 'RIFF'); v.setUint32(4, bytes.length - 8, true); tag(8, 'WAVE');
      tag(12, 'fmt '); v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true);
      v.setUint32(24, kRate, true); v.setUint32(28, kRate, true); v.setUint16(32, 1, true);
      v.setUint16(34, 8, true); tag(36, 'data'); v.setUint32(40, data.length, true);
      bytes.set(data, 44);
      const ptr = _malloc(bytes.length);
      HEAPU8.set(bytes, ptr);
      return { ptr, length: bytes.length };
    };
    const longData = samples(2 * kRate, 1), otherData = samples(kRate / 5, -1);
    const long = wave(longData), other = wave(otherData);
    const cuts = [];
    const at = (t, what) => audio.suspend(t).then(() => {
      cuts.push(Math.round(audio.currentTime * audio.sampleRate));
      what();
      audio.resume();
    });
    g.play(long.ptr, long.length);
    at(0.15, () => g.play(other.ptr, other.length));  // cut by another clip
    at(0.45, () => g.play(long.ptr, long.length));    // nothing to cut: the other has ended
    at(0.6, () => g.play(long.ptr, long.length));     // cut by itself
    at(0.8, () => g.silence());                       // cut by a silence
    const out = (await audio.startRendering()).getChannelData(0);
    await new Promise((resolve) => setTimeout(resolve, 200));  // for the sources' ended events
    const s = g.sound();
    // The other clip and the long one, each alone from its start, as references.
    const alone = async (data) => {
      const c = new OfflineAudioContext(1, audio.length, audio.sampleRate);
      const b = new AudioBuffer({ length: data.length, numberOfChannels: 1, sampleRate: kRate });
      b.copyToChannel(Float32Array.from(data, (x) => (x - 128) / 128), 0);
      const s = c.createBufferSource();
      s.buffer = b;
      s.connect(c.destination);
      s.start();
      return (await c.startRendering()).getChannelData(0);
    };
    const refOther = await alone(otherData), refLong = await alone(longData);
    let steepest = 0, where = 0;
    for (let i = 1; i < out.length; ++i) {
      const d = Math.abs(out[i] - out[i - 1]);
      if (d > steepest) { steepest = d; where = i; }
    }
    // After a cut and its fade (and a render quantum to spare) only the new clip is heard.
    const settle = Math.ceil(0.003 * audio.sampleRate) + 128;
    const differ = (from, to, ref, start) => {
      let most = 0;
      for (let i = from; i < to; ++i) most = Math.max(most, Math.abs(out[i] - (ref ? ref[i - start] : 0)));
      return most;
    };
    const [c1, c2, c3, c4] = cuts;
    return {
      cuts, rate: audio.sampleRate, steepest, where,
      levels: cuts.map((c) => out[c - 1]),                       // what each cut cut
      afterOther: differ(c1 + settle, c2, refOther, c1),         // the other, alone
      afterItself: differ(c3 + settle, c4, refLong, c3),         // the long clip anew, alone
      afterSilence: differ(c4 + settle, out.length, null, 0),    // nothing
      asked: s.asked.length, starts: s.starts.length,
      ended: s.starts.filter((x) => x.endedAt > 0).length, playing: s.playing,
    };
  });
  const level = 47 / 128;
  check(r.cuts && r.cuts.length === 4 && r.asked === 4 && r.starts === 4,
        `four clips asked for and started, the render's four moments reached ` +
        `(${r.error || `${r.asked} asked, ${r.starts} started, cuts at ${JSON.stringify(r.cuts)}`})`);
  if (r.cuts && r.cuts.length === 4) {
    const cutAt = [r.levels[0], r.levels[2], r.levels[3]];
    check(cutAt.every((x) => Math.abs(x - level) < 0.01),
          `each cut comes while the cut clip holds its level ${level.toFixed(3)} (${cutAt.map((x) => x.toFixed(3))})`);
    console.log(`figures: the steepest step of the render is ${r.steepest.toFixed(4)} of full scale, ` +
                `at ${(r.where / r.rate * 1000).toFixed(1)} ms (cuts at ${r.cuts.map((c) => (c / r.rate * 1000).toFixed(1))} ms)`);
    check(r.steepest <= 1 / 32, `no step between two samples above 1/32 of full scale (${r.steepest.toFixed(4)})`);
    check(r.afterOther < 1e-6 && r.afterItself < 1e-6,
          `3 ms after a cut the new clip sounds as it does alone, started at once (${r.afterOther}, ${r.afterItself})`);
    check(r.afterSilence === 0 && r.ended === 4 && !r.playing,
          `3 ms after a silence nothing sounds, every clip's source has ended (${r.afterSilence}, ${r.ended} ended)`);
  }
  check(seen.errors.length === 0, `no console error ${JSON.stringify(seen.errors)}`);
  await context.close();
}

const servers = [];
const browser = await launchChromium();
try {
  const whole = await serve(site);
  servers.push(whole);
  const titles = await fullGame(browser, whole.address);
  if (checked) {
    await gameToItsEnd(browser, whole.address);
    await phone(browser, whole.address, null);
  } else {
    await controller(browser, whole.address);
    await cutClipsFade(browser, whole.address);
    const docs = process.env.GLUMPO_UPDATE_DOCS === '1' ? path.resolve(tools, '../../docs') : null;
    await phone(browser, whole.address, docs);
    await widerPhone(browser, whole.address, docs);
    await offline(browser, whole.address);
    await newBuild(browser);
    const absent = await serve(siteWithout(['level1.jpg'], true));
    servers.push(absent);
    await withoutLevel1(browser, absent.address, titles);
    const unserved = await serve(siteWithout(['level1.jpg'], false));
    servers.push(unserved);
    await listedNotServed(browser, unserved.address, titles);
    await behindAnotherTab(browser, whole.address);
    await olderEngines(browser, whole.address);
    await failedStarts(browser, whole.address);
  }
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  for (const s of servers) s.stop();
  for (const c of copies) fs.rmSync(c, { recursive: true, force: true });
}
console.log(failures === 0 ? 'browser: all checks passed' : `browser: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
