// Full screen in the page, in headless Chromium at 1920 x 1080: the frame fills the height by the
// desktop's rule (common/Scaling), and its pixels stay crisp: a stretch of what the screen shows
// is compared with the game's presented frame scaled by that rule (whole pixels first, then
// smoothly down) and with the same frame blurred straight to the size; with OffscreenCanvas and
// without it.
//   node fullscreen-test.mjs SITE_FOLDER
import { serve, launchChromium } from '../../tools/web/harness.mjs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site] = process.argv.slice(2);
const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web');
const frame = { w: 527, h: 600 };

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// One axis of sharp bilinear, as common::AxisTaps: window pixel i mixes frame pixels a and b.
function taps(frameLength, shown, whole) {
  const k = whole ? Math.max(1, Math.ceil(shown / frameLength)) : 1;
  const enlarged = frameLength * k;
  const out = [];
  for (let i = 0; i < shown; i++) {
    const u = Math.min(Math.max((i + 0.5) * enlarged / shown - 0.5, 0), enlarged - 1);
    const i0 = Math.floor(u), i1 = Math.min(i0 + 1, enlarged - 1);
    out.push({ a: Math.floor(i0 / k), b: Math.floor(i1 / k), w: u - i0 });
  }
  return out;
}

// The frame (RGBA) scaled to shownW x shownH, the part at x0, y0 of size w x h.
function scaled(f, shownW, shownH, whole, x0, y0, w, h) {
  const cols = taps(f.width, shownW, whole), rows = taps(f.height, shownH, whole);
  const out = new Float64Array(w * h * 3);
  const at = (x, y, c) => f.data[4 * (y * f.width + x) + c];
  for (let j = 0; j < h; j++) {
    const r = rows[y0 + j];
    for (let i = 0; i < w; i++) {
      const q = cols[x0 + i];
      for (let c = 0; c < 3; c++) {
        const top = at(q.a, r.a, c) * (1 - q.w) + at(q.b, r.a, c) * q.w;
        const bottom = at(q.a, r.b, c) * (1 - q.w) + at(q.b, r.b, c) * q.w;
        out[3 * (j * w + i) + c] = top * (1 - r.w) + bottom * r.w;
      }
    }
  }
  return out;
}

const meanDifference = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;

// Also without OffscreenCanvas (Safari before 16.4): the enlarged frame then goes through an
// ordinary canvas element, and must look the same.
async function fullscreen(browser, address, how, before) {
  console.log(`-- full screen at 1920 x 1080${how}`);
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 },
                                             screen: { width: 1920, height: 1080 } });
  if (before) await context.addInitScript(before);
  await context.addInitScript({ path: path.join(tools, 'probes.js') });
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  await page.waitForTimeout(800);  // the attract screen complete
  const outside = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().height);
  check(outside === frame.h, `outside full screen the page keeps 1x (${outside} high)`);
  await page.click('#fullscreen');
  await page.waitForFunction(() => Boolean(document.fullscreenElement));
  await page.waitForTimeout(300);
  const shown = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, backing: [c.width, c.height],
             rendering: getComputedStyle(c).imageRendering };
  });
  console.log(`     shown ${shown.width} x ${shown.height} at ${shown.left}, ${shown.top}, ` +
              `drawn at ${shown.backing.join(' x ')}, ${shown.rendering}`);
  check(shown.height >= 0.9 * 1080, `the frame fills at least nine tenths of the height (${shown.height} of 1080)`);
  check(Math.abs(shown.width / shown.height - frame.w / frame.h) < 0.01, 'in the frame\'s proportions');
  // Crisp: a stretch of the screen (the title and the help line) against the rule's pixels.
  const f = await page.evaluate(async () => {
    await Module.glumpo.settled();
    const p = Module.glumpo.presentedFrame();
    return { width: p.width, height: p.height, data: Array.from(p.data) };
  });
  const x0 = Math.round(shown.width * 120 / frame.w), y0 = Math.round(shown.height * 250 / frame.h);
  const w = Math.round(shown.width * 290 / frame.w), h = Math.round(shown.height * 60 / frame.h);
  const shot = await page.screenshot({ clip: { x: shown.left + x0, y: shown.top + y0, width: w, height: h } });
  const seen = await page.evaluate(async (png) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(png)], { type: 'image/png' }));
    const canvas = Object.assign(document.createElement('canvas'), { width: bitmap.width, height: bitmap.height });
    const c = canvas.getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const d = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push(d[i], d[i + 1], d[i + 2]);
    return out;
  }, Array.from(shot));
  const sharp = scaled(f, shown.width, shown.height, true, x0, y0, w, h);
  const blurred = scaled(f, shown.width, shown.height, false, x0, y0, w, h);
  const toSharp = meanDifference(seen, sharp), toBlurred = meanDifference(seen, blurred);
  console.log(`     mean difference per channel: ${toSharp.toFixed(2)} from the rule's pixels, ` +
              `${toBlurred.toFixed(2)} from the frame blurred to the size`);
  check(toSharp < 0.5 && toSharp < toBlurred / 2, 'the pixels are the rule\'s: crisp, not blurred');
  if (process.env.GLUMPO_SCREENSHOTS) {
    await page.screenshot({ path: `${process.env.GLUMPO_SCREENSHOTS}/fullscreen-1920${before ? '-plain' : ''}.png` });
  }
  await page.keyboard.press('F11');
  await page.waitForTimeout(300);
  const back = await page.evaluate(() => [document.getElementById('screen').getBoundingClientRect().height,
                                          document.getElementById('screen').width]);
  check(back[0] === frame.h && back[1] === frame.w, `out of full screen again: 1x, drawn at 1x (${back.join(', ')})`);
  check(await probeMismatch(page) === 0, 'and the canvas shows the frame the game presented');
  await context.close();
}

const browser = await launchChromium();
const server = await serve(site);
try {
  await fullscreen(browser, server.address, '', null);
  await fullscreen(browser, server.address, ' without OffscreenCanvas', () => {
    delete window.OffscreenCanvas;
    delete window.OffscreenCanvasRenderingContext2D;
  });
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.stop();
}

async function probeMismatch(page) {
  return page.evaluate(async () => {
    await Module.glumpo.settled();
    const f = Module.glumpo.presentedFrame();
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < f.data.length; i += 4) n += d[i] !== f.data[i] || d[i + 1] !== f.data[i + 1] || d[i + 2] !== f.data[i + 2];
    return n;
  });
}
console.log(failures === 0 ? 'fullscreen: all checks passed' : `fullscreen: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
