// The page on an older engine's means, drawn as on today's: WebKit without OffscreenCanvas (as
// Safari before 16.4) or Firefox without TextMetrics' fontBoundingBox (as Firefox before 116). A
// normal run of the same engine draws the attract screen first; the old one has to reach it
// without a page error and draw each of its labels with the same pixels.
//   node old-engine-test.mjs webkit|firefox SITE_FOLDER PYTHON
import { launch, testOptions } from '../../tools/web/engines.mjs';
import { probedCopy } from '../../tools/web/harness.mjs';
import { startTestServer } from './test-server.mjs';
import { installProbes } from './frame-probes.mjs';

const [engineName, site, python = 'python3'] = process.argv.slice(2);

// Each old engine: the run's options, what it lacks, and the test inside the page that it does.
const olds = {
  webkit: { options: { features: ['-OffscreenCanvas'] }, lacks: 'OffscreenCanvas',
            lacking: () => typeof OffscreenCanvas === 'undefined' },
  firefox: { options: { prefs: { 'dom.textMetrics.fontBoundingBox.enabled': false } },
             lacks: 'TextMetrics.fontBoundingBoxAscent/Descent',
             lacking: () => document.createElement('canvas').getContext('2d').measureText('X')
               .fontBoundingBoxAscent === undefined },
};
const old = olds[engineName];
if (!old) {
  console.error(`usage: node old-engine-test.mjs ${Object.keys(olds).join('|')} SITE_FOLDER PYTHON`);
  process.exit(2);
}

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

// The attract screen's rows, label by label (a frame with the score strip at its top). The maker
// label's colour cycles, so only its shape is compared.
const labels = [
  ['the score labels ("1UP", "HIGH SCORE")', 0, 25],
  ['the scores', 25, 50],
  ['the rows above the title', 50, 250],
  ['the title', 250, 286],
  ['the help line', 286, 310],
  ['the rows above the maker label', 310, 490],
  ['the maker label (its shape)', 490, 520, 'shape'],
  ['the speed', 520, 548],
  ['"CREDIT" and its count', 548, 580],
  ['the key help', 580, 600],
];

// Per row band: how many pixels are lit, and digests of their colours and of their shape.
function bands(list) {
  const f = Module.glumpo.presentedFrame();
  return list.map(([, y0, y1]) => {
    let lit = 0, exact = 2166136261, shape = 2166136261;
    for (let i = 4 * y0 * f.width; i < 4 * y1 * f.width; i += 4) {
      const rgb = f.data[i] | f.data[i + 1] << 8 | f.data[i + 2] << 16;
      lit += rgb !== 0;
      exact = Math.imul(exact ^ rgb, 16777619);
      shape = Math.imul(shape ^ (rgb !== 0), 16777619);
    }
    return { lit, exact: exact >>> 0, shape: shape >>> 0 };
  });
}

async function attractScreen(options, what) {
  const engine = await launch(engineName, { ...testOptions[engineName], ...options });
  const server = await startTestServer(copy.folder);
  const page = await engine.newPage({ width: 800, height: 700 });
  try {
    await page.goto(server.address);
    const lacking = await page.evaluate(old.lacking);
    const painted = await page.waitFor(() => window.Module && Module.glumpo && Module.glumpo.firstPaintMs > 0,
                                       null, 20000).catch(() => false);
    const shown = await page.evaluate(() => ({
      errors: window.glumpoSeen.errors,
      failed: document.body.classList.contains('failed') ? document.getElementById('failed').textContent.trim() : null,
    }));
    if (!painted) return { lacking, painted, ...shown };
    await page.evaluate(installProbes);
    await page.waitFor(() => probe.countExact(38, 256, 479, 285, 255, 255, 0) > 20, null, 10000, 'the attract screen')
      .catch(() => {});
    await page.waitFor(async () => await probe.canvasMismatch() === 0, null, 2000).catch(() => {});
    const mismatch = await page.evaluate(() => probe.canvasMismatch());
    if (process.env.GLUMPO_SHOTS) await page.screenshot(`${process.env.GLUMPO_SHOTS}/${engineName}-${what}.png`);
    return { lacking, painted, mismatch, bands: await page.evaluate(bands, labels),
             ...shown, errors: await page.evaluate(() => window.glumpoSeen.errors) };
  } finally {
    await page.close();
    await engine.close();
    await server.stop();
  }
}

const copy = probedCopy(site, python);
try {
  console.log(`-- ${engineName}, as it is`);
  const normal = await attractScreen({}, 'as-it-is');
  check(normal.painted && normal.errors.length === 0,
        `the attract screen shows without a page error ${JSON.stringify(normal.errors)}`);
  if (!normal.painted) throw new Error('no attract screen to compare with');
  const drawn = labels.filter((l, i) => normal.bands[i].lit > 0).map((l) => l[0]);
  check(drawn.length >= 7, `it draws its labels: ${drawn.join(', ')}`);

  console.log(`-- ${engineName} without ${old.lacks}`);
  const run = await attractScreen(old.options, 'old');
  check(run.lacking, `the run lacks ${old.lacks}`);
  check(run.painted, `the page gets past "Loading Glumpo…" to its first paint` +
        (run.painted ? '' : ` (failure box: ${JSON.stringify(run.failed)}; errors ${JSON.stringify(run.errors)})`));
  check(run.errors.length === 0, `no console error or uncaught exception ${JSON.stringify(run.errors)}`);
  if (run.painted) {
    check(run.mismatch === 0, `the canvas shows the frame the game presented (${run.mismatch} pixels differ)`);
    labels.forEach(([name, , , kind], i) => {
      const a = normal.bands[i], b = run.bands[i];
      const same = kind === 'shape' ? a.shape === b.shape : a.exact === b.exact;
      check(same, `${name}: the same pixels as in the normal run (${b.lit} lit against ${a.lit})`);
    });
  }
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  copy.remove();
}
console.log(failures === 0 ? `${engineName} without ${old.lacks}: all checks passed`
                           : `${engineName} without ${old.lacks}: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
