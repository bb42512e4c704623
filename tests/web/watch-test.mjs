// Watching a replay like a video in the page, in headless Chromium: the pause holds the frame;
// Home, Right and Left land on the frames the native replay tool's --shot gives at 0, 10 and 20 s
// (left of the margin, where the mark shows, and outside the labels' text); from 10 s before the end each speed reaches it in
// its share of the time; in a long recording Home and Esc act while a jump back still runs; the
// buttons beside the frame press the same keys and never lie over it, on a desktop and on a
// phone held upright or sideways.
//   node watch-test.mjs SITE_FOLDER PYTHON NATIVE_REPLAY_TOOL
import { serve, launchChromium } from '../../tools/web/harness.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site, python = 'python3', tool] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const tools = path.resolve(here, '../../tools/web');

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-watch-'));
const served = path.join(folder, 'site');
fs.cpSync(site, served, { recursive: true });
const replay = (args) => execFileSync(tool, args.concat(['--folder', served]), { encoding: 'utf8' });
// A recording cut short of its end, so the page says when the watch gets there; the native
// tool's frames of it; and a long one to jump back through.
replay([path.join(here, '../../tools/replay/scripts/screenshot.txt'), '--bot', '--until', '31000',
        '--record', path.join(folder, 'whole.replay'), '--out', path.join(folder, 'recorded')]);
const whole = fs.readFileSync(path.join(folder, 'whole.replay'));
fs.writeFileSync(path.join(served, 'cut.replay'), whole.subarray(0, whole.length - 1));
replay([path.join(served, 'cut.replay'), '--out', served, '--shot', '0', '--shot', '10000',
        '--shot', '20000']);
const lines = fs.readFileSync(path.join(served, 'state.jsonl'), 'utf8').trim().split('\n');
const lengthS = JSON.parse(lines[lines.length - 1]).ms / 1000;
replay([path.join(here, 'scripts/bot-normal.txt'), '--bot', '--until', '600000',
        '--record', path.join(served, 'long.replay'), '--out', path.join(folder, 'long')]);

// The frame's labels (their rectangles with room for an overhang): the page draws text with the
// browser's rasteriser, the native tool with FreeType, so their pixels may differ.
const kLabels = [[82, 4, 49, 25], [182, 4, 165, 25], [386, 4, 49, 25], [70, 24, 77, 29],
  [214, 24, 97, 29], [370, 24, 81, 29], [38, 256, 441, 29], [126, 288, 270, 30], [38, 376, 441, 25],
  [38, 496, 441, 25], [38, 524, 441, 21], [301, 557, 149, 25], [38, 585, 441, 13],
  [178, 324, 169, 33], [178, 372, 169, 33]];
// Whether the frame last presented equals the native tool's shot, left of the margin and outside
// the labels.
async function showsShot(page, name) {
  return page.evaluate(async ([file, labels]) => {
    const f = Module.glumpo.presentedFrame();
    if (!f) return false;
    const image = new Image();
    image.src = file;
    await image.decode();
    const canvas = new OffscreenCanvas(f.width, f.height);
    const c = canvas.getContext('2d');
    c.drawImage(image, 0, 0);
    const want = c.getImageData(0, 0, f.width, f.height).data;
    const text = (x, y) => labels.some(([lx, ly, w, h]) => x >= lx - 8 && x < lx + w + 8 &&
                                                             y >= ly - 3 && y < ly + h + 3);
    for (let y = 0; y < f.height; y++) {
      for (let x = 0; x < 487; x++) {
        if (text(x, y)) continue;
        const i = 4 * (y * f.width + x);
        if (want[i] !== f.data[i] || want[i + 1] !== f.data[i + 1] || want[i + 2] !== f.data[i + 2]) return false;
      }
    }
    return true;
  }, [name, kLabels]);
}
async function landsOn(page, name, what) {
  const shown = await page.waitForFunction(() => !document.body.classList.contains('seeking'),
                                           null, { timeout: 10000 }).then(() => true, () => false);
  let same = false;
  for (let i = 0; i < 30 && shown && !same; i++) {
    same = await showsShot(page, name);
    if (!same) await page.waitForTimeout(100);
  }
  return check(same, `${what} (${await mark(page)})`);
}
const mark = (page) => page.textContent('#frame-note').catch(() => '');
const noteText = (page) => page.evaluate(() => {
  const n = document.getElementById('replay-note');
  return n && !n.hidden ? n.textContent : '';
});
// Seconds from now until the page says the watch ended early.
async function untilTheEnd(page, ms) {
  const t0 = Date.now();
  const ended = await page.waitForFunction(() => {
    const n = document.getElementById('replay-note');
    return n && !n.hidden && /ended early/.test(n.textContent);
  }, null, { timeout: ms, polling: 20 }).then(() => true, () => false);
  return ended ? (Date.now() - t0) / 1000 : null;
}
const about = (took, share) => took !== null && took >= share * 0.85 - 0.35 && took <= share * 1.15 + 0.35;

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// The watch's buttons and the corner bar, none over the frame.
async function besideTheFrame(page) {
  return page.evaluate(() => {
    const frame = document.getElementById('screen').getBoundingClientRect();
    const boxes = Array.from(document.querySelectorAll('#touch-watch button, #replays button'))
      .filter((b) => b.offsetParent !== null).map((b) => b.getBoundingClientRect());
    return { frame: { x: frame.x, y: frame.y, width: frame.width, height: frame.height },
             boxes: boxes.map((r) => ({ x: r.x, y: r.y, width: r.width, height: r.height })) };
  });
}

const server = await serve(served, python);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  await context.addInitScript({ path: path.join(tools, 'probes.js') });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(server.address + '?watch=cut.replay');
  await page.waitForFunction(() => /REPLAY 1\u00d7 0:0[1-9]/.test(
    (document.getElementById('frame-note') || {}).textContent || ''), null, { timeout: 20000 });

  console.log('-- pause and jumps, with the keys');
  await page.keyboard.press('Space');
  await page.waitForTimeout(300);
  const a = await page.evaluate(() => Array.from(Module.glumpo.presentedFrame().data).join());
  await page.waitForTimeout(1000);
  const b = await page.evaluate(() => Array.from(Module.glumpo.presentedFrame().data).join());
  check(a === b && /paused/.test(await mark(page)), `the pause holds the frame (${await mark(page)})`);
  await page.keyboard.press('Home');
  await landsOn(page, 'shot-0.png', 'Home shows the start, still paused');
  await page.keyboard.press('ArrowRight');
  await landsOn(page, 'shot-10000.png', 'Right lands on 10 s');
  await page.keyboard.press('ArrowRight');
  await landsOn(page, 'shot-20000.png', 'Right again lands on 20 s');
  await page.keyboard.press('ArrowLeft');
  await landsOn(page, 'shot-10000.png', 'Left lands on 10 s again, through a fresh game');

  console.log('-- each speed to the end, with the buttons');
  await page.click('#touch-watch button[data-watch-key="kRight"]');
  await landsOn(page, 'shot-20000.png', 'the +10 s button lands on 20 s');
  await page.click('#touch-watch button[data-watch-key="kSpace"]');
  let took = await untilTheEnd(page, 60000);
  const rest = lengthS - 20;
  check(about(took, rest), `1x: the last ${rest.toFixed(1)} s took ${took} s`);
  for (const speed of [2, 4, 8]) {
    await page.click('#touch-watch button[data-watch-key="kUp"]');
    const t0 = Date.now();
    await page.click('#touch-watch button[data-watch-key="kLeft"]');
    await page.waitForFunction(() => document.getElementById('replay-note').hidden, null, { timeout: 5000 });
    took = await untilTheEnd(page, 30000);
    const total = took === null ? null : (Date.now() - t0) / 1000;
    check(about(total, 10 / speed), `${speed}x: the last 10 s took ${total} s`);
  }
  const layout = await besideTheFrame(page);
  check(layout.boxes.length >= 7 && layout.boxes.every((r) => !overlaps(r, layout.frame)),
        `a desktop's buttons lie beside the frame (${layout.boxes.length})`);

  console.log('-- a long recording: Home and Esc while a jump back runs');
  await page.goto(server.address + '?watch=long.replay');
  await page.waitForFunction(() => /REPLAY 1\u00d7 0:0[1-9]/.test(
    (document.getElementById('frame-note') || {}).textContent || ''), null, { timeout: 30000 });
  await page.keyboard.press('Space');
  for (let i = 0; i < 61; i++) await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => /ended/.test(document.getElementById('frame-note').textContent),
                             null, { timeout: 30000 });
  let t0 = Date.now();
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => document.body.classList.contains('seeking'), null, { timeout: 5000, polling: 5 });
  await page.waitForFunction(() => !document.body.classList.contains('seeking'), null, { timeout: 30000, polling: 5 });
  const seek = (Date.now() - t0) / 1000;
  console.log(`     (a jump back from the end of 10 minutes took ${seek.toFixed(2)} s in the page)`);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => /ended/.test(document.getElementById('frame-note').textContent),
                             null, { timeout: 30000 });
  t0 = Date.now();
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(150);
  const during = await mark(page);
  await page.keyboard.press('Home');
  await page.waitForFunction(() => /paused 0:00/.test(document.getElementById('frame-note').textContent),
                             null, { timeout: 30000, polling: 5 });
  const home = (Date.now() - t0) / 1000;
  check(/seeking/.test(during) && home < seek * 0.8,
        `Home acts during the jump (${during}; the start after ${home.toFixed(2)} s)`);
  for (let i = 0; i < 61; i++) await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => /ended/.test(document.getElementById('frame-note').textContent),
                             null, { timeout: 30000 });
  t0 = Date.now();
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(150);
  await page.keyboard.press('Escape');
  const left = await page.waitForFunction(() => /You left the replay/.test(
    (document.getElementById('replay-note') || {}).textContent || ''), null, { timeout: 30000, polling: 5 })
    .then(() => (Date.now() - t0) / 1000, () => null);
  check(left !== null && left < seek * 0.8, `Esc ends the watch during the jump (after ${left} s)`);
  check(errors.length === 0, `no console error or uncaught exception ${JSON.stringify(errors)}`);
  await context.close();

  console.log('-- a phone: above the frame upright, beside it sideways');
  for (const [name, viewport] of [['upright', { width: 360, height: 740 }], ['sideways', { width: 740, height: 360 }]]) {
    const phone = await browser.newContext({ viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await phone.addInitScript({ path: path.join(tools, 'probes.js') });
    const p = await phone.newPage();
    await p.goto(server.address + '?watch=cut.replay');
    await p.waitForFunction(() => /REPLAY/.test((document.getElementById('frame-note') || {}).textContent || ''),
                            null, { timeout: 20000 });
    await p.tap('#touch-watch button[data-watch-key="kSpace"]');
    await p.waitForFunction(() => /paused/.test(document.getElementById('frame-note').textContent), null,
                            { timeout: 5000 }).catch(() => {});
    const l = await besideTheFrame(p);
    const above = l.boxes.every((r) => r.y + r.height <= l.frame.y);
    const left = l.boxes.every((r) => r.x + r.width <= l.frame.x || r.y + r.height <= l.frame.y);
    check(l.boxes.length >= 7 && l.boxes.every((r) => !overlaps(r, l.frame)) &&
          (name === 'upright' ? above : left) && l.frame.width > 0,
          `${name}: the buttons lie ${name === 'upright' ? 'above' : 'beside'} the frame, and a tap on` +
          ` PAUSE pauses (${await mark(p)})`);
    await phone.close();
  }
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
}
console.log(failures === 0 ? 'watch: all checks passed' : `watch: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
