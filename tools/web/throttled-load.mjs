// A first visit on a slow link, as the browser test and the figures measure it: Chromium's
// network emulation (1.6 Mbit/s down, 150 ms latency, no cache), the times from navigation to the
// first paint, to the complete attract screen (its bottom lines drawn: "CREDIT" and the keys), and
// from coin and start, pressed as soon as it shows, to the maze; and every request with its start,
// its bytes, its connection and its Content-Encoding, as the network saw them.
export const kLink = { latencyMs: 150, downBitsPerSecond: 1.6e6, upBitsPerSecond: 0.75e6 };

export async function throttledLoad(browser, address) {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: kLink.latencyMs,
    downloadThroughput: kLink.downBitsPerSecond / 8, uploadThroughput: kLink.upBitsPerSecond / 8,
  });
  const requests = new Map();  // requestId -> { name, startMs, endMs, bytes }
  let origin = null;  // the navigation's wall time, in the network's seconds
  cdp.on('Network.requestWillBeSent', (e) => {
    if (!/^https?:/.test(e.request.url)) return;  // the icon the game makes, say
    if (origin === null) origin = e.timestamp;
    const name = decodeURIComponent(new URL(e.request.url).pathname.replace(/^\//, '')) || 'index.html';
    requests.set(e.requestId, { name, startMs: (e.timestamp - origin) * 1000, endMs: null, bytes: 0 });
  });
  // Which connection brought each answer, and compressed how.
  cdp.on('Network.responseReceived', (e) => {
    const r = requests.get(e.requestId);
    if (!r) return;
    r.connection = e.response.connectionId;
    const encoding = Object.keys(e.response.headers).find((h) => h.toLowerCase() === 'content-encoding');
    r.encoding = encoding ? e.response.headers[encoding] : '';
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) {
      r.endMs = (e.timestamp - origin) * 1000;
      r.bytes = e.encodedDataLength;
    }
  });
  // Watched inside the page from its first script on: when the bottom lines first show.
  await context.addInitScript(() => {
    const lit = (c, x, y, w, h) => {
      const d = c.getContext('2d').getImageData(x, y, w, h).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] + d[i + 1] + d[i + 2] > 150;
      return n;
    };
    window.glumpoLoad = { attractMs: 0, mazeMs: 0 };
    const look = () => {
      const c = document.getElementById('screen');
      if (c && document.body.classList.contains('running')) {
        const w = window.glumpoLoad;
        if (!w.attractMs && lit(c, 300, 555, 160, 26) > 150 && lit(c, 40, 582, 440, 16) > 400)
          w.attractMs = performance.now();
        if (w.attractMs && !w.mazeMs && lit(c, 38, 60, 448, 495) > 50000) w.mazeMs = performance.now();
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(address, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.glumpoLoad && window.glumpoLoad.attractMs > 0, null,
                             { timeout: 60000, polling: 'raf' });
  const attractAt = await page.evaluate(() => window.glumpoLoad.attractMs);
  const before = [...requests.values()].filter((r) => r.startMs <= attractAt).map((r) => ({ ...r }));
  await page.keyboard.press('5');
  await page.keyboard.press('1');
  const pressedAt = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => window.glumpoLoad.mazeMs > 0, null, { timeout: 60000, polling: 'raf' });
  const times = await page.evaluate(() => ({ firstPaintMs: Module.glumpo.firstPaintMs, ...window.glumpoLoad }));
  await context.close();
  return {
    firstPaintMs: times.firstPaintMs,
    attractMs: times.attractMs,
    mazeAfterStartMs: times.mazeMs - pressedAt,
    beforeAttract: before,
    requests: [...requests.values()].sort((a, b) => a.startMs - b.startMs),
  };
}
