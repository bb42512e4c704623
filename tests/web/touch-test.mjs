// The page on a touch screen, in headless Chromium with touch emulation: PAUSE taps of every
// length pause and resume during play (and change nothing outside it), frames keep their pace
// while a finger is down, and the landscape layout puts the buttons in columns beside the frame.
//   node touch-test.mjs SITE_FOLDER
import { serve, launchChromium } from '../../tools/web/harness.mjs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site] = process.argv.slice(2);
const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web');

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

async function phone(browser, address, viewport, before) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  if (before) await context.addInitScript(before);
  await context.addInitScript({ path: path.join(tools, 'probes.js') });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0);
  await page.evaluate(() => {
    const g = Module.glumpo;
    const pixel = (f, x, y) => f.data.subarray(4 * (y * f.width + x), 4 * (y * f.width + x) + 3);
    // Each time the game looks at P and finds it newly pressed and down, it pauses or resumes.
    const poll = g.pollKey;
    window.pauseToggles = 0;
    g.pollKey = (vk) => {
      const bits = poll(vk);
      if (vk === g.contract.keys.kP && bits === 3) window.pauseToggles++;
      return bits;
    };
    window.touchProbe = {
      // "PAUSED!" in the maze's middle: the columns with yellow text in them (the muncher, yellow
      // too, is far narrower than the word).
      label() {
        const f = g.presentedFrame();
        let columns = 0;
        for (let x = 178; x < 347; x++) {
          let n = 0;
          for (let y = 324; y < 357; y++) {
            const p = pixel(f, x, y);
            n += p[0] === 255 && p[1] === 255 && p[2] === 0;
          }
          columns += n > 0;
        }
        return columns;
      },
      // The player's score digits, as a number that changes when they do.
      score() {
        const f = g.presentedFrame();
        let h = 0;
        for (let y = 24; y < 48; y++) for (let x = 60; x < 210; x++) {
          const p = pixel(f, x, y);
          h = (h * 31 + p[0] + 7 * p[1] + 13 * p[2]) | 0;
        }
        return h;
      },
    };
  });
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const centre = (key) => page.evaluate((k) => {
    const r = document.querySelector(`#touch button[data-key="${k}"]`).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, r: { left: r.left, top: r.top, right: r.right, bottom: r.bottom } };
  }, key);
  const tap = async (key, ms) => {
    const c = await centre(key);
    await touch('touchStart', [{ x: c.x, y: c.y }]);
    if (ms > 0) await new Promise((r) => setTimeout(r, ms));
    await touch('touchEnd', []);
  };
  return { context, page, errors, touch, tap, centre, probe: (f) => page.evaluate((n) => touchProbe[n](), f) };
}

// Play is on once the score moves.
async function untilPlaying(p) {
  const start = await p.probe('score');
  for (let i = 0; i < 150; i++) {
    await p.page.waitForTimeout(100);
    if (await p.probe('score') !== start) return true;
  }
  return false;
}

async function isPaused(p) {
  // Paused: "PAUSED!" shows and the score stands still (a ghost passing over the word rubs it
  // out later, so it is looked at early).
  await p.page.waitForTimeout(300);
  const a = await p.probe('score');
  await p.page.waitForTimeout(600);
  return (await p.probe('label')) > 60 && (await p.probe('score')) === a;
}

async function pauseTaps(browser, address) {
  console.log('-- PAUSE taps at 360 x 740');
  const p = await phone(browser, address, { width: 360, height: 740 });
  // Outside play a tap of PAUSE changes nothing: the game that starts after it is not paused.
  await p.tap('kP', 40);
  await p.page.waitForTimeout(200);
  await p.tap('k5', 60);
  await p.tap('k1', 60);
  check(await untilPlaying(p), 'COIN and 1 PLAYER start a game, and play begins');
  check(await p.page.evaluate(() => window.pauseToggles) === 0,
        'a PAUSE tap on the attract screen did not pause the game started after it');
  const toggles = () => p.page.evaluate(() => window.pauseToggles);
  for (const ms of [1, 40, 60, 80, 90]) {
    // In play (the game looks at P every frame; the muncher may have been caught meanwhile).
    await p.page.waitForFunction(() => Module.glumpo.inPlay(50), null, { timeout: 15000, polling: 20 });
    const before = await toggles();
    await p.tap('kP', ms);
    await p.page.waitForTimeout(1200);
    const paused = (await toggles()) - before;
    const still = ms === 1 ? await isPaused(p) : true;
    await p.page.waitForFunction(() => Module.glumpo.inPlay(50), null, { timeout: 15000, polling: 20 });
    await p.tap('kP', ms);
    await p.page.waitForTimeout(1200);
    const resumed = (await toggles()) - before - paused;
    check(paused === 1 && resumed === 1 && still,
          `a ${ms} ms tap of PAUSE pauses, and another resumes (the game saw ${paused} and ${resumed})`);
  }
  check(p.errors.length === 0, `no console error ${JSON.stringify(p.errors)}`);
  await p.context.close();
}

// The first COIN tap sounds. A touch's press lets no page start sound, its release does: the
// audio context is made at the press (suspended) and the coin's clip started on it at once; the
// release resumes it and the clip plays through. A resume() that never settles, as Firefox's
// without a sound device, holds up nothing: each later tap still counts and starts its clip.
async function firstTap(browser, address) {
  const cases = [
    ['', null],
    [' with a resume() that never settles', () => {
      AudioContext.prototype.resume = () => new Promise(() => {});
    }],
  ];
  for (const [how, before] of cases) {
    console.log(`-- the first tap${how}`);
    const p = await phone(browser, address, { width: 360, height: 740 }, before);
    const sound = () => p.page.evaluate(() => Module.glumpo.sound());
    const credits = () => p.page.evaluate(() => Module.glumpo.presentedFrame().data.subarray(4 * 527 * 557, 4 * 527 * 582).join());
    check(!(await sound()).started, `no audio context before the first tap${how}`);
    const coin = await p.centre('k5');
    const shown = await credits();
    await p.touch('touchStart', [{ x: coin.x, y: coin.y }]);
    await p.page.waitForTimeout(250);
    const held = await sound();
    const releasedAt = await p.page.evaluate(() => performance.now());
    await p.touch('touchEnd', []);
    if (!before) {
      check(held.started && held.starts.length === 1 && held.starts[0].at < releasedAt,
            `the press made the context and started the coin's clip on it, before the release (${JSON.stringify(held)})`);
      const clip = held.starts[0] || { duration: 0 };
      await p.page.waitForTimeout(clip.duration * 1000 + 400);
      const after = await sound();
      const played = after.starts[0] || {};
      check(after.state === 'running' && played.endedAt > releasedAt &&
            played.endedAt - releasedAt < clip.duration * 1000 + 300,
            `the release resumed it and the clip played through (${JSON.stringify(after)})`);
    } else {
      await p.page.waitForTimeout(200);
      await p.tap('k5', 60);
      await p.page.waitForTimeout(200);
      const after = await sound();
      check(after.starts.length === 2 && await credits() !== shown,
            `both taps counted and started their clips (${after.starts.length} clips, state ${after.state})`);
    }
    check(p.errors.length === 0, `no console error ${JSON.stringify(p.errors)}`);
    await p.context.close();
  }
}

// The frames' pace while a finger touches the screen: the longest gap between two frames of play
// with no finger, and from a touch's start on, printed; the touch must not stall the game.
async function framesUnderAFinger(browser, address) {
  console.log('-- frames while a finger is down');
  const p = await phone(browser, address, { width: 360, height: 740 });
  await p.tap('k5', 60);
  await p.tap('k1', 60);
  await untilPlaying(p);
  const gaps = async (during) => {
    await p.page.evaluate(() => { window.frameGaps = { last: 0, max: 0, frames: 0 }; });
    await p.page.evaluate(() => {
      const g = Module.glumpo;
      const slept = g.slept;
      g.slept = (ms, start, end) => {
        slept(ms, start, end);
        // From the end of one frame's sleep to the end of the next: the frame's period.
        const w = window.frameGaps;
        if (ms !== g.contract.frameSleepMs) {
          w.last = 0;  // a pause of the game's own (a death, a level's end): no frame of play
          return;
        }
        if (w.last) w.max = Math.max(w.max, end - w.last);
        w.last = end;
        w.frames++;
      };
      window.restoreSlept = () => { g.slept = slept; };
    });
    await during();
    const result = await p.page.evaluate(() => window.frameGaps);
    await p.page.evaluate(() => window.restoreSlept());
    return result;
  };
  const canvas = await p.page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  const still = await gaps(() => p.page.waitForTimeout(1500));
  const swiping = await gaps(async () => {
    for (let i = 0; i < 6; i++) {
      await p.touch('touchStart', [{ x: canvas.x, y: canvas.y }]);
      for (let j = 1; j <= 6; j++) {
        await new Promise((r) => setTimeout(r, 25));
        await p.touch('touchMove', [{ x: canvas.x + (i % 2 ? -8 : 8) * j, y: canvas.y }]);
      }
      await p.touch('touchEnd', []);
      await new Promise((r) => setTimeout(r, 100));
    }
  });
  const tapping = await gaps(async () => {
    for (let i = 0; i < 6; i++) {
      await p.tap('kS', 30);  // SPEED does nothing during play
      await new Promise((r) => setTimeout(r, 150));
    }
  });
  console.log(`     longest gap between frames: ${still.max.toFixed(1)} ms untouched, ` +
              `${swiping.max.toFixed(1)} ms through 6 swipes, ${tapping.max.toFixed(1)} ms through 6 taps`);
  check(swiping.frames > 0 && tapping.frames > 0, 'the game runs frames while the screen is touched');
  await p.context.close();
}

// A landscape phone: the frame takes the full height (below 1x), COIN, 1 PLAYER and 2 PLAYERS in
// a column on one side, PAUSE, SPEED and LOOK on the other, nothing over the frame, no scroll;
// turned upright and back, the game goes on.
async function landscape(browser, address) {
  for (const viewport of [{ width: 740, height: 360 }, { width: 915, height: 412 }]) {
    console.log(`-- landscape at ${viewport.width} x ${viewport.height}`);
    const p = await phone(browser, address, viewport);
    const layout = async () => {
      const frame = await p.page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, height: r.height, width: r.width,
                 scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth };
      });
      const buttons = {};
      for (const k of ['k5', 'k1', 'k2', 'kP', 'kS', 'kE']) buttons[k] = (await p.centre(k)).r;
      return { frame, buttons };
    };
    const { frame, buttons } = await layout();
    const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const left = ['k5', 'k1', 'k2'].map((k) => buttons[k]);
    const right = ['kP', 'kS', 'kE'].map((k) => buttons[k]);
    console.log(`     frame ${Math.round(frame.width)} x ${Math.round(frame.height)} at x ${Math.round(frame.left)}`);
    check(Math.abs(frame.height - viewport.height) <= 1, `the frame takes the full height (${frame.height})`);
    check(left.every((b) => b.right <= frame.left) && right.every((b) => b.left >= frame.right),
          'COIN, 1 PLAYER and 2 PLAYERS stand left of the frame, PAUSE, SPEED and LOOK right of it');
    check(Object.values(buttons).every((b) => !overlaps(b, frame) && b.bottom <= viewport.height && b.top >= 0),
          'no button lies over the frame or off the screen');
    check(!frame.scrolls, 'the page does not scroll');
    await p.tap('k5', 60);
    await p.tap('k1', 60);
    check(await untilPlaying(p), 'the buttons there start a game');
    await p.page.setViewportSize({ width: viewport.height, height: viewport.width });
    await p.page.waitForTimeout(300);
    const upright = await layout();
    check(upright.frame.bottom <= upright.buttons.k5.top + 1, 'turned upright, the buttons go under the frame');
    const a = await p.probe('score');
    await p.page.setViewportSize(viewport);
    let moved = false;
    for (let i = 0; i < 50 && !moved; i++) {
      await p.page.waitForTimeout(100);
      moved = (await p.probe('score')) !== a;
    }
    check(moved, 'turned upright and back, the game goes on');
    if (process.env.GLUMPO_SCREENSHOTS) await p.page.screenshot({ path: `${process.env.GLUMPO_SCREENSHOTS}/landscape-${viewport.width}.png` });
    check(p.errors.length === 0, `no console error ${JSON.stringify(p.errors)}`);
    await p.context.close();
  }
}

const browser = await launchChromium();
const server = await serve(site);
try {
  await firstTap(browser, server.address);
  await pauseTaps(browser, server.address);
  await framesUnderAFinger(browser, server.address);
  await landscape(browser, server.address);
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.stop();
}
console.log(failures === 0 ? 'touch: all checks passed' : `touch: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
