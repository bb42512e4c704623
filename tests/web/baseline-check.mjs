// The page's own scripts against the oldest browsers it runs on (platform/web/eslint.config.mjs,
// eslint with eslint-plugin-compat and its browser data, pinned in package.json): glumpo-pre.js,
// the page's scripts, the service worker and the scripts inside index.html. First the check itself
// is checked: each sample of a newer API used without a check must be caught, so that a check that
// has lost its browser data cannot pass for a clean page.
//   node baseline-check.mjs
import { ESLint } from 'eslint';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../platform/web');
const eslint = new ESLint({ cwd: web, overrideConfigFile: path.join(web, 'eslint.config.mjs') });

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}
const problems = async (code, name) => (await eslint.lintText(code, { filePath: path.join(web, name) }))[0].messages;

// Newer than the baseline, one of each kind the check must see: a class, a global function, a
// static method, a property of navigator, syntax, and properties of objects of no known type.
const samples = [
  ['an OffscreenCanvas (Safari 16.4)', 'const c = new OffscreenCanvas(1, 1);'],
  ['structuredClone (Safari 15.4)', 'structuredClone({});'],
  ['Object.hasOwn (Safari 15.4)', 'Object.hasOwn({}, "x");'],
  ['navigator.wakeLock (Safari 16.4, Firefox 126)', 'navigator.wakeLock.request("screen");'],
  ['a class static block (Safari 16.4)', 'class A { static { this.x = 1; } }'],
  ['fontBoundingBoxAscent (Firefox 116)', 'function f(m) { return m.fontBoundingBoxAscent; }'],
  ['requestFullscreen (Safari 16.4)', 'document.documentElement.requestFullscreen();'],
  ['AbortSignal.timeout (Safari 16)', 'fetch("x", { signal: AbortSignal.timeout(10) });'],
  ['Array.prototype.at (Safari 15.4)', 'function f(a) { return a.at(-1); }'],
  ['an OffscreenCanvas behind an if, unsaid', 'if (window.x) { const c = new OffscreenCanvas(1, 1); }'],
];
for (const [what, code] of samples) {
  const found = await problems(code, 'sample.js');
  check(found.length > 0, `caught: ${what}${found.length ? ' (' + found[0].message + ')' : ''}`);
}
check((await problems('const m = new Map(); fetch("x").then((r) => r.body.getReader());', 'sample.js')).length === 0,
      'let through: what all of them have');

// The page's scripts: each file, the worker (a .js.in the build fills in) and index.html's inline
// scripts, each linted as a script of its own.
const sources = [];
for (const name of ['glumpo-pre.js', 'page/touch.js', 'page/replays.js']) {
  sources.push([name, fs.readFileSync(path.join(web, name), 'utf8')]);
}
sources.push(['page/sw.js', fs.readFileSync(path.join(web, 'page/sw.js.in'), 'utf8')]);
const html = fs.readFileSync(path.join(web, 'page/index.html'), 'utf8');
let n = 0;
for (const m of html.matchAll(/<script>([\s\S]*?)<\/script>/g)) {
  // Blank lines for the page's lines before it, so that a line number is the page's.
  const before = html.slice(0, m.index + '<script>'.length).split('\n').length - 1;
  sources.push([`page/index.html (inline script ${++n})`, '\n'.repeat(before) + m[1]]);
}
check(n >= 2, `index.html's inline scripts found (${n})`);
for (const [name, code] of sources) {
  const found = await problems(code, name.startsWith('page/index.html') ? 'page/index.js' : name);
  check(found.length === 0, `${name} runs on the baseline` +
        found.map((p) => `\n       ${p.line}:${p.column} ${p.message} (${p.ruleId})`).join(''));
}

console.log(failures === 0 ? 'baseline: all checks passed' : `baseline: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
