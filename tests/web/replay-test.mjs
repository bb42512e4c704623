// Replays in the page, in headless Chromium: a game played with real keys to its game over, its
// replay saved from the page and played by the native replay tool (the same score), then watched
// in the page from the site (?watch=), from a chosen file and from the link "Copy link" made (the
// same score rows at the end); a bad file, a file cut short, another site's address, a missing
// one and a damaged link each give their message.
//   node replay-test.mjs SITE_FOLDER PYTHON NATIVE_REPLAY_TOOL
import { serve, launchChromium } from '../../tools/web/harness.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import zlib from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site, python = 'python3', tool] = process.argv.slice(2);
const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web');

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// What the page did that a clean run never does.
function watch(page) {
  const seen = { errors: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.errors.push(m.text());
  });
  page.on('pageerror', (e) => seen.errors.push('uncaught: ' + e.message));
  return seen;
}

// The score rows of the game's last presented frame (rows 4 to 52, the status strip), as text.
function scoreRows() {
  const f = Module.glumpo.presentedFrame();
  if (!f) return null;
  return Array.from(f.data.subarray(4 * f.width * 4, 4 * f.width * 53)).join(',');
}

async function firstPaint(frame) {
  await frame.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0,
                              null, { timeout: 20000 });
}

// The message a watch ends with, once it shows.
async function noteOf(frame, ms) {
  const handle = await frame.waitForFunction(() => {
    const n = document.getElementById('replay-note');
    return n && !n.hidden ? n.textContent : null;
  }, null, { timeout: ms }).catch(() => null);
  return handle ? handle.jsonValue() : null;
}

// A game with real keys: insane speed, a coin, one player, the muncher left alone to its end.
async function playToGameOver(context, address) {
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  await firstPaint(page);
  for (const key of ['s', 's', '5', '1']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(100);
  }
  const t0 = Date.now();
  await page.waitForSelector('#replay-save:not([hidden])', { timeout: 200000 });
  const rows = await page.evaluate(scoreRows);
  const last = await page.textContent('#replay-last');
  console.log(`     (the game took ${((Date.now() - t0) / 1000).toFixed(1)} s; ${last})`);
  const download = page.waitForEvent('download');
  await page.click('#replay-save');
  const file = await download;
  return { page, seen, rows, last, file };
}

function summaryOf(file, out) {
  try {
    return execFileSync(tool, [file, '--out', out, '--folder', site], { encoding: 'utf8' }).trim();
  } catch (e) {
    return `status ${e.status}: ${e.stderr}`;
  }
}

// A watch in a page of its own: what it ends with, and its last frame's score rows.
async function watchedAt(context, address) {
  const page = await context.newPage();
  const seen = watch(page);
  await page.goto(address);
  const text = await noteOf(page, 200000);
  const title = await page.title();
  const rows = await page.evaluate(scoreRows);
  return { page, seen, title, text, rows };
}

// A file chosen with "Watch a replay": it plays over the page, which gets its game back after.
async function watchedFromFile(page, file, ms) {
  // A watch still open is replaced by the new one once the file is read: wait for that one.
  await page.evaluate(() => {
    const open = document.getElementById('replay-watch');
    if (open) open.dataset.before = '';
  });
  await page.setInputFiles('#replay-file', file);
  const handle = await page.waitForSelector('#replay-watch:not([data-before])', { timeout: 5000 });
  const frame = await handle.contentFrame();
  const text = await noteOf(frame, ms);
  let rows = null;
  if (/ended/.test(text || '')) rows = await frame.evaluate(scoreRows).catch(() => null);
  return { frame, text, rows, title: await frame.title() };
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glumpo-replays-'));
const served = path.join(folder, 'site');
fs.cpSync(site, served, { recursive: true });
const server = await serve(served, python);
const browser = await launchChromium();
try {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 }, acceptDownloads: true });
  await context.addInitScript({ path: path.join(tools, 'probes.js') });

  console.log('-- a game played to its end, saved');
  const live = await playToGameOver(context, server.address);
  const name = live.file.suggestedFilename();
  check(/^glumpo-\d{8}-\d{4}\.replay$/.test(name), `the download is named glumpo-YYYYMMDD-HHMM.replay (${name})`);
  const saved = path.join(served, 'game.replay');
  await live.file.saveAs(saved);
  const bytes = fs.readFileSync(saved);
  console.log(`     (the recording of the visit: ${bytes.length} bytes)`);
  const score = (live.last.match(/score (\d+)/) || [])[1];
  const summary = summaryOf(saved, path.join(folder, 'native'));
  check(score !== undefined && new RegExp(`^players 1, scores ${score},`).test(summary) &&
        !/ended early/.test(summary),
        `the native replay tool plays it to the score the page showed (${live.last}; ${summary})`);

  console.log('-- the note beside the frame');
  const note = await live.page.evaluate(() => {
    Module.glumpo.note('Recording stopped: No space left on device', 487);
    const n = document.getElementById('frame-note');
    const box = n.getBoundingClientRect();
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const shown = { text: n.textContent, hidden: n.hidden, left: box.left, right: box.right,
                    top: box.top, bottom: box.bottom, down: n.classList.contains('down'),
                    margin: canvas.left + canvas.width * 487 / 527, canvasTop: canvas.top,
                    canvasBottom: canvas.bottom, width: window.innerWidth };
    Module.glumpo.note('', 487);
    shown.gone = n.hidden;
    return shown;
  });
  check(!note.hidden && note.text === 'Recording stopped: No space left on device' &&
        note.left >= note.margin - 1 && note.right <= note.width + 1 &&
        note.top >= note.canvasTop - 1 && note.bottom <= note.canvasBottom + 1,
        `the note lies right of the play field, beside the frame (${JSON.stringify(note)})`);
  check(note.gone, 'an empty note takes it away');

  console.log('-- Copy link');
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.address });
  await live.page.click('#replay-link');
  await live.page.waitForSelector('#replay-link-note:not([hidden])', { timeout: 5000 });
  const told = await live.page.textContent('#replay-link-note');
  const link = await live.page.evaluate(() => navigator.clipboard.readText());
  check(link.startsWith(server.address + '#watch=') && told === `link copied: ${link.length.toLocaleString('en')} characters`,
        `Copy link puts the game's link on the clipboard and says how long it is (${told})`);
  console.log(`     (the ${bytes.length}-byte recording as a link: ${link.length} characters)`);
  console.log('-- watched from the site, from a chosen file and from the link');
  // A link made where the browser has no CompressionStream carries the bytes as they are.
  const [fromSite, fromFile, fromLink, fromRawLink] = await Promise.all([
    watchedAt(context, server.address + '?watch=game.replay'),
    watchedFromFile(live.page, saved, 200000),
    watchedAt(context, link),
    watchedAt(context, server.address + '#watch=' + bytes.toString('base64url')),
  ]);
  check(fromSite.title === 'Glumpo (replay)', `the page's title says it is a replay (${fromSite.title})`);
  check(/The replay has ended/.test(fromSite.text || ''), `?watch= plays it to its end (${fromSite.text})`);
  check(fromSite.rows !== null && fromSite.rows === live.rows, '?watch= ends on the score rows the live game showed');
  check(/The replay has ended/.test(fromFile.text || ''), `the chosen file plays over the page to its end (${fromFile.text})`);
  check(fromFile.rows !== null && fromFile.rows === live.rows, 'the chosen file ends on the score rows the live game showed');
  await fromFile.frame.click('text=Back to the game');
  await live.page.waitForSelector('#replay-watch', { state: 'detached', timeout: 3000 }).catch(() => {});
  check(await live.page.$('#replay-watch') === null, '"Back to the game" closes the watch');

  console.log('-- links');
  check(/The replay has ended/.test(fromLink.text || '') && fromLink.rows === live.rows,
        `the link watches the same game to the same score rows (${fromLink.text})`);
  check(/The replay has ended/.test(fromRawLink.text || '') && fromRawLink.rows === live.rows,
        `an uncompressed link watches it too (${fromRawLink.text})`);
  const body = link.slice(link.indexOf('#watch=') + 7);
  const damaged = [
    ['cut in two', body.slice(0, body.length >> 1)],
    ['with a character changed', body.slice(0, 40) + (body[40] === 'A' ? 'B' : 'A') + body.slice(41)],
    ['with a character no link has', body.slice(0, 20) + '*' + body.slice(21)],
    // 9 MiB of nothing, deflated to a few kilobytes: unpacked only as far as a recording may go.
    ['unpacking to more than a recording holds',
     zlib.deflateSync(Buffer.alloc(9 << 20)).toString('base64url')],
  ];
  for (const [what, text] of damaged) {
    const w = await watchedAt(context, server.address + '#watch=' + text);
    check(/^This (link holds no replay that can be played|replay cannot be played): .+\./.test(w.text || '') &&
          /Play Glumpo/.test(w.text), `a link ${what} gives a plain message and a way to play (${w.text})`);
    await w.page.close();
  }

  console.log('-- files and addresses that do not play');
  const bad = path.join(folder, 'bad.replay');
  fs.writeFileSync(bad, 'GLMR\x09not a recording at all');
  const badWatch = await watchedFromFile(live.page, bad, 10000);
  check(/This replay cannot be played: .+/.test(badWatch.text || ''), `a bad file gives a plain message (${badWatch.text})`);
  // Files that end early: a header alone, one answer, a cut inside a block, the last byte
  // missing. Each plays what it holds and says so, with the way back; never a black page.
  const headerEnd = 5 + 11 + (bytes[5] | bytes[6] << 8);
  const corpus = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../fuzz/corpus/recording');
  const cuts = [
    ['a header alone', bytes.subarray(0, headerEnd), true],
    ['one answer', fs.readFileSync(path.join(corpus, 'ok-blocks-one-answer.replay')), true],
    ['a cut inside a block', bytes.subarray(0, Math.floor(bytes.length * 0.4)), false],
    ['the last byte missing', bytes.subarray(0, bytes.length - 1), false],
  ];
  for (const [what, cutBytes, alone] of cuts) {
    const cut = path.join(folder, `cut-${cuts.findIndex((c) => c[0] === what)}.replay`);
    fs.writeFileSync(cut, cutBytes);
    const t1 = Date.now();
    const cutWatch = await watchedFromFile(live.page, cut, 200000);
    const fills = await cutWatch.frame.evaluate(() => document.getElementById('replay-note').classList.contains('alone'));
    check(/ended early: the file is cut short/.test(cutWatch.text || '') && /Back to the game/.test(cutWatch.text || ''),
          `${what} plays and says it ended early, with the way back, after ` +
          `${((Date.now() - t1) / 1000).toFixed(1)} s (${cutWatch.text})`);
    check(fills === alone, `${what}: the note ${alone ? 'fills the page' : 'lies over the last picture'}`);
    await cutWatch.frame.click('text=Back to the game');
    await live.page.waitForSelector('#replay-watch', { state: 'detached', timeout: 3000 }).catch(() => {});
  }
  const other = server.address.replace('127.0.0.1', 'localhost');
  const elsewhere = await watchedAt(context, server.address + '?watch=' + encodeURIComponent(other + 'game.replay'));
  check(/own site only/.test(elsewhere.text || ''), `another site's address is refused (${elsewhere.text})`);
  const missing = await watchedAt(context, server.address + '?watch=none.replay');
  check(/could not be fetched: the site answered 404/.test(missing.text || ''), `a missing replay is said so (${missing.text})`);

  const errors = [live, fromSite, elsewhere].flatMap((w) => w.seen.errors)
    .filter((e) => !/404/.test(e));
  check(errors.length === 0, `no console error or uncaught exception ${JSON.stringify(errors)}`);
  await context.close();
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
}
console.log(failures === 0 ? 'replays: all checks passed' : `replays: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
