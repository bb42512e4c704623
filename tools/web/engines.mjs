// The three browser engines the page is tested and measured in, behind one small driver: Debian's
// Chromium through playwright-core, Firefox ESR through WebDriver BiDi (puppeteer-core, no
// geckodriver) and WebKitGTK's MiniBrowser through WebKitWebDriver (selenium-webdriver), which
// runs in an X server of its own. Every browser is Debian's; none is ever downloaded.
//
//   const engine = await launch('firefox', { prefs: { 'dom.textMetrics.fontBoundingBox.enabled': false } });
//   const page = await engine.newPage({ width: 800, height: 700 });
//   await page.goto(address);
//   await page.waitFor(() => Module.glumpo.firstPaintMs > 0);
//
// A page has its own fresh storage (service workers, caches) and nothing of the test's: the
// probes come with the served copy of the site (harness.mjs's probedCopy), the same in every
// engine. Functions handed to evaluate and waitFor run inside the page, so they use only their
// one argument, which must survive JSON.
import { launchChromium } from './harness.mjs';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export const engineNames = ['chromium', 'firefox', 'webkit'];

// Neither client fetches a browser or a driver of its own: puppeteer-core never does, and
// Selenium Manager, which would, runs only for a driver not given (ours always is) and is told
// to stay offline besides.
process.env.SE_OFFLINE = 'true';

// What a run cannot do that a player does, with the reason a test's skip line gives.
//   touch     fingers on the screen
//   download  a download the test can catch (elsewhere a saved file is read inside the page)
//   throttle  a slow network link
const limits = {
  chromium: {},
  firefox: { download: 'puppeteer-core has no downloads over WebDriver BiDi',
             throttle: 'WebDriver BiDi has no network conditions' },
  webkit: { touch: 'WebKitGTK\'s WebDriver has no touch input here',
            download: 'WebDriver has no downloads', throttle: 'WebDriver has no network conditions' },
};
const drivers = {
  chromium: 'playwright-core (the DevTools protocol)',
  firefox: 'puppeteer-core over WebDriver BiDi',
  webkit: 'selenium-webdriver over WebKitWebDriver',
};

// The options the tests start each engine with. WebKitGTK's accelerated canvas, drawn through
// Mesa's software GL under Xvfb, now and then kills its web process while a page puts images on
// it (a SIGILL in WebCore): in three games of 20 s out of 18 while the page put each rectangle
// apart, in none of 16 since it puts their union once per animation frame, and in three runs of
// 30 s out of four of a page that does nothing but put its whole canvas every 10 ms. Drawn by the
// CPU it has never failed. The figures keep it on, as players have it.
export const testOptions = { chromium: {}, firefox: {}, webkit: { acceleratedCanvas: false } };

// The programs, each overridable: $CHROMIUM (harness.mjs), $FIREFOX, $WEBKIT_DRIVER and
// $MINIBROWSER.
const firefoxPath = () => process.env.FIREFOX || '/usr/bin/firefox-esr';
const webkitDriverPath = () => process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
function miniBrowserPath() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const lib = '/usr/lib/x86_64-linux-gnu';
  const found = fs.existsSync(lib) ? fs.readdirSync(lib).filter((n) => /^webkit2?gtk-[\d.]+$/.test(n)).sort() : [];
  for (const folder of found.reverse()) {
    const p = path.join(lib, folder, 'MiniBrowser');
    if (fs.existsSync(p)) return p;
  }
  throw new Error('no MiniBrowser: install webkit2gtk-driver (scripts/install-deps test) or set MINIBROWSER');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What every engine's page shares: waiting, pressing keys for a while, screenshots to a file.
class Page {
  // Runs `fn(arg)` in the page until it gives something truthy; gives that, or throws after `ms`.
  async waitFor(fn, arg, ms = 10000, what = 'the page') {
    const end = Date.now() + ms;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what}: nothing after ${ms} ms of ${String(fn).slice(0, 160)}`);
      await sleep(50);
    }
  }

  // A key held as long as a person's quick press: the game looks at P once a frame. Keys go by
  // the names the page sees in KeyboardEvent.key ('5', 'p', 'ArrowRight', 'Escape', 'F11'), here
  // and in down(key) and up(key).
  async press(key, holdMs = 60) {
    await this.down(key);
    await sleep(holdMs);
    await this.up(key);
  }

  async clickSelector(selector) {
    const at = await this.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector);
    if (!at) throw new Error(`no ${selector} on the page`);
    await this.click(at.x, at.y);
  }

  async screenshot(file) {
    fs.writeFileSync(file, await this.png());
  }
}

// A page of playwright-core or puppeteer-core, whose page objects answer these alike.
class DriverPage extends Page {
  constructor(context, page) {
    super();
    this.context = context;
    this.page = page;
  }
  goto(address) { return this.page.goto(address).then(() => {}); }
  reload() { return this.page.reload().then(() => {}); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  title() { return this.page.title(); }
  down(key) { return this.page.keyboard.down(key); }
  up(key) { return this.page.keyboard.up(key); }
  click(x, y) { return this.page.mouse.click(x, y); }
  png() { return this.page.screenshot(); }
  close() { return this.context.close(); }
}

// ---- Chromium, through playwright-core.
class ChromiumPage extends DriverPage {
  resize(width, height) { return this.page.setViewportSize({ width, height }); }
  chooseFile(selector, file) { return this.page.setInputFiles(selector, file); }
  async download(selector) {
    const caught = this.page.waitForEvent('download');
    await this.clickSelector(selector);
    const d = await caught;
    const file = await d.path();
    return { name: d.suggestedFilename(), bytes: fs.readFileSync(file), how: 'the browser\'s download' };
  }
  async touch(type, points) {
    this.cdp = this.cdp || await this.context.newCDPSession(this.page);
    const kind = { start: 'touchStart', move: 'touchMove', end: 'touchEnd' }[type];
    await this.cdp.send('Input.dispatchTouchEvent', { type: kind, touchPoints: points });
  }
  // A slow link for what the page fetches from now on, with no cache (throttled-load.mjs's kLink).
  async throttle(link) {
    this.cdp = this.cdp || await this.context.newCDPSession(this.page);
    await this.cdp.send('Network.enable');
    await this.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await this.cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: link.latencyMs,
      downloadThroughput: link.downBitsPerSecond / 8, uploadThroughput: link.upBitsPerSecond / 8 });
  }
}

async function launchChromiumEngine(options) {
  const args = [...(options.args || [])];
  if (options.acceleratedCanvas === false) args.push('--disable-accelerated-2d-canvas');
  const browser = await launchChromium(args);
  return {
    version: `Chromium ${browser.version()}`,
    async newPage(size) {
      const context = await browser.newContext({
        viewport: { width: size.width, height: size.height }, acceptDownloads: true,
        hasTouch: Boolean(size.touch), isMobile: Boolean(size.touch) });
      return new ChromiumPage(context, await context.newPage());
    },
    close: () => browser.close(),
  };
}

// ---- Firefox ESR, through WebDriver BiDi with puppeteer-core.
class FirefoxPage extends DriverPage {
  resize(width, height) { return this.page.setViewport({ width, height }); }
  async chooseFile(selector, file) {
    const input = await this.page.$(selector);
    await input.uploadFile(file);
  }
  download(selector) { return downloadInPage(this, selector); }
  async touch(type, points) {
    const t = this.page.touchscreen;
    const p = points[0];
    if (type === 'start') this.finger = await t.touchStart(p.x, p.y);
    else if (type === 'move') await this.finger.move(p.x, p.y);
    else await this.finger.end();
  }
}

async function launchFirefoxEngine(options) {
  const { default: puppeteer } = await import('puppeteer-core');
  const prefs = { ...(options.prefs || {}) };
  if (options.acceleratedCanvas !== undefined) prefs['gfx.canvas.accelerated'] = options.acceleratedCanvas;
  // Touch is there only where the page is told of a touch screen, as on a phone.
  if (options.touch) {
    prefs['dom.w3c_touch_events.enabled'] = 1;
    prefs['dom.maxtouchpoints.testing.value'] = 5;
  }
  // A fresh profile of puppeteer's own in the temporary folder, removed at the end.
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath(), headless: true,
    extraPrefsFirefox: prefs, args: options.args || [] });
  return {
    version: `Firefox ${(await browser.version()).replace(/^firefox\//, '')}`,
    async newPage(size) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: size.width, height: size.height, hasTouch: Boolean(size.touch) });
      return new FirefoxPage(context, page);
    },
    close: () => browser.close(),
  };
}

// ---- WebKitGTK: its MiniBrowser through WebKitWebDriver, in an X server of its own. Each page is
// a session of its own (a MiniBrowser with fresh storage), each with its own driver, so that two
// pages can be open at once.
let selenium = null;

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A private Xvfb on a display number it picks itself; resolves to its name and a stop function.
async function privateDisplay() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
                  { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  x.stderr.on('data', (d) => { errors += d; });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    x.stdio[3].on('data', (d) => {
      text += d;
      if (/\n/.test(text)) resolve(':' + text.trim());
    });
    x.on('error', (e) => reject(new Error(`no Xvfb (scripts/install-deps test): ${e.message}`)));
    x.on('exit', () => reject(new Error('Xvfb ended before it started: ' + errors.slice(-400))));
  });
  return { display, stop: () => x.kill() };
}

// The driver's process: the last of what it printed is kept for a failure's message.
async function startWebKitDriver(display) {
  const port = await freePort();
  const driver = spawn(webkitDriverPath(), [`--port=${port}`],
                       { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, DISPLAY: display } });
  let log = '';
  const keep = (d) => { log = (log + d).slice(-4000); };
  driver.stdout.on('data', keep);
  driver.stderr.on('data', keep);
  const address = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    try {
      if ((await fetch(address + '/status')).ok) break;
    } catch {
      if (i > 100 || driver.exitCode !== null) throw new Error('WebKitWebDriver did not start: ' + log);
    }
    await sleep(50);
  }
  return { address, log: () => log, stop: () => driver.kill() };
}

class WebKitPage extends Page {
  constructor(session, log, closed) {
    super();
    this.session = session;
    this.log = log;
    this.closed = closed;
  }
  goto(address) { return this.session.get(address); }
  reload() { return this.session.navigate().refresh(); }
  // WebDriver's scripts return at once; a promise is waited for through the asynchronous kind.
  async evaluate(fn, arg) {
    const r = await this.session.executeAsyncScript(
      'const done = arguments[arguments.length - 1];' +
      'Promise.resolve().then(() => (' + String(fn) + ')(arguments[0]))' +
      '.then((value) => done({ value: value === undefined ? null : value }),' +
      '      (e) => done({ error: String(e && e.stack || e) }));', arg === undefined ? null : arg);
    if (r && r.error) throw new Error('in the page: ' + r.error);
    return r ? r.value : null;
  }
  title() { return this.session.getTitle(); }
  down(key) { return this.session.actions().keyDown(seleniumKey(key)).perform(); }
  up(key) { return this.session.actions().keyUp(seleniumKey(key)).perform(); }
  click(x, y) {
    return this.session.actions().move({ x: Math.round(x), y: Math.round(y), origin: selenium.Origin.VIEWPORT })
      .press().release().perform();
  }
  // The window's size less what its frame takes, so that the page gets the size asked for.
  async resize(width, height) {
    const w = this.session.manage().window();
    const frame = await this.evaluate(() => [outerWidth - innerWidth, outerHeight - innerHeight]);
    await w.setRect({ width: width + frame[0], height: height + frame[1] });
    await this.waitFor((s) => innerWidth === s[0] && innerHeight === s[1], [width, height], 3000,
                       'the window at its size');
  }
  async png() { return Buffer.from(await this.session.takeScreenshot(), 'base64'); }
  chooseFile(selector, file) {
    return this.session.findElement(selenium.By.css(selector)).sendKeys(file);
  }
  download(selector) { return downloadInPage(this, selector); }
  async close() {
    await this.session.quit().catch(() => {});
    this.closed();
  }
}

function seleniumKey(key) {
  const named = { ArrowLeft: 'ARROW_LEFT', ArrowRight: 'ARROW_RIGHT', ArrowUp: 'ARROW_UP', ArrowDown: 'ARROW_DOWN',
                  Escape: 'ESCAPE', Enter: 'ENTER', F11: 'F11', Tab: 'TAB' };
  if (named[key]) return selenium.Key[named[key]];
  if (key.length === 1) return key;
  throw new Error(`no WebDriver key for ${key}`);
}

async function launchWebKitEngine(options) {
  selenium = selenium || await import('selenium-webdriver');
  const x = await privateDisplay();
  const args = ['--automation', ...(options.args || [])];
  if (options.features && options.features.length) args.push('--features=' + options.features.join(','));
  if (options.acceleratedCanvas !== undefined) args.push(`--enable-2d-canvas-acceleration=${options.acceleratedCanvas}`);
  const capabilities = {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: miniBrowserPath(), args },
  };
  const drivers = new Set();
  const said = execFileSync(capabilities['webkitgtk:browserOptions'].binary, ['--version'],
                            { encoding: 'utf8', env: { ...process.env, DISPLAY: x.display } });
  const engine = {
    version: said.trim().split('\n')[0],
    async newPage(size) {
      const driver = await startWebKitDriver(x.display);
      drivers.add(driver);
      let session;
      try {
        // A driver of our own at a known address: Selenium Manager never runs.
        session = await new selenium.Builder().usingServer(driver.address).withCapabilities(capabilities).build();
      } catch (e) {
        driver.stop();
        throw new Error(`no WebKit session: ${e.message}\n${driver.log()}`);
      }
      await session.manage().setTimeouts({ script: 120000 });
      const page = new WebKitPage(session, driver.log, () => {
        driver.stop();
        drivers.delete(driver);
      });
      await page.resize(size.width, size.height);
      return page;
    },
    async close() {
      for (const d of drivers) d.stop();
      x.stop();
    },
  };
  return engine;
}

// A file the page saves, read where the engine's download cannot be caught: the probes
// (probes.js) keep what a download link would have saved instead of saving it.
async function downloadInPage(page, selector) {
  await page.evaluate(() => {
    window.glumpoSeen.downloads.length = 0;
    window.glumpoSeen.catchDownloads = true;
  });
  await page.clickSelector(selector);
  const saved = await page.waitFor(async () => {
    const d = window.glumpoSeen.downloads[0];
    if (!d) return null;
    const bytes = new Uint8Array(await (await fetch(d.href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { name: d.name, base64: btoa(text) };
  }, null, 5000, 'the saved file');
  return { name: saved.name, bytes: Buffer.from(saved.base64, 'base64'), how: 'read inside the page' };
}

// Starts one engine. Options, each for the engines that have it:
//   prefs              Firefox's preferences for this run ({ name: value })
//   features           WebKit's feature switches (['-OffscreenCanvas'])
//   acceleratedCanvas  true or false: the canvas drawn by the GPU's way or by the CPU's
//   touch              Firefox: a touch screen the page can see (Chromium's pages ask per page)
//   args               more command line for the browser
// The engine's newPage({ width, height, touch }) gives a page with the methods above; close() ends
// it all. `version` names the engine as it says it, `driver` the way it is driven; `can.touch`,
// `can.download` and `can.throttle` say what it can do, `cannot` why not.
export async function launch(name, options = {}) {
  const start = { chromium: launchChromiumEngine, firefox: launchFirefoxEngine, webkit: launchWebKitEngine }[name];
  if (!start) throw new Error(`no engine ${name} (${engineNames.join(', ')})`);
  const engine = await start(options);
  engine.name = name;
  engine.driver = drivers[name];
  engine.cannot = limits[name];
  engine.can = Object.fromEntries(['touch', 'download', 'throttle'].map((a) => [a, !limits[name][a]]));
  return engine;
}
